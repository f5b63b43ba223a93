// The real restarter, run from a copy of the program folder: the update mode with its fields,
// the installation test, the archiver, the restart and the messages; and the restart mode.
// Messages go to the restarter's log instead of the screen.

#include "platform/executable_names.h"
#include "platform/process_list.h"
#include "platform/program_start.h"
#include "restarter/modes.h"
#include "restarter/unattended_dialogs.h"
#include "restarter/update_lock.h"
#include "support/archive_fixtures.h"
#include "support/file_contents.h"
#include "support/program_folder_copy.h"
#include "support/qt_printers.h"
#include "support/recording_opener.h"
#include "support/recording_program.h"
#include "support/recording_tool.h"
#include "support/scoped_variable.h"
#include "support/short_pauses.h"
#include "support/signing_key.h"
#include "support/update_release.h"
#include "support/within.h"

#include <QFileInfo>
#include <QMap>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vantrel {
namespace {

// The restarter's waits are sat through in short form, but for the test of a wait's length.
const test::ShortPauses shortPauses;

using test::ArchiveEntry;

// How long the restarter gives an archiver: long enough for a run that ends by itself on a loaded
// machine, since the runs a test stops sit it out.
constexpr char kArchiverTimeoutMs[] = "5000";
constexpr char kArchiverEnded[] = "did not end within 5 s and was ended";

using test::FileBytes;

QString Message(MessageIcon icon, const QString& text)
{
    return UnattendedMessageLine(icon, text);
}

class UpdateMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copy.Ready());
        ASSERT_TRUE(opener.Installed());
        ASSERT_TRUE(test::WriteRecordingProgram(copy.File(u"Vantrel"_qs)));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(u"closed"_qs)));
        ASSERT_TRUE(test::WriteArchive(archive, "zip", "",
                                       {ArchiveEntry::File("docs/new.txt", "added"),
                                        ArchiveEntry::File("Vantrel", "#!/bin/sh\necho new >> \"$0.calls\"\n", 0755)}));
        key.Install();
        ASSERT_TRUE(test::SignPackageBeside(key, archive));
    }

    // Hands the program folder, the message log and a home folder of its own to an owner who is
    // not root ("nobody") when this test runs as root, with the publisher's key where that owner
    // reads it; nothing otherwise. The owner to run the restarter as, if any.
    std::optional<test::OtherUser> HandToAnOwnerWhoIsNotRoot()
    {
        const std::optional<test::OtherUser> user = test::UnprivilegedUser();
        if (!user)
            return std::nullopt;
        const QString home = dir.filePath(u"home"_qs);
        QFile messages(copy.File(u"../rolvane.log"_qs));
        EXPECT_TRUE(QDir().mkpath(home) && messages.open(QIODevice::WriteOnly));
        messages.close();
        EXPECT_TRUE(test::GiveTo(copy.Path(), *user) && test::GiveTo(home, *user)
                    && test::GiveTo(messages.fileName(), *user));
        EXPECT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadOther | QFile::ExeOther));
        ownerDataHome.emplace("XDG_DATA_HOME", QFile::encodeName(home));
        ownerConfig.emplace("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(u"config"_qs)));
        key.Install();
        return user;
    }

    int RunAsOwner(const std::optional<test::OtherUser>& owner, const QStringList& arguments) const
    {
        return owner ? copy.RunRestarterAs(*owner, arguments) : copy.RunRestarter(arguments);
    }

    // The installation without the calls that the started programs record in it.
    QMap<QString, QByteArray> Installation() const
    {
        QMap<QString, QByteArray> files = test::FolderSnapshot(copy.Path());
        files.removeIf([](auto file) { return file.key().endsWith(u".calls"); });
        return files;
    }

    QTemporaryDir dir;
    test::ProgramFolderCopy copy{dir.filePath(u"Vantrel"_qs)};
    test::RecordingOpener opener{dir.path()};
    test::SigningKey key;
    test::ScopedVariable programFiles{"programfiles", "/nonexistent-program-files"};
    test::ScopedVariable programData{"programdata", QFile::encodeName(dir.filePath(u"data"_qs))};
    // An archive in a folder whose name holds "close" is still an update.
    const QString archive = dir.filePath(u"closed/Vantrel.rar"_qs);
    const QString updateLog = dir.filePath(u"data/Vantrel/Rolvane.log"_qs);
    std::optional<test::ScopedVariable> ownerDataHome;
    std::optional<test::ScopedVariable> ownerConfig;
};

TEST_F(UpdateMode, EditorsLineUnpacksRestartsAndReports)
{
    const test::ScopedVariable fullPauses(kPauseScaleVariable, QByteArray()); // its length is tested
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\t标题 One"_qs}), 0);
    EXPECT_GE(took.elapsed(), 2000); // the editor is given its full two seconds to end first
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Information, u"《标题 One》已成功更新并重启！"_qs)});
    EXPECT_EQ(test::FolderSnapshot(copy.Path()).value(u"docs/new.txt"_qs), "added");
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{u"new"_qs}); // the new one ran
    EXPECT_TRUE(QFile::exists(archive)); // left where it was
}

