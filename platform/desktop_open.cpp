/*
 * Passes files, folders and addresses to xdg-open as its single argument. Both public functions
 * end in StartXdgOpen, whose result says that xdg-open started, not that anything was opened.
 */
#include "platform/desktop_open.h"

#include "platform/program_start.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace vantrel {

namespace {

bool IsWebAddress(const QString& text)
{
    // A plain path such as /v/a.mp4 has an empty scheme and so counts as local.
    const QString scheme = QUrl(text).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto") || scheme == QLatin1String("file");
}

bool StartXdgOpen(const QString& target)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return false;
    return StartProgramHidden(xdgOpen, {target}, QDir::homePath()) == StartResult::Started;
}

} // namespace

bool OpenWithDesktop(const QString& pathOrAddress)
{
    if (pathOrAddress.isEmpty())
        return false;
    if (IsWebAddress(pathOrAddress))
        return StartXdgOpen(pathOrAddress);
    // An absolute path begins with "/", so xdg-open never reads it as an option.
    return StartXdgOpen(QFileInfo(pathOrAddress).absoluteFilePath());
}

bool ShowInFolder(const QString& filePath)
{
    if (filePath.isEmpty())
        return false;
    // Only the path's text is cut, so /v/a.mp4 opens /v even when the file is gone.
    return StartXdgOpen(QFileInfo(filePath).absolutePath());
}

} // namespace vantrel
