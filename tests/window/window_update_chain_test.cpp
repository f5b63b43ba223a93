// The whole update road on loopback: a copy of the program folder (below a folder whose name holds
// a TAB), a server that publishes version 0032 with a signed archive, the editor's start-up and
// update command, the real restarter and archiver unpacking over the copy, and the new editor
// started again. Then the same with a tampered archive and with an archive that climbs out of the
// folder.

#include "platform/environment.h"
#include "platform/process_list.h"
#include "support/file_contents.h"
#include "support/scripted_dialogs.h"
#include "platform/settings_store.h"
#include "restarter/modes.h"
#include "restarter/unattended_dialogs.h"
#include "services/update_server.h"
#include "support/archive_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/program_folder_copy.h"
#include "support/qt_printers.h"
#include "support/recording_lifecycle.h"
#include "support/recording_opener.h"
#include "support/recording_program.h"
#include "support/scoped_variable.h"
#include "support/short_pauses.h"
#include "support/signing_key.h"
#include "support/update_release.h"
#include "support/within.h"
#include "window/form1.h"
#include "window/update_command.h"
#include "window/version_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <signal.h>
#include <sys/mount.h>

namespace vantrel {
namespace {

// The restarter's wait for the editor to end comes in short form.
const test::ShortPauses shortPauses;

using test::ArchiveEntry;

using test::FileBytes;

class UpdateChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copy.Ready() && opener.Installed());
        ASSERT_TRUE(QDir().mkpath(dataDir));
        ASSERT_TRUE(test::WriteRecordingProgram(copy.File(u"Vantrel"_qs)));
        QFile keep(copy.File(u"keep.txt"_qs));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("user file");
        keep.close();
        SetProgramFolder(copy.Path());
        key.Install();
        ASSERT_TRUE(server.Start());
        WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                     u"UpdateBaseUrl"_qs, server.Url(u"/downs/"_qs));
    }

    void TearDown() override
    {
        SetProgramFolder({});
        QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
    }

    // Publishes version 0032 with an archive of the entries; a tampered archive (one byte
    // changed) is served in place of the one the version file lists.
    void Publish(const QList<ArchiveEntry>& entries, bool tamper = false)
    {
        const QString file = dir.filePath(u"published.zip"_qs);
        ASSERT_TRUE(test::WriteArchive(file, "zip", "", entries));
        QByteArray bytes = FileBytes(file);
        test::PublishRelease(server, key, "0032", {{"Vantrel.rar", bytes}});
        bytes[bytes.size() / 2] = static_cast<char>(~bytes.at(bytes.size() / 2));
        if (tamper)
            server.Serve("/downs/Vantrel.rar", {200, bytes, {}, -1});
    }

    // Starts the editor, checks the update mark and presses the update button.
    void RunUpdateCommand()
    {
        Form1 form({copy.Path() + u'/', dataDir, dir.filePath(u"scratch/"_qs)});
        form.Start();
        ASSERT_EQ(form.ui.CmdUpdate->BackColor(), ColorFromValue(kUpdateWaitingColor));
        form.ui.CmdUpdate->Press();
    }

    bool EditorEnded() const { return recorded.lifecycle.calls.contains(u"end editor"_qs); }
    QString Package() const { return copy.File(u"Vantrel.rar"_qs); }

    QTemporaryDir dir;
    const QString dataDir = dir.filePath(u"data/"_qs);
    // Installed below a folder whose name holds a TAB: the editor hands the package's path to the
    // restarter whole, whatever it holds.
    test::ProgramFolderCopy copy{dir.filePath(u"my\tapps/Vantrel"_qs)};
    test::RecordingOpener opener{dir.path()};
    test::ScopedVariable programFiles{"programfiles", "/nonexistent-program-files"};
    test::ScopedVariable programData{"programdata", QFile::encodeName(dir.filePath(u"programdata"_qs))};
    test::SigningKey key;
    LoopbackHttpServer server;
    ScopedScriptedDialogs scripted;
    test::ScopedLifecycle recorded;
};