TEST_F(UpdateMode, ArchiveAloneUnpacksWithoutRestartOrMessage)
{
    ASSERT_EQ(copy.RunRestarter({archive}), 0);
    EXPECT_TRUE(copy.Log().isEmpty());
    EXPECT_EQ(test::FolderSnapshot(copy.Path()).value(u"docs/new.txt"_qs), "added");
    EXPECT_TRUE(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1, 500).isEmpty());
}

// A name the restarter refuses to start is named as the reason; the user is never asked to
// start a folder or a path outside the program folder. A program that the update would leave
// missing is no update: the folder stays as it was, and the message says both.
TEST_F(UpdateMode, AProgramThatDidNotStartIsReported)
{
    const QString missing = copy.File(u"Missing"_qs);
    struct Case {
        QString line;
        QString message;
    };
    const Case cases[] = {
        // One TAB: the file ".exe" has no name.
        {archive + u"\t1"_qs,
         NotRestartedMessage(u"Quorlin文件批量处理工厂"_qs, InvalidProgramNameReason(u".exe"_qs))},
        {archive + u"\t1\tMissing\tT"_qs,
         UnpackFailedMessage(archive,
                             u"WinRAR: refused: Missing would not start after the update: it does "
                             "not exist, and the update does not bring it"_qs,
                             updateLog)
             + NotStartedLine(StartFailedReason(missing, StartResult::FileNotFound))},
        // A path that leads out of the program folder is not started.
        {archive + u"\t1\t../Vantrel/Vantrel\tT"_qs,
         NotRestartedMessage(u"T"_qs, InvalidProgramNameReason(u"../Vantrel/Vantrel.exe"_qs))},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(copy.RunRestarter({c.line}), 0);
        EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical, c.message)});
        QFile::remove(copy.File(u"../rolvane.log"_qs));
    }
    EXPECT_EQ(NotRestartedMessage(u"T"_qs, InvalidProgramNameReason(u".exe"_qs)),
              u"《T》已成功更新，但未能重新启动：命令行中的程序名【.exe】无效，未启动任何程序\r\n请手动启动本程序！"_qs);
    EXPECT_EQ(test::FolderSnapshot(copy.Path()).value(u"docs/new.txt"_qs), "added");
    EXPECT_TRUE(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1, 500).isEmpty());
}

TEST_F(UpdateMode, EmptyLineOnlyBeeps)
{
    const auto before = test::FolderSnapshot(copy.Path());
    EXPECT_EQ(copy.RunRestarter({}), 0);
    EXPECT_EQ(copy.RunRestarter({QString()}), 0);
    EXPECT_EQ(copy.Log(), (QStringList{u"beep"_qs, u"beep"_qs}));
    EXPECT_EQ(test::FolderSnapshot(copy.Path()), before);
}

TEST_F(UpdateMode, UnderProgramFilesNothingIsUnpackedAndTheProgramStartsAgain)
{
    const QByteArray programFilesDir = QFile::encodeName(dir.path());
    test::ScopedVariable inside("programfiles", programFilesDir);
    const auto before = Installation();
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\tT"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical,
                                              ProgramFilesMessage(dir.path(), archive, copy.Path()))});
    EXPECT_EQ(Installation(), before);
    EXPECT_EQ(opener.Calls(1), QStringList{dir.filePath(u"closed"_qs)});
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{QString()}); // the old one

    // The folder test keeps letter case: another case is not inside.
    test::ScopedVariable otherCase("programfiles", programFilesDir.toUpper());
    ASSERT_EQ(copy.RunRestarter({archive}), 0);
    EXPECT_EQ(test::FolderSnapshot(copy.Path()).value(u"docs/new.txt"_qs), "added");
}

