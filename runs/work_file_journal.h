#pragma once
// The work files of results not yet settled, noted in a file of the data folder while they live:
// an editor killed mid-run (SIGKILL runs no closing sequence) leaves its hidden work files behind,
// and the next start removes them. A noted file is removed only while it is still the very file
// the run made (same device and inode, a plain file): a file put there since is left alone.

#include <QString>

#include <sys/types.h>

namespace vantrel {

// Removes the work files that the journal at `path` names and that are still the run's own, then
// keeps the work files of this editor's results there from now on.
void UseWorkFileJournal(const QString& path);

// Notes a work file the run has just made (no journal in use: nothing).
void NoteWorkFile(const QString& path, dev_t device, ino_t inode);

// Notes a work file again after the run moved a new file over it (a pass's copy renamed into
// place): the file under its path is then another one, which the journal would not know as the
// run's. A path that is not a noted work file: nothing.
void NoteReplacedWorkFile(const QString& path);

// Empties the journal once no result is left unsettled.
void ForgetWorkFiles();

} // namespace vantrel
