/*
 * Chooses the permission bits for staged files and folders, then checks that the listed programs
 * could still start. For a file, StagedMode takes the first source that applies: the entry's own
 * Unix mode, the mode of the regular file it replaces, or a default. CheckProgramsAfterUpdate
 * needs the staged tree already written, because it reads modes back from disk and falls back to
 * the target folder for programs the update lacks.
 */
#include "tools/winrar/entry_modes.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kNewProgramMode = 0755;
constexpr mode_t kNewFolderMode = 0755;
constexpr mode_t kPermissionBits = 0777;

QString ModeText(mode_t mode)
{
    // The mask drops the file type bits, so a st_mode of 0100644 prints as "0644".
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Why the file at the program's place, once the update is in place, would not start; "" when it
// would. The update's own entry is judged where it puts one, else the folder's file.
QString WhyNotAProgram(const QString& staged, const QString& present)
{
    struct stat status {};
    // lstat sees a staged link itself, so a link is refused even when it points to a program.
    if (::lstat(QFile::encodeName(staged).constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return QStringLiteral("the update makes it a folder");
        if (!S_ISREG(status.st_mode))
            return QStringLiteral("the update makes it a link, not a program file");
        if ((status.st_mode & S_IXUSR) == 0)
            return QStringLiteral("the update gives it no permission to run (mode %1)").arg(ModeText(status.st_mode));
        return {};
    }
    const QByteArray path = QFile::encodeName(present);
    // stat follows links here, so a program the folder already reaches through a link is accepted.
    if (::stat(path.constData(), &status) != 0)
        return QStringLiteral("it does not exist, and the update does not bring it");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a file, and the update does not bring it");
    if (::access(path.constData(), X_OK) != 0)
        return QStringLiteral("it has no permission to run (mode %1), and the update does not bring it")
            .arg(ModeText(status.st_mode));
    return {};
}

} // namespace

mode_t StagedMode(archive_entry* entry, bool carriesUnixMode, const QString& relativePath,
                  const ModeRules& rules)
{
    const mode_t own = archive_entry_perm(entry);
    // The owner's bits are added to whatever was chosen: 0555 becomes 0755.
    if (archive_entry_filetype(entry) == AE_IFDIR)
        return (carriesUnixMode ? own : kNewFolderMode) | S_IRWXU;
    if (carriesUnixMode)
        return own;
    struct stat replaced {};
    // Only the nine permission bits carry over, so a replaced file of mode 04755 yields 0755.
    if (::stat(QFile::encodeName(rules.target + u'/' + relativePath).constData(), &replaced) == 0
        && S_ISREG(replaced.st_mode))
        return replaced.st_mode & kPermissionBits;
    return rules.programs.contains(relativePath) ? kNewProgramMode : kNewFileMode;
}

QString CheckProgramsAfterUpdate(const QString& stagedTree, const ModeRules& rules)
{
    for (const QString& program : rules.programs) {
        const QString whyNot =
            WhyNotAProgram(stagedTree + u'/' + program, rules.target + u'/' + program);
        if (!whyNot.isEmpty())
            return QStringLiteral("refused: %1 would not start after the update: %2").arg(program, whyNot);
    }
    return {};
}

} // namespace vantrel