TEST_F(UpdateMode, ARefusedArchiveChangesNothingSaysWhyAndStartsTheOldProgram)
{
    ASSERT_TRUE(QDir().mkpath(copy.File(u"zz"_qs)));
    const auto bad = [this](const char* name) { return dir.filePath(u"closed/"_qs + QLatin1String(name)); };
    const ArchiveEntry good = ArchiveEntry::File("docs/new.txt", "added");
    ASSERT_TRUE(test::WriteArchive(bad("escape.rar"), "zip", "", {good, ArchiveEntry::File("../escape", "x")}));
    ASSERT_TRUE(test::WriteArchive(bad("chain.rar"), "zip", "",
                                   {good, ArchiveEntry::Symlink("y", "."), ArchiveEntry::Symlink("d/y", "../y"),
                                    ArchiveEntry::Symlink("x", "d/y/../../outside")}));
    ASSERT_TRUE(test::WriteArchive(bad("device.rar"), "zip", "", {ArchiveEntry::File("null", "")}));
    ASSERT_TRUE(test::SetZipEntryMode(bad("device.rar"), S_IFCHR | 0644));
    ASSERT_TRUE(test::WriteArchive(bad("bomb.rar"), "zip", "", {ArchiveEntry::File("big", "x")}));
    ASSERT_TRUE(test::SetZipEntrySize(bad("bomb.rar"), 0x80000000u)); // says 2 GB
    // Every other entry comes before the file "zz" that meets the folder "zz".
    ASSERT_TRUE(test::WriteArchive(bad("conflict.rar"), "zip", "", {good, ArchiveEntry::File("zz", "x")}));
    QFile whole(archive);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(bad("truncated.rar"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    const QByteArray bytes = whole.readAll();
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    struct Case {
        QString archive;
        QString reason;
    };
    const Case cases[] = {
        {bad("escape.rar"), u"refused path outside the folder: ../escape"_qs},
        {bad("chain.rar"), u"refused link that leads outside the folder: x"_qs},
        {bad("device.rar"), u"refused device node, FIFO or socket: null"_qs},
        {bad("bomb.rar"), u"refused: the archive unpacks to more than 1073741824 bytes"_qs},
        {bad("conflict.rar"), u"a folder stands where the archive has a file: "_qs + copy.File(u"zz"_qs)},
        {bad("truncated.rar"), u"WinRAR: "_qs},
    };
    const auto before = Installation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive.toStdString());
        // Signed as published: the archiver's own refusal is what is tried here.
        ASSERT_TRUE(test::SignPackageBeside(key, c.archive));
        QFile::remove(copy.File(u"Vantrel.calls"_qs));
        ASSERT_EQ(copy.RunRestarter({c.archive + u"\t1\tVantrel\tT"_qs}), 0);
        const QString shown = copy.Log().value(0);
        EXPECT_TRUE(shown.startsWith(Message(MessageIcon::Critical,
                                             UnpackFailedMessage(c.archive, QString(), updateLog))
                                         .section(u"原因："_qs, 0, 0)))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(updateLog));
        QFile::remove(copy.File(u"../rolvane.log"_qs));
        EXPECT_EQ(Installation(), before);
        EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{QString()}); // the old one
    }
    QFile log(updateLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("refused device node")); // the archiver's reason is kept
    EXPECT_FALSE(QFile::exists(dir.filePath(u"escape"_qs)));
    EXPECT_TRUE(opener.Calls(1, 500).isEmpty()); // no folder shown for unpacking by hand
}

// The restarter checks the package itself right before the archiver gets it: a package that
// does not match the signed version file beside it (changed after the editor's check, or
// without one) is never unpacked, and the old program starts again.
TEST_F(UpdateMode, APackageThatDoesNotMatchItsSignedVersionFileIsNotUnpacked)
{
    const QString changed = dir.filePath(u"closed/changed.rar"_qs);
    ASSERT_TRUE(QFile::copy(archive, changed));
    ASSERT_TRUE(test::SignPackageBeside(key, changed));
    QFile append(changed);
    ASSERT_TRUE(append.open(QIODevice::Append));
    append.write("tail");
    append.close();
    const QString unsignedPackage = dir.filePath(u"closed/unsigned.rar"_qs);
    ASSERT_TRUE(QFile::copy(archive, unsignedPackage));
    const QString missing = dir.filePath(u"closed/missing.rar"_qs);
    ASSERT_TRUE(test::WriteRecordingProgram(copy.File(u"WinRAR"_qs)));

    const auto before = Installation();
    for (const QString& bad : {changed, unsignedPackage, missing}) {
        SCOPED_TRACE(bad.toStdString());
        QFile::remove(copy.File(u"Vantrel.calls"_qs));
        ASSERT_EQ(copy.RunRestarter({bad + u"\t1\tVantrel\tT"_qs}), 0);
        EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical, PackageRefusedMessage(bad))});
        QFile::remove(copy.File(u"../rolvane.log"_qs));
        EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{QString()}); // the old one
    }
    EXPECT_TRUE(test::RecordedCalls(copy.File(u"WinRAR"_qs), 1, 300).isEmpty());
    EXPECT_EQ(Installation(), before);
}

