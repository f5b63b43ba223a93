#pragma once
// Unpacking an update archive over an installation. The update is published as a ZIP archive
// (whatever its name); other formats are refused, so that no reader of another format (one that
// reads files named in the archive, for example) is ever reached. What an archive may hold is in
// tools/winrar/entry_rules.h; every entry is judged, and the free space checked, before the first
// file is written.
//
// Everything is first unpacked into a staging folder inside the target folder; only a complete,
// accepted archive is then moved into place, all or nothing (tools/winrar/staged_move.h). Each
// entry replaces the old one's name by one rename, so a program that runs from an old file (the
// restarter itself) keeps it. Any failure, a full disk included, leaves the target folder as it
// was; an unpack that was cut short is undone by the next one, before it starts.

#include "tools/winrar/entry_rules.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

struct UnpackOptions {
    UnpackLimits limits;
    // The programs of the folder (file names at its top) that the update must leave as
    // executable regular files; new ones without a mode of their own are made 0755.
    QStringList programs;
    // Called with the number of entries moved into place so far (tests stop the archiver there).
    std::function<void(int)> afterEachMove;
};

struct UnpackResult {
    bool ok = false;
    // On failure: the target folder may hold part of the update (undoing a failed move failed
    // too). Otherwise a failure leaves it as it was.
    bool incomplete = false;
    QString error; // why it failed, for the log; "" on success
};

UnpackResult UnpackArchive(const QString& archivePath, const QString& targetFolder,
                           const UnpackOptions& options = {});

} // namespace vantrel
