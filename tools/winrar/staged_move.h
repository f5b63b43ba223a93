#pragma once
// Moving an unpacked update from the archiver's staging folder into the target folder, all or
// nothing. Every conflict (a folder where the update has a file) is found before the first
// rename. The plan of the moves is written into the staging folder first; each replaced entry is
// moved aside into the staging folder and kept until the end. A failed rename puts everything
// back at once; a move that was cut short (the archiver killed) is put back by the next run
// from its plan (RollBackInterruptedMove).
//
// Layout of a staging folder: new/ (the unpacked tree), old/ (replaced entries), plan (the
// moves, present while they run).

#include <QString>

#include <functional>

namespace vantrel {

// The folder name prefix that the archiver keeps for itself inside the target folder.
inline constexpr char16_t kStagingPrefix[] = u".WinRAR-unpack-";

enum class MoveOutcome {
    Moved,      // the folder holds the whole update
    Unchanged,  // nothing was moved, or everything was put back
    Incomplete, // a move failed and could not be undone entirely
};

struct MoveResult {
    MoveOutcome outcome = MoveOutcome::Unchanged;
    QString error; // why it failed; "" when moved
};

// `afterEachMove` is called with 0 before the plan is written, then with the number of entries
// moved so far (tests stop the archiver there).
MoveResult MoveIntoPlace(const QString& staging, const QString& target,
                         const std::function<void(int)>& afterEachMove);

// Puts back the moves of an earlier run whose plan is still in its staging folder. True when the
// target folder is as it was before that run (also when there was nothing to undo).
bool RollBackInterruptedMove(const QString& staging, const QString& target);

// Whether the staging folder holds the plan of moves that had begun and not finished.
bool HasMovePlan(const QString& staging);

} // namespace vantrel