// A release zipped on Windows (no Unix modes, names in GBK without the UTF-8 flag) replaces the
// editor, the restarter and the archiver: each keeps its mode, every file lands under its own
// name, the new editor starts, and the folder updates again with its new restarter and archiver.
TEST_F(UpdateMode, AReleaseZippedOnWindowsKeepsTheProgramsRunnableAndTheNames)
{
    using test::ZipRecord;
    const QByteArray restarter = FileBytes(copy.File(u"Rolvane"_qs)) + "\nnew build";
    const QByteArray archiver = FileBytes(copy.File(u"WinRAR"_qs)) + "\nnew build";
    const QString windows = dir.filePath(u"closed/windows.rar"_qs);
    ASSERT_TRUE(test::WriteZip(windows, {ZipRecord::Windows("Vantrel", "#!/bin/sh\necho windows >> \"$0.calls\"\n"),
                                         ZipRecord::Windows("Rolvane", restarter),
                                         ZipRecord::Windows("WinRAR", archiver),
                                         ZipRecord::Windows(test::Gbk(u"说明.txt"_qs), "readme"),
                                         ZipRecord::Windows(test::Gbk(u"帮助.txt"_qs), "help"),
                                         ZipRecord::Windows(test::Gbk(u"下载.txt"_qs), "download")}));
    ASSERT_TRUE(test::SignPackageBeside(key, windows));
    const QMap<QString, int> modes = test::FolderModes(copy.Path());
    ASSERT_EQ(copy.RunRestarter({windows + u"\t1\tVantrel\tT"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Information, UpdatedMessage(u"T"_qs))});
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{u"windows"_qs});
    const auto installed = Installation();
    EXPECT_EQ(installed.keys(), (QStringList{u"Rolvane"_qs, u"Vantrel"_qs, u"WinRAR"_qs, u"下载.txt"_qs,
                                             u"帮助.txt"_qs, u"说明.txt"_qs}));
    EXPECT_EQ(installed.value(u"Rolvane"_qs), restarter);
    EXPECT_EQ(installed.value(u"WinRAR"_qs), archiver);
    EXPECT_EQ(installed.value(u"说明.txt"_qs), "readme");
    QMap<QString, int> expected = modes;
    for (const char* added : {"下载.txt", "帮助.txt", "说明.txt"})
        expected.insert(QString::fromUtf8(added), 0644);
    auto after = test::FolderModes(copy.Path());
    after.remove(u"Vantrel.calls"_qs);
    EXPECT_EQ(after, expected);

    QFile::remove(copy.File(u"../rolvane.log"_qs));
    QFile::remove(copy.File(u"Vantrel.calls"_qs));
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\tT"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Information, UpdatedMessage(u"T"_qs))});
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{u"new"_qs});
}

// A release after which the editor, the restarter or the archiver would not start (no permission
// to run, or a folder in its place when the publisher zipped the folder rather than its content)
// is refused before anything moves: the folder and its modes as they were, no staging folder
// left, the old editor started, and the message says why.
TEST_F(UpdateMode, AReleaseThatWouldLeaveAProgramThatCannotStartIsRefused)
{
    using test::ZipRecord;
    const QByteArray editor = "#!/bin/sh\necho new >> \"$0.calls\"\n";
    const auto release = [this](const char* name) { return dir.filePath(u"closed/"_qs + QLatin1String(name)); };
    ASSERT_TRUE(test::WriteArchive(release("unix-0644.rar"), "zip", "", {ArchiveEntry::File("Vantrel", editor, 0644)}));
    ASSERT_TRUE(test::WriteZip(release("folder.rar"),
                               {ZipRecord::Windows("Vantrel/"), ZipRecord::Windows("Vantrel/Vantrel", editor),
                                ZipRecord::Windows("Vantrel/Rolvane", "r"), ZipRecord::Windows("Vantrel/WinRAR", "w")}));
    ASSERT_TRUE(test::WriteArchive(release("restarter.rar"), "zip", "",
                                   {ArchiveEntry::File("Vantrel", editor, 0755), ArchiveEntry::File("Rolvane", "r", 0644)}));
    ASSERT_TRUE(test::WriteArchive(release("archiver.rar"), "zip", "", {ArchiveEntry::File("WinRAR/readme.txt", "w")}));
    struct Case {
        const char* release;
        QString reason;
    };
    const Case cases[] = {
        {"unix-0644.rar", u"Vantrel would not start after the update: the update gives it no permission to run (mode 0644)"_qs},
        {"folder.rar", u"Vantrel would not start after the update: the update makes it a folder"_qs},
        {"restarter.rar", u"Rolvane would not start after the update: the update gives it no permission to run (mode 0644)"_qs},
        {"archiver.rar", u"WinRAR would not start after the update: the update makes it a folder"_qs},
    };
    const auto before = Installation();
    const auto modes = test::FolderModes(copy.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        ASSERT_TRUE(test::SignPackageBeside(key, release(c.release)));
        QFile::remove(copy.File(u"Vantrel.calls"_qs));
        QFile::remove(copy.File(u"../rolvane.log"_qs));
        ASSERT_EQ(copy.RunRestarter({release(c.release) + u"\t1\tVantrel\tT"_qs}), 0);
        EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical,
                                                  UnpackFailedMessage(release(c.release),
                                                                      u"WinRAR: refused: "_qs + c.reason, updateLog))});
        EXPECT_EQ(Installation(), before);
        auto after = test::FolderModes(copy.Path());
        after.remove(u"Vantrel.calls"_qs);
        EXPECT_EQ(after, modes);
        EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{QString()}); // the old one
    }
}

