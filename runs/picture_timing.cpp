/*
 * Builds the rate filter and places it in a job's argument list, working on a copy.
 */
#include "runs/picture_timing.h"

namespace vantrel {

QString FrameRateFilter(const QString& rate)
{
    return QStringLiteral("fps=") + (rate.isEmpty() ? QStringLiteral("source_fps") : rate);
}

QStringList WithFrameRateFilter(const QStringList& arguments, const QString& rate)
{
    QStringList result = arguments;
    if (const qsizetype filter = result.lastIndexOf(QStringLiteral("-vf")); filter >= 0 && filter + 1 < result.size()) {
        result[filter + 1] += QLatin1Char(',') + FrameRateFilter(rate);
        return result;
    }
    // The last argument counts as the output. Both inserts use its index, so the second lands in
    // front: "in.avi out.mp4" becomes "in.avi -vf fps=25 out.mp4".
    const qsizetype output = std::max<qsizetype>(result.size() - 1, 0);
    result.insert(output, FrameRateFilter(rate));
    result.insert(output, QStringLiteral("-vf"));
    return result;
}

} // namespace vantrel
