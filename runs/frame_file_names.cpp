/*
 * Builds zero-padded frame names as a printf-style pattern and as finished names; both must pad
 * alike.
 */
#include "runs/frame_file_names.h"

#include "platform/numbers.h"

namespace vantrel {

QString FrameFilePattern(int digits)
{
    return QStringLiteral("%0") + WholeText(digits) + QStringLiteral("d.jpg");
}

QString FrameFileName(std::int64_t number, int digits)
{
    // The width is a minimum: 1234567 at six digits gives 1234567.jpg.
    return QStringLiteral("%1.jpg").arg(number, digits, 10, QLatin1Char('0'));
}

} // namespace vantrel