// A refused unpack removes its staging folder, however deep its tree, before the message says
// the folder is unchanged; one left by an archiver that no longer runs is cleared, whatever its
// name and the modes of its folders; and a release folder of mode 0555 is staged and stays open
// to the next update. Run by an owner who is not root, for whom modes count.
TEST_F(UpdateMode, StagingNeverStandsInTheWayOfTheNextUpdate)
{
    const QString left = copy.File(u".WinRAR-unpack-4242/new/ro"_qs);
    ASSERT_TRUE(QDir().mkpath(left));
    QString deep;
    for (int i = 0; i < 30; ++i)
        deep += QString(200, u'd') + u'/';
    const QString conflict = dir.filePath(u"closed/conflict.rar"_qs);
    ASSERT_TRUE(test::WriteArchive(conflict, "zip", "", {ArchiveEntry::File(deep + u"f"_qs, "x"), ArchiveEntry::File("zz", "x")}));
    ASSERT_TRUE(QDir().mkpath(copy.File(u"zz"_qs)));
    using test::ZipRecord;
    const QString readOnly = dir.filePath(u"closed/read-only.rar"_qs);
    ASSERT_TRUE(test::WriteZip(readOnly, {ZipRecord::Unix("ro/", {}, 040555), ZipRecord::Unix("ro/f", "f", 0100444)}));
    for (const QString& release : {conflict, readOnly})
        ASSERT_TRUE(test::SignPackageBeside(key, release));
    const std::optional<test::OtherUser> owner = HandToAnOwnerWhoIsNotRoot();
    for (const QString& folder : {left, copy.File(u".WinRAR-unpack-4242/new"_qs)})
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const auto staging = [this] {
        return QDir(copy.Path()).entryList({u".WinRAR-unpack-*"_qs}, QDir::AllEntries | QDir::Hidden);
    };

    auto before = Installation();
    before.removeIf([](auto entry) { return entry.key().startsWith(u".WinRAR-unpack-"); });
    ASSERT_EQ(RunAsOwner(owner, {conflict + u"\t1\tVantrel\tT"_qs}), 0);
    const QString refused = copy.Log().value(0);
    EXPECT_TRUE(refused.startsWith(
        Message(MessageIcon::Critical, UnpackFailedMessage(conflict, {}, {})).section(u"原因："_qs, 0, 0)))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(u"a folder stands where the archive has a file"_qs)) << refused.toStdString();
    EXPECT_TRUE(staging().isEmpty());
    EXPECT_EQ(Installation(), before);

    for (const QString& release : {readOnly, archive}) {
        QFile messages(copy.File(u"../rolvane.log"_qs)); // the owner's, emptied
        ASSERT_TRUE(messages.open(QIODevice::WriteOnly | QIODevice::Truncate));
        messages.close();
        ASSERT_EQ(RunAsOwner(owner, {release + u"\t1\tVantrel\tT"_qs}), 0);
        EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Information, UpdatedMessage(u"T"_qs))});
        EXPECT_TRUE(staging().isEmpty());
    }
    EXPECT_EQ(FileBytes(copy.File(u"ro/f"_qs)), "f");
    EXPECT_EQ(test::FolderModes(copy.Path()).value(u"ro"_qs), 0755);
}

// The editor hands its fields over as separate arguments: a program folder whose path holds a
// TAB is updated and its editor started again.
TEST_F(UpdateMode, AFolderWhosePathHoldsATabIsUpdatedFromSeparateFields)
{
    test::ProgramFolderCopy tabbed(dir.filePath(u"my\tapps/Vantrel"_qs));
    ASSERT_TRUE(tabbed.Ready());
    ASSERT_TRUE(test::WriteRecordingProgram(tabbed.File(u"Vantrel"_qs)));
    const QString package = tabbed.File(u"Vantrel.rar"_qs);
    ASSERT_TRUE(QFile::copy(archive, package));
    ASSERT_TRUE(test::SignPackageBeside(key, package));
    ASSERT_EQ(tabbed.RunRestarter({package, u"1"_qs, u"Vantrel"_qs, u"T"_qs}), 0);
    EXPECT_EQ(tabbed.Log(), QStringList{Message(MessageIcon::Information, UpdatedMessage(u"T"_qs))});
    EXPECT_EQ(FileBytes(tabbed.File(u"docs/new.txt"_qs)), "added");
    EXPECT_EQ(test::RecordedCalls(tabbed.File(u"Vantrel"_qs), 1), QStringList{u"new"_qs});
}

// A relative XDG_DATA_HOME is ignored, as the XDG rules say: the log goes to ~/.local/share,
// never into the folder the restarter runs in (the program folder).
TEST_F(UpdateMode, ARelativeDataHomeIsIgnored)
{
    test::ScopedVariable noProgramData("programdata", QByteArray());
    test::ScopedVariable relative("XDG_DATA_HOME", "reldata");
    test::ScopedVariable home("HOME", QFile::encodeName(dir.filePath(u"home"_qs)));
    const QString bad = dir.filePath(u"closed/bad.rar"_qs);
    ASSERT_TRUE(test::WriteArchive(bad, "zip", "", {ArchiveEntry::File("../escape", "x")}));
    ASSERT_TRUE(test::SignPackageBeside(key, bad));
    ASSERT_EQ(copy.RunRestarter({bad + u"\t1\tVantrel\tT"_qs}), 0);
    const QString log = dir.filePath(u"home/.local/share/Vantrel/Rolvane.log"_qs);
    EXPECT_TRUE(copy.Log().value(0).endsWith(log)) << copy.Log().value(0).toStdString();
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_FALSE(QFileInfo::exists(copy.File(u"reldata"_qs)));
}

