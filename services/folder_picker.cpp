/*
 * Shows the folder picker and brings the folder texts passed to it and returned from it to one
 * slash form.
 */
#include "services/folder_picker.h"

#include "platform/dialogs.h"

#include <QFileInfo>

namespace vantrel {

QString WithOneFinalSlash(const QString& folder)
{
    QString text = folder + QLatin1Char('/');
    return text.replace(QStringLiteral("//"), QStringLiteral("/"));
}

QString BrowseForFolder(const QString& title, const QString& startFolder,
                        const QString& fallbackFolder)
{
    // An empty start stays empty, since adding the slash would make it "/", the root.
    const QString start = startFolder.isEmpty() ? QString() : WithOneFinalSlash(startFolder);
    const QString chosen = AppDialogs().PickFolder(title, start);
    if (chosen.isEmpty())
        return {};
    const QString folder = WithOneFinalSlash(chosen);
    return QFileInfo(folder).isDir() ? folder : fallbackFolder;
}

} // namespace vantrel