TEST_F(UpdateChain, DownloadsHandsOverUnpacksOverTheInstallationAndRestarts)
{
    const QByteArray newRestarter = FileBytes(copy.File(u"Rolvane"_qs)) + "\nnew build";
    Publish({ArchiveEntry::File("Vantrel", "#!/bin/sh\necho \"new editor\" >> \"$0.calls\"\n", 0755),
             ArchiveEntry::File("Rolvane", newRestarter, 0755),
             ArchiveEntry::File("docs/whatsnew.txt", "added")});
    RunUpdateCommand();
    ASSERT_TRUE(EditorEnded());

    const QString success = UnattendedMessageLine(MessageIcon::Information,
                                                  UpdatedMessage(u"Quorlin文件批量处理工厂"_qs));
    ASSERT_TRUE(copy.WaitForLog(success)) << copy.Log().join(u'\n').toStdString();
    EXPECT_EQ(copy.Log(), QStringList{success});
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{u"new editor"_qs});
    EXPECT_EQ(FileBytes(copy.File(u"Rolvane"_qs)), newRestarter); // replaced while it ran
    EXPECT_EQ(FileBytes(copy.File(u"docs/whatsnew.txt"_qs)), "added");
    EXPECT_EQ(FileBytes(copy.File(u"keep.txt"_qs)), "user file");
}

TEST_F(UpdateChain, ATamperedArchiveIsRefusedBeforeAnythingIsHandedOver)
{
    Publish({ArchiveEntry::File("Vantrel", "tampered", 0755)}, true);
    const auto before = test::FolderSnapshot(copy.Path());
    scripted.dialogs.messageAnswers << MessageAnswer::Ok;
    RunUpdateCommand();
    EXPECT_FALSE(EditorEnded());
    ASSERT_EQ(scripted.dialogs.messages.size(), 1);
    EXPECT_EQ(scripted.dialogs.messages.at(0).text, QString::fromUtf16(kPackageRefusedMessage));
    EXPECT_EQ(test::FolderSnapshot(copy.Path()), before);
    EXPECT_TRUE(copy.Log().isEmpty());
}

TEST_F(UpdateChain, AnArchiveThatClimbsOutIsRefusedByTheArchiverAndNothingIsWritten)
{
    Publish({ArchiveEntry::File("Vantrel", "#!/bin/sh\necho \"new editor\" >> \"$0.calls\"\n", 0755),
             ArchiveEntry::File("../escape", "outside")});
    RunUpdateCommand();
    ASSERT_TRUE(EditorEnded());
    const QString refused = UnattendedMessageLine(
        MessageIcon::Critical,
        UnpackFailedMessage(Package(), u"WinRAR: refused path outside the folder: ../escape"_qs,
                            dir.filePath(u"programdata/Vantrel/Rolvane.log"_qs)));
    ASSERT_TRUE(copy.WaitForLog(refused)) << copy.Log().join(u'\n').toStdString();
    EXPECT_EQ(copy.Log(), QStringList{refused});
    EXPECT_FALSE(QFile::exists(copy.File(u"../escape"_qs)));
    // The editor that ended for the hand-over runs again, unchanged.
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{QString()});
    EXPECT_TRUE(opener.Calls(1, 500).isEmpty()); // nothing to unpack by hand
}

QByteArray ProcessState(pid_t pid)
{
    const QByteArray stat = FileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 ? stat.mid(close + 2, 1) : QByteArray("gone");
}

// The process started from the program file, found by its full path; 0 when there is none.
pid_t ProcessOf(const QString& program)
{
    for (const ProcessInfo& process : RunningProcesses())
        if (process.arguments.value(0) == program && ProcessState(process.pid) != "Z")
            return process.pid;
    return 0;
}