TEST_F(UpdateMode, WithoutAnArchiverTheInstallerIsTriedThenManualUnpack)
{
    ASSERT_TRUE(QFile::remove(copy.File(u"WinRAR"_qs)));
    ASSERT_TRUE(test::WriteRecordingProgram(copy.File(u"WinRar"_qs)));
    ASSERT_EQ(copy.RunRestarter({archive}), 0);
    EXPECT_EQ(copy.Log(), (QStringList{Message(MessageIcon::Critical, QString::fromUtf16(kNoArchiverMessage)),
                                       Message(MessageIcon::Critical, ManualUnpackMessage(archive))}));
    EXPECT_EQ(test::RecordedCalls(copy.File(u"WinRar"_qs), 1), QStringList{QString()});
    EXPECT_FALSE(QFile::exists(copy.File(u"docs/new.txt"_qs)));
}

TEST_F(UpdateMode, AnArchiverCutShortIsEndedAndRunAgain)
{
    // The first archiver stops after one entry is in place; the restarter waits out its time.
    const QString stop = dir.filePath(u"stop"_qs);
    QFile stopFile(stop);
    ASSERT_TRUE(stopFile.open(QIODevice::WriteOnly));
    stopFile.write("1");
    stopFile.close();
    test::ScopedVariable stopAfter("WINRAR_TEST_STOP_FILE", QFile::encodeName(stop));
    test::ScopedVariable timeout("ROLVANE_ARCHIVER_TIMEOUT_MS", kArchiverTimeoutMs);
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\tT"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Information, UpdatedMessage(u"T"_qs))});
    EXPECT_EQ(Installation().value(u"docs/new.txt"_qs), "added");
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{u"new"_qs});
    QFile log(updateLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(kArchiverEnded));
}

// The archiver is stopped twice by the test, each time ended by the restarter: after the new
// editor was moved in, and before anything was moved. The restarter puts the folder back itself,
// removes the staging folder and starts the old editor.
TEST_F(UpdateMode, AnArchiverCutShortTwiceIsPutBackAndTheOldProgramStarts)
{
    const QString stop = dir.filePath(u"stop"_qs);
    test::ScopedVariable stopAt("WINRAR_TEST_STOP_FILE", QFile::encodeName(stop));
    test::ScopedVariable timeout("ROLVANE_ARCHIVER_TIMEOUT_MS", kArchiverTimeoutMs);
    const QString ended = QString::fromLatin1(kArchiverEnded);
    struct Case {
        QByteArray stopAt; // entries moved, then the runs stopped there
        QString message;
    };
    const Case cases[] = {
        {"1 2", UnpackUndoneMessage(archive, ended, updateLog)},
        {"0 2", UnpackInterruptedMessage(archive, ended, updateLog)},
    };
    const auto before = Installation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt.toStdString());
        QFile stopFile(stop);
        ASSERT_TRUE(stopFile.open(QIODevice::WriteOnly));
        stopFile.write(c.stopAt);
        stopFile.close();
        QFile::remove(copy.File(u"Vantrel.calls"_qs));
        QFile::remove(copy.File(u"../rolvane.log"_qs));
        ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\tT"_qs}), 0);
        EXPECT_FALSE(QFile::exists(stop)); // both runs were stopped
        EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical, c.message)});
        EXPECT_EQ(Installation(), before);
        EXPECT_TRUE(QDir(copy.Path()).entryList({u".WinRAR-unpack-*"_qs}, QDir::AllEntries | QDir::Hidden).isEmpty());
        EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{QString()}); // the old one
    }
}

TEST_F(UpdateMode, AnArchiverThatReportsACutShortUnpackIsSettledByTheRestarter)
{
    // Stand-ins for the archiver: one that reports a move it could not take back without having
    // moved anything, one that hangs on every run, and one that leaves the new editor in place
    // with a plan that cannot be put back (its staged tree is gone).
    test::ScopedVariable timeout("ROLVANE_ARCHIVER_TIMEOUT_MS", kArchiverTimeoutMs);
    const QString stuck = u"s=.WinRAR-unpack-9; mkdir -p $s/old; mv Vantrel $s/old/Vantrel\n"
                          "printf '#!/bin/sh\\n' > Vantrel; chmod +x Vantrel; printf 'RVantrel\\0' > $s/plan\n"
                          "echo 'WinRAR: cannot put back Vantrel' >&2; exit 3\n"_qs;
    struct Case {
        QString body;
        QString message;
        bool started;
    };
    const Case cases[] = {
        {u"echo 'WinRAR: cannot put back x' >&2\nexit 3\n"_qs,
         UnpackInterruptedMessage(archive, u"WinRAR: cannot put back x"_qs, updateLog), true},
        {u"exec sleep 30\n"_qs,
         UnpackInterruptedMessage(archive, QString::fromLatin1(kArchiverEnded), updateLog), true},
        {u"cd \"$4\" || exit 1\n"_qs + stuck,
         UnpackCutShortMessage(archive,
                               u"an earlier unpack into %1 was cut short and cannot be undone"_qs.arg(copy.Path()),
                               updateLog),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        QFile::remove(copy.File(u"WinRAR"_qs));
        ASSERT_TRUE(test::WriteRecordingProgram(copy.File(u"WinRAR"_qs), c.body));
        QFile::remove(copy.File(u"../rolvane.log"_qs));
        QFile::remove(copy.File(u"Vantrel.calls"_qs));
        ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\tT"_qs}), 0);
        EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical, c.message)});
        EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1, c.started ? 5000 : 500),
                  c.started ? QStringList{QString()} : QStringList{});
    }
    // The half-updated folder is left for the editor's start-up to put back.
    EXPECT_TRUE(QFile::exists(copy.File(u".WinRAR-unpack-9/plan"_qs)));
}

