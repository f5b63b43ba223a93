/*
 * Creates the folder part of a path by cutting it at the last slash and calling mkpath.
 */
#include "platform/make_path.h"

#include <QDir>

namespace vantrel {

bool MakeSureDirectoryPathExists(const QString& path)
{
    const qsizetype lastSlash = path.lastIndexOf(QLatin1Char('/'));
    if (lastSlash < 0)
        return false;
    // In "/name" the slash is the root itself, which the cut would lose.
    const QString folder = lastSlash == 0 ? QStringLiteral("/") : path.left(lastSlash);
    return QDir().mkpath(folder);
}

} // namespace vantrel
