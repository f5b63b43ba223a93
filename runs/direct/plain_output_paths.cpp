#include "runs/direct/plain_output_paths.h"

namespace vantrel {

QString PlainOutputPath(RunOutputNames& names, const QString& outputFolder, const QString& name)
{
    return names.Claim(outputFolder + name + QStringLiteral(".mp4"));
}

QString SpeedWorkFile(const RunOutputNames& names, const QString& outputPath)
{
    const QString folder = outputPath.left(outputPath.lastIndexOf(QLatin1Char('/')) + 1);
    return names.Avoiding(folder + QStringLiteral("Tmp.mp4"));
}

} // namespace vantrel
