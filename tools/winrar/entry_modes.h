#pragma once
// The modes an update leaves in the folder. An entry made on Unix keeps its mode; a folder always
// stays its owner's to write, so that its files can be staged and moved, and so that the next
// update can write into it (a release's 0555 folder would shut every later update out). An entry
// without a Unix mode (zipped on Windows) keeps the mode of the file it replaces; a new one is
// 0644, a new folder 0755, and a new program of the folder 0755. Whatever the modes, an update
// after which a program of the folder would not start is refused before anything moves.

#include <QString>
#include <QStringList>

#include <archive_entry.h>
#include <sys/types.h>

namespace vantrel {

struct ModeRules {
    QString target;       // the folder the update goes into
    QStringList programs; // file names at the top of that folder (see program_list.h)
};

// The permission bits a file or folder entry at `relativePath` is staged with.
mode_t StagedMode(archive_entry* entry, bool carriesUnixMode, const QString& relativePath,
                  const ModeRules& rules);

// "" when every program is an executable regular file once the update staged in `stagedTree`
// is in place (the staged entry, or else the folder's own file); otherwise why not.
QString CheckProgramsAfterUpdate(const QString& stagedTree, const ModeRules& rules);

} // namespace vantrel
