#include "services/folder_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>

namespace vantrel {

namespace {

// Files and folders in name order, letter case ignored, hidden ones included: the order in
// which users see a folder.
constexpr QDir::SortFlags kWalkOrder = QDir::Name | QDir::IgnoreCase;

// A folder's text form: its path without a final separator, except the root.
QString FolderText(const QString& folder)
{
    return QDir::cleanPath(folder);
}

SourceFileRow RowOfScannedFile(const QFileInfo& file, const QString& folderText,
                               const SourceFactsProbe& probe)
{
    const QString path = file.filePath();
    const qsizetype lastDot = path.lastIndexOf(u'.');
    const qsizetype lastSeparator = path.lastIndexOf(u'/');
    SourceFileRow row;
    row.type = path.mid(lastDot + 1);
    row.name = path.mid(lastSeparator + 1, lastDot - lastSeparator - 1);
    row.folder = folderText;
    row.facts = probe(path);
    row.path = path;
    return row;
}

class FolderWalk {
public:
    FolderWalk(bool includeSubfolders, const QString& patterns, FolderScanSink& sink,
               const SourceFactsProbe& probe)
        : includeSubfolders_(includeSubfolders), patterns_(patterns), sink_(sink), probe_(probe)
    {
    }

    void Walk(const QString& folder)
    {
        if (sink_.StopRequested())
            return;
        const QFileInfo info(folder);
        if (!info.isDir() || !FirstVisit(info))
            return;
        const QString folderText = FolderText(folder);
        AddFolderFiles(folderText, patterns_, sink_, probe_);
        if (!includeSubfolders_)
            return;
        const QFileInfoList subfolders = QDir(folderText).entryInfoList(
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, kWalkOrder);
        for (const NonUtf8Entry& entry : NonUtf8Entries(folderText))
            if (entry.folder)
                sink_.RefuseFile(folderText + u'/' + entry.shownName + u'/');
        for (const QFileInfo& subfolder : subfolders) {
            if (sink_.StopRequested())
                return;
            Walk(subfolder.filePath());
        }
    }

private:
    // Symbolic links can lead back into a folder already walked; walk each real folder once.
    bool FirstVisit(const QFileInfo& folder)
    {
        const QString real = folder.canonicalFilePath();
        if (real.isEmpty() || visited_.contains(real))
            return false;
        visited_.insert(real);
        return true;
    }

    bool includeSubfolders_;
    const QString& patterns_;
    FolderScanSink& sink_;
    const SourceFactsProbe& probe_;
    QSet<QString> visited_;
};

} // namespace

QList<NonUtf8Entry> NonUtf8Entries(const QString& folder)
{
    QList<NonUtf8Entry> entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        const QString shown = QString::fromUtf8(name);
        if (shown.toUtf8() == name)
            continue;
        bool folderEntry = entry->d_type == DT_DIR;
        // Some file systems do not tell the kind in the entry.
        if (struct stat facts {}; entry->d_type == DT_UNKNOWN
                                  && ::fstatat(::dirfd(dir.get()), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) == 0)
            folderEntry = S_ISDIR(facts.st_mode);
        entries.append({shown, folderEntry});
    }
    return entries;
}

bool IsVideoPathByPatterns(const QString& path, const QString& videoFilterPatterns)
{
    const qsizetype lastDot = path.lastIndexOf(u'.');
    if (lastDot < 0)
        return false;
    return videoFilterPatterns.contains(path.mid(lastDot).toLower(), Qt::CaseSensitive);
}

void AddFolderFiles(const QString& folder, const QString& videoFilterPatterns, FolderScanSink& sink,
                    const SourceFactsProbe& probe)
{
    const QString folderText = FolderText(folder);
    const QFileInfoList files =
        QDir(folderText).entryInfoList(QDir::Files | QDir::Hidden, kWalkOrder);
    for (const QFileInfo& file : files) {
        if (sink.StopRequested())
            return;
        // The folder was listed before its first file; a file deleted since then is gone from
        // the folder and gets no row. The listing takes every link that leads somewhere: one that
        // leads to a device or a pipe ("zero.mp4" -> /dev/zero) is no file either.
        if (IsVideoPathByPatterns(file.filePath(), videoFilterPatterns) && QFileInfo(file.filePath()).isFile())
            sink.AddSourceFile(RowOfScannedFile(file, folderText, probe));
        sink.PumpEvents();
    }
    for (const NonUtf8Entry& entry : NonUtf8Entries(folderText))
        if (!entry.folder && IsVideoPathByPatterns(entry.shownName, videoFilterPatterns))
            sink.RefuseFile(folderText + u'/' + entry.shownName);
}

void ScanFolder(const QString& folder, bool includeSubfolders, const QString& videoFilterPatterns,
                FolderScanSink& sink, const SourceFactsProbe& probe)
{
    FolderWalk(includeSubfolders, videoFilterPatterns, sink, probe).Walk(folder);
}

} // namespace vantrel
