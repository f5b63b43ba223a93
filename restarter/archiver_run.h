#pragma once
// Running the archiver over the installation: "ARCHIVER x -y ARCHIVE FOLDER", waited for with
// the event loop live, for a bounded time. Its output and the outcome go to the update log.

#include <QString>
#include <QStringList>

namespace vantrel {

struct ArchiverRun {
    enum class Result {
        Unpacked, // exit status 0: the folder holds the update
        Failed,   // it refused or failed; the folder is as it was
        CutShort, // the folder may hold part of the update
    };
    Result result = Result::Failed;
    QString reason; // the archiver's last line, or what became of it
};

// An archiver that ends by a signal or does not end within the time limit (2 minutes, or
// ROLVANE_ARCHIVER_TIMEOUT_MS for tests) is ended and run once more: the program folder's
// archiver takes back what a cut-short run moved before it starts. `programs` (file names in
// the folder) must still start after the update: the archiver refuses an update that would
// leave one of them no executable file (tools/winrar/program_list.h).
ArchiverRun RunArchiver(const QString& archiver, const QString& archive, const QString& folder,
                        const QString& logFile, const QStringList& programs);

// Appends one entry to the update log: the time, what was done, and its details indented.
void AppendToUpdateLog(const QString& logFile, const QString& what, const QString& details);

} // namespace vantrel
