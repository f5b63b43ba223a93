#pragma once
// Automatic loading of an input folder: walks the folder (and, when asked, its subfolders depth
// first, a folder's own files before those of its subfolders) and hands every video file to a
// sink as a grid row. The sink is the window; the scan knows nothing of it beyond this interface.

#include "services/source_file_row.h"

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
};

// Walks `folder` into `sink`. A file is taken when the lower-cased text from the last "." of its
// full path occurs anywhere in `videoFilterPatterns` (the open dialog's pattern text). Folders
// that cannot be read or no longer exist are skipped silently, with their subfolders, and so are
// files deleted before their turn; a folder reached twice through symbolic links is walked once.
void ScanFolder(const QString& folder, bool includeSubfolders, const QString& videoFilterPatterns,
                FolderScanSink& sink, const SourceFactsProbe& probe = ProbeSourceFacts);

// The files of one folder, without its subfolders.
void AddFolderFiles(const QString& folder, const QString& videoFilterPatterns, FolderScanSink& sink,
                    const SourceFactsProbe& probe = ProbeSourceFacts);

// The extension test of the scan: the lower-cased text from the last "." of the path, dot
// included, occurs in the pattern text. A path without a dot is never taken.
bool IsVideoPathByPatterns(const QString& path, const QString& videoFilterPatterns);

} // namespace vantrel
