/*
 * Joins folder, name and extension as given, so the folder must already end in its separator.
 */
#include "runs/direct/plain_output_paths.h"

namespace vantrel {

QString PlainOutputPath(RunOutputNames& names, const QString& outputFolder, const QString& name)
{
    return names.Claim(outputFolder + name + QStringLiteral(".mp4"));
}

} // namespace vantrel