// The session ends while the archiver is stopped halfway: the restarter and the archiver are
// killed, and nothing puts the folder back before the editor starts again. Its start-up does,
// and the release that the folder does not hold is offered again.
TEST_F(UpdateChain, AnUpdateLeftHalfwayIsPutBackWhenTheEditorStarts)
{
    Publish({ArchiveEntry::File("Vantrel", "#!/bin/sh\necho \"new editor\" >> \"$0.calls\"\n", 0755),
             ArchiveEntry::File("docs/whatsnew.txt", "added")});
    const QByteArray oldEditor = FileBytes(copy.File(u"Vantrel"_qs));
    const QString stop = dir.filePath(u"stop"_qs);
    QFile stopFile(stop);
    ASSERT_TRUE(stopFile.open(QIODevice::WriteOnly));
    stopFile.write("1"); // once the new editor is in place
    stopFile.close();
    test::ScopedVariable stopAt("WINRAR_TEST_STOP_FILE", QFile::encodeName(stop));
    test::ScopedVariable timeout("ROLVANE_ARCHIVER_TIMEOUT_MS", "60000");
    RunUpdateCommand();
    ASSERT_TRUE(EditorEnded());
    pid_t archiver = 0;
    ASSERT_TRUE(test::Within(20000, [&] {
        archiver = ProcessOf(copy.File(u"WinRAR"_qs));
        return archiver != 0 && ProcessState(archiver) == "T";
    }));
    const pid_t restarter = ProcessOf(copy.File(u"Rolvane"_qs));
    ASSERT_NE(restarter, 0);
    ::kill(restarter, SIGKILL);
    ::kill(archiver, SIGKILL);
    ASSERT_TRUE(test::Within(20000, [&] { return ProcessOf(copy.File(u"Rolvane"_qs)) == 0 && ProcessOf(copy.File(u"WinRAR"_qs)) == 0; }));
    ASSERT_NE(FileBytes(copy.File(u"Vantrel"_qs)), oldEditor); // half updated

    scripted.dialogs.messages.clear();
    scripted.dialogs.messageAnswers << MessageAnswer::Ok;
    Form1 form({copy.Path() + u'/', dataDir, dir.filePath(u"scratch/"_qs)});
    form.Start();
    ASSERT_EQ(scripted.dialogs.messages.size(), 1);
    EXPECT_EQ(scripted.dialogs.messages.at(0).text, QString::fromUtf16(kUpdateRestoredMessage));
    EXPECT_EQ(FileBytes(copy.File(u"Vantrel"_qs)), oldEditor);
    EXPECT_FALSE(QFile::exists(copy.File(u"docs/whatsnew.txt"_qs)));
    EXPECT_TRUE(QDir(copy.Path()).entryList({u".WinRAR-unpack-*"_qs}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(form.ui.CmdUpdate->BackColor(), ColorFromValue(kUpdateWaitingColor));
    EXPECT_TRUE(copy.Log().isEmpty());
}

// A data folder shared through programdata that another user made, and that this user cannot
// write: this user's version file and downloads go to this user's own data folder, and the
// update goes through.
TEST_F(UpdateChain, ADataFolderOfAnotherUserIsLeftAloneAndTheUpdateGoesThrough)
{
    const std::optional<test::OtherUser> user = test::UnprivilegedUser();
    if (!user)
        GTEST_SKIP() << "a folder of another user needs root to make";
    ASSERT_TRUE(test::GiveTo(dataDir, *user));
    // Not writable even for root: a read-only view of the folder.
    const QByteArray readOnly = QFile::encodeName(dataDir);
    if (::mount(readOnly.constData(), readOnly.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a read-only view here";
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{readOnly};
    ASSERT_EQ(::mount(nullptr, readOnly.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    const QString home = dir.filePath(u"home"_qs);
    test::ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(home));
    Publish({ArchiveEntry::File("Vantrel", "#!/bin/sh\necho \"new editor\" >> \"$0.calls\"\n", 0755)});
    RunUpdateCommand(); // the release was found
    ASSERT_TRUE(EditorEnded());
    ASSERT_TRUE(copy.WaitForLog(UnattendedMessageLine(MessageIcon::Information,
                                                      UpdatedMessage(u"Quorlin文件批量处理工厂"_qs))))
        << copy.Log().join(u'\n').toStdString();
    EXPECT_EQ(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1), QStringList{u"new editor"_qs});
    EXPECT_TRUE(QDir(dataDir).isEmpty());
    EXPECT_TRUE(QDir(home + u"/data"_qs).exists()); // this user's own update folder
}

} // namespace
} // namespace vantrel
