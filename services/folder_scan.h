#pragma once
// Automatic loading of an input folder: walks the folder (and, when asked, its subfolders depth
// first, a folder's own files before those of its subfolders) and hands every video file to a
// sink as a grid row. The sink is the window; the scan knows nothing of it beyond this interface.

#include "services/source_file_row.h"

#include <QList>
#include <QString>

namespace vantrel {

class FolderScanSink {
public:
    virtual ~FolderScanSink() = default;

    // Polled before every file and every subfolder; true ends the walk, rows added so far stay.
    virtual bool StopRequested() = 0;

    // A file was taken: add its grid row and path, show it and the progress, keep the window live.
    virtual void AddSourceFile(const SourceFileRow& row) = 0;

    // Called once after every file, taken or not, so that a long walk keeps the window live.
    virtual void PumpEvents() = 0;

    // A video file (or, with subfolders, a folder) that the scan cannot take: its name is not
    // valid UTF-8, so no path to it can be carried to the runs and the media tool. The path is
    // shown with U+FFFD in place of each byte that is not UTF-8; a folder's ends in "/".
    virtual void RefuseFile(const QString& shownPath) { static_cast<void>(shownPath); }
};

// Walks `folder` into `sink`. A file is taken when the lower-cased text from the last "." of its
// full path occurs anywhere in `videoFilterPatterns` (the open dialog's pattern text). Folders
// that cannot be read or no longer exist are skipped silently, with their subfolders, and so are
// files deleted before their turn; a folder reached twice through symbolic links is walked once.
// Files and folders whose names are not UTF-8 are refused to the sink, never skipped silently.
void ScanFolder(const QString& folder, bool includeSubfolders, const QString& videoFilterPatterns,
                FolderScanSink& sink, const SourceFactsProbe& probe = ProbeSourceFacts);

// The files of one folder, without its subfolders.
void AddFolderFiles(const QString& folder, const QString& videoFilterPatterns, FolderScanSink& sink,
                    const SourceFactsProbe& probe = ProbeSourceFacts);

// The entries of a folder whose names are not valid UTF-8, as shown (U+FFFD for each bad byte),
// with whether each is a folder.
struct NonUtf8Entry {
    QString shownName;
    bool folder = false;
};
QList<NonUtf8Entry> NonUtf8Entries(const QString& folder);

// The extension test of the scan: the lower-cased text from the last "." of the path, dot
// included, occurs in the pattern text. A path without a dot is never taken.
bool IsVideoPathByPatterns(const QString& path, const QString& videoFilterPatterns);

} // namespace vantrel