TEST_F(UpdateMode, AnUpdateWhileAnotherRunsIsTurnedAwayAndTheOldProgramStartsAgain)
{
    // Another update of the same program folder, reached by another spelling of its path.
    const UpdateLock held(copy.Path() + u"/."_qs);
    ASSERT_EQ(held.Status(), UpdateLock::State::Held);
    const auto before = Installation();
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\tT"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical, QString::fromUtf16(kUpdateRunningMessage))});
    EXPECT_EQ(Installation(), before);
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{QString()}); // the old one
}

// What the first user's update left in a data folder shared through programdata (the folder
// 755, the lock and the log 0600, all the first user's) neither turns the second user's update
// away nor takes its log: the lock is no file, and the log goes to the user's own data folder.
TEST_F(UpdateMode, ASharedDataFolderOfAnotherUserDoesNotShutThisUserOut)
{
    const std::optional<test::OtherUser> user = test::UnprivilegedUser();
    if (!user)
        GTEST_SKIP() << "starting the restarter as another user needs root";
    const QString shared = dir.filePath(u"data/Vantrel"_qs);
    ASSERT_TRUE(QDir().mkpath(shared));
    for (const char* name : {"Rolvane.lock", "Rolvane.log"}) {
        QFile file(shared + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("first user's");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    // The second user owns the installation (so may update it) and a data folder of its own.
    ASSERT_TRUE(HandToAnOwnerWhoIsNotRoot());
    const QString home = dir.filePath(u"home"_qs);
    const auto sharedBefore = test::FolderSnapshot(shared);

    ASSERT_EQ(copy.RunRestarterAs(*user, {archive + u"\t1\tVantrel\tT"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Information, UpdatedMessage(u"T"_qs))});
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{u"new"_qs});
    EXPECT_EQ(test::FolderSnapshot(shared), sharedBefore);
    QFile ownLog(home + u"/Vantrel/Rolvane.log"_qs);
    ASSERT_TRUE(ownLog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ownLog.readAll().contains("exit status 0"));
}

TEST_F(UpdateMode, AFullDiskChangesNothingAndSaysSo)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString small = dir.filePath(u"small"_qs);
    ASSERT_TRUE(QDir().mkpath(small));
    const QByteArray mountPoint = QFile::encodeName(small);
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=32m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{mountPoint};
    test::ProgramFolderCopy onSmallDisk(small + u"/Vantrel"_qs);
    ASSERT_TRUE(onSmallDisk.Ready());
    ASSERT_TRUE(test::WriteRecordingProgram(onSmallDisk.File(u"Vantrel"_qs)));
    // The disk keeps 2 MB free; the update needs 3.
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(mountPoint.constData(), &disk), 0);
    const qint64 usedKb = qint64(disk.f_blocks - disk.f_bfree) * qint64(disk.f_frsize) / 1024;
    ASSERT_EQ(::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT,
                      QByteArray("size=" + QByteArray::number(usedKb + 2048) + "k").constData()),
              0);
    const QString big = dir.filePath(u"closed/big.rar"_qs);
    ASSERT_TRUE(test::WriteArchive(big, "zip", "",
                                   {ArchiveEntry::File("Vantrel", "new editor", 0755),
                                    ArchiveEntry::File("big.bin", QByteArray(3 << 20, 'z'))}));
    ASSERT_TRUE(test::SignPackageBeside(key, big));
    const auto before = test::FolderSnapshot(onSmallDisk.Path());
    ASSERT_EQ(onSmallDisk.RunRestarter({big + u"\t1\tVantrel\tT"_qs}), 0);
    const QString shown = onSmallDisk.Log().value(0);
    EXPECT_TRUE(shown.contains(u"程序文件未作任何改动"_qs)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"not enough free space"_qs)) << shown.toStdString();
    EXPECT_EQ(test::RecordedCalls(onSmallDisk.File(u"Vantrel"_qs), 1), QStringList{QString()});
    auto after = test::FolderSnapshot(onSmallDisk.Path());
    after.remove(u"Vantrel.calls"_qs);
    EXPECT_EQ(after, before);
}

