#pragma once
// An unpack that was cut short (the archiver killed, or a move it could not take back) leaves
// its staging folder (.WinRAR-unpack-XXXXXX) in the target folder, with the plan of its moves when
// it had begun them. Putting it back does not wait for another update: the next archiver does it
// before it starts, the restarter right after an archiver it had to end, and the editor at its
// start-up. Every staging folder is removed once its moves are put back.

#include <QString>

namespace vantrel {

enum class RestoreOutcome {
    Untouched, // no moves had begun: the folder was as it was (left-over staging removed)
    Undone,    // moves of an interrupted unpack were put back: the folder is as before it
    Busy,      // an archiver works in the folder right now; nothing was done
    Failed,    // moves could not be put back: the folder may hold part of an update
};

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Untouched;
    QString error; // for Failed and Busy: why
};

// Whether the folder holds a staging folder of an archiver.
bool HasStagingFolder(const QString& target);

// Puts back every interrupted unpack in the folder; the caller holds the folder's lock.
RestoreResult UndoInterruptedUnpacks(const QString& target);

// The same, taking the folder's lock first (Busy when another process holds it). Without a
// staging folder it returns Untouched at once.
RestoreResult RestoreInterruptedUnpacks(const QString& target);

} // namespace vantrel
