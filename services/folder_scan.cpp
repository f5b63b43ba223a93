#include "services/folder_scan.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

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
        // the folder and gets no row.
        if (IsVideoPathByPatterns(file.filePath(), videoFilterPatterns)
            && QFileInfo::exists(file.filePath()))
            sink.AddSourceFile(RowOfScannedFile(file, folderText, probe));
        sink.PumpEvents();
    }
}

void ScanFolder(const QString& folder, bool includeSubfolders, const QString& videoFilterPatterns,
                FolderScanSink& sink, const SourceFactsProbe& probe)
{
    FolderWalk(includeSubfolders, videoFilterPatterns, sink, probe).Walk(folder);
}

} // namespace vantrel