TEST(RestarterUpdateLock, TellsAHeldLockFromOneThatCannotBeMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"other"_qs)));
    {
        UpdateLock first(dir.path());
        EXPECT_EQ(first.Status(), UpdateLock::State::Held);
        EXPECT_EQ(UpdateLock(dir.path() + u"/"_qs).Status(), UpdateLock::State::Busy);
        EXPECT_EQ(UpdateLock(dir.filePath(u"other"_qs)).Status(), UpdateLock::State::Held);
        first.Release(); // nothing of it stays behind
        EXPECT_EQ(UpdateLock(dir.path()).Status(), UpdateLock::State::Held);
    }
    // No file descriptor left for it.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const UpdateLock cannot(dir.path());
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(cannot.Status(), UpdateLock::State::Unavailable);
    EXPECT_FALSE(cannot.Error().isEmpty());
}

// Restart mode ends processes by name, its own too: every name here holds this test program's
// process id, so that no process of another test or program carries it.
QString OwnName(const QString& name)
{
    return name + QString::number(::getpid());
}

// The copy's restarter under a name of this test's own.
QString UniqueRestarter(const test::ProgramFolderCopy& copy)
{
    const QString name = OwnName(u"Rolvane"_qs);
    EXPECT_TRUE(QFile::copy(copy.File(u"Rolvane"_qs), copy.File(name)));
    return name;
}

// Processes of this test's own with the logical name, e.g. "victim1234.exe".
int Running(const QString& logicalName)
{
    int count = 0;
    for (const ProcessInfo& process : RunningProcesses())
        count += process.logicalName == logicalName;
    return count;
}

TEST(RestartMode, EndsEveryInstanceAndStartsOneAgain)
{
    QTemporaryDir dir;
    test::ProgramFolderCopy copy(dir.filePath(u"Vantrel"_qs));
    ASSERT_TRUE(copy.Ready());
    // A program that records its arguments and then stays for half a minute, without forking.
    const QString victimName = OwnName(u"victim"_qs) + u".exe"_qs;
    const QString victim = copy.File(ExecutableFileName(victimName));
    ASSERT_TRUE(QFile::copy(RecordingToolPath(), victim));
    const QString record = dir.filePath(u"victim.record"_qs);
    test::ScopedVariable recordFile("VANTREL_RECORD_FILE", QFile::encodeName(record));
    test::ScopedVariable delay("VANTREL_RECORD_DELAY_MS", "30000");
    QProcess first;
    QProcess second;
    first.start(victim, {u"first"_qs});
    second.start(victim, {u"second"_qs});
    ASSERT_TRUE(first.waitForStarted() && second.waitForStarted());

    // The restarter ends itself by its own name.
    ASSERT_EQ(copy.RunRestarter({u"DoFails\t"_qs + victimName}, 10000, UniqueRestarter(copy)),
              test::kEndedBySignal);
    EXPECT_TRUE(first.waitForFinished(3000));
    EXPECT_TRUE(second.waitForFinished(3000));
    // The instance started again records its arguments on its own time, after the restarter ended.
    test::Within(5000, [&] { return RecordedCalls(record).size() >= 3; });
    EXPECT_EQ(RecordedCalls(record).value(2), QStringList{u"DoFails"_qs});
    EXPECT_EQ(Running(victimName), 1);
    for (const ProcessInfo& process : RunningProcesses())
        if (process.logicalName == victimName)
            ::kill(process.pid, SIGKILL);
}

TEST(RestartMode, EndsTheProgramThatStartedIt)
{
    QTemporaryDir dir;
    test::ProgramFolderCopy copy(dir.filePath(u"Vantrel"_qs));
    ASSERT_TRUE(copy.Ready());
    // "starter" runs the restarter on itself and waits for it; started again, it only stays.
    const QString starterName = OwnName(u"starter"_qs) + u".exe"_qs;
    const QString starter = copy.File(ExecutableFileName(starterName));
    ASSERT_TRUE(test::WriteRecordingProgram(starter, u"[ \"$line\" = DoFails ] || \"${0%/*}/%1\" 'DoFails\t%2'\nsleep 20\n"_qs
                                                         .arg(UniqueRestarter(copy), starterName)));
    QProcess first;
    first.start(starter, {u"first"_qs});
    ASSERT_TRUE(first.waitForStarted());

    EXPECT_TRUE(first.waitForFinished(10000)); // ended by the restarter it started
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(test::RecordedCalls(starter, 2), (QStringList{u"first"_qs, u"DoFails"_qs}));
    for (const ProcessInfo& process : RunningProcesses()) {
        if (process.logicalName == starterName) {
            ::kill(-process.pid, SIGKILL); // the instance started again, with its sleep
            ::kill(process.pid, SIGKILL);
        }
    }
}

} // namespace
} // namespace vantrel
