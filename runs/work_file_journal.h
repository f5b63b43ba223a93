#pragma once
// The work files of results, noted in a journal of the data folder while they are there: an
// editor killed mid-run (SIGKILL runs no closing sequence) leaves its hidden work files behind,
// and a later start removes them.
//
// Each editor keeps a journal of its own ("WorkFiles.XXXXXX.lst") while it has work files, locked
// for as long as it runs (the lock goes with its process, however it ends). A start removes only
// the files of journals whose lock is free: an editor that still runs on the same data folder
// keeps its work files. A noted file is removed only while it is still the very file the run made
// (same device and inode, a plain file): a file put there since is left alone. An entry stays
// until its file is gone: one that could not be removed (its folder had become read-only) is tried
// again by the next start.

#include <QString>

#include <sys/types.h>

namespace vantrel {

// Removes the work files of the journals in the data folder whose editors no longer run, and
// keeps this editor's work files in a journal of its own there from now on. False when such a
// journal cannot be made: each note tries again, and until one succeeds a killed editor's work
// files stay. An empty folder: no journal (nothing is noted).
bool UseWorkFileJournal(const QString& dataFolder);

// Notes a work file the run has just made.
void NoteWorkFile(const QString& path, dev_t device, ino_t inode);

// Notes a work file again after the run moved a new file over it (a pass's copy renamed into
// place): the file under its path is then another one, which the journal would not know as the
// run's. A path that is not a noted work file: nothing.
void NoteReplacedWorkFile(const QString& path);

// The work file is gone (given its final name, taken over or removed): its entry goes.
void ForgetWorkFile(const QString& path);

} // namespace vantrel
