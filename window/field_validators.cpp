#include "window/field_validators.h"

#include "platform/numbers.h"

#include <algorithm>

namespace vantrel {

double ApplyRange(const FieldRange& range, double value)
{
    if (value < range.lower)
        value = range.belowLower;
    if (value > range.upper)
        value = range.aboveUpper;
    return value;
}

QString RangedFieldText(const FieldRange& range, const QString& typed)
{
    return DoubleText(ApplyRange(range, LeadingNumber(typed)));
}

bool KeyPasses(QChar key, QChar extraKey)
{
    constexpr char16_t backspace = 8;
    if (key >= u'0' && key <= u'9')
        return true;
    if (key == QChar(backspace))
        return true;
    return !extraKey.isNull() && key == extraKey;
}

CutHeadTail NormalizedCutHeadTail(double head, double tail, bool percent)
{
    CutHeadTail result{head, tail};
    if (percent) {
        result.head = std::clamp(head, 0.0, 99.0);
        result.tail = std::clamp(tail, 0.0, 99.0);
        if (result.head + result.tail >= 99) {
            result.head = 5;
            result.tail = 5;
            result.sumReset = true;
        }
    }
    result.bothZero = result.head == 0 && result.tail == 0;
    return result;
}

bool IsBlankText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

} // namespace vantrel
