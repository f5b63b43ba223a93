/*
 * Turns the text of the window's boxes into a run's numbers, all by way of ReadNumber, so that
 * text without a leading number counts as 0 instead of failing.
 */
#include "runs/run_settings.h"

#include "platform/numbers.h"

namespace vantrel {

double ReadNumber(const QString& text) { return LeadingNumber(text); }

TypedNumber ReadTypedNumber(const QString& text) { return {text, ReadNumber(text)}; }

std::optional<double> ReadCompressionCrf(bool ticked, const QString& text)
{
    const double value = ReadNumber(text);
    if (!ticked || !(value > 0))
        return std::nullopt;
    return value;
}

std::int64_t ReadTranspose(const QString& entryText) { return static_cast<std::int64_t>(ReadNumber(entryText)); }

std::int32_t ReadSeriesCopies(const QString& text) { return static_cast<std::int32_t>(RoundToWhole(ReadNumber(text))); }

std::optional<double> ReadFixedClipSeconds(bool ticked, const QString& milliseconds)
{
    if (!ticked)
        return std::nullopt;
    // A ticked but empty box gives 0 seconds, not none; "500" gives 0.5.
    return ReadNumber(milliseconds) / 1000;
}

} // namespace vantrel
