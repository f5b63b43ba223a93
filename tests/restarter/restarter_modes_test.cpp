// The real restarter, run from a copy of the program folder: the update mode with its fields,
// the installation test, the archiver, the restart and the messages; and the restart mode.
// Messages go to the restarter's log instead of the screen.

#include "platform/process_list.h"
#include "restarter/modes.h"
#include "restarter/unattended_dialogs.h"
#include "support/archive_fixtures.h"
#include "support/program_folder_copy.h"
#include "support/qt_printers.h"
#include "support/recording_opener.h"
#include "support/recording_program.h"
#include "support/recording_tool.h"
#include "support/scoped_variable.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <signal.h>

namespace vantrel {
namespace {

using test::ArchiveEntry;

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
    }

    QTemporaryDir dir;
    test::ProgramFolderCopy copy{dir.filePath(u"Vantrel"_qs)};
    test::RecordingOpener opener{dir.path()};
    test::ScopedVariable programFiles{"programfiles", "/nonexistent-program-files"};
    test::ScopedVariable programData{"programdata", QFile::encodeName(dir.filePath(u"data"_qs))};
    // An archive in a folder whose name holds "close" is still an update.
    const QString archive = dir.filePath(u"closed/Vantrel.rar"_qs);
};

TEST_F(UpdateMode, EditorsLineUnpacksRestartsAndReports)
{
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\t标题 One"_qs}), 0);
    EXPECT_GE(took.elapsed(), 1500); // the editor is given time to end first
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

TEST_F(UpdateMode, OneTabStartsNothingNamedAndShowsTheDefaultTitle)
{
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Information,
                                              u"《Quorlin文件批量处理工厂》已成功更新并重启！"_qs)});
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

TEST_F(UpdateMode, UnderProgramFilesNothingIsUnpacked)
{
    const QByteArray programFilesDir = QFile::encodeName(dir.path());
    test::ScopedVariable inside("programfiles", programFilesDir);
    const auto before = test::FolderSnapshot(copy.Path());
    ASSERT_EQ(copy.RunRestarter({archive + u"\t1\tVantrel\tT"_qs}), 0);
    EXPECT_EQ(copy.Log(), QStringList{Message(MessageIcon::Critical,
                                              ProgramFilesMessage(dir.path(), archive, copy.Path()))});
    EXPECT_EQ(test::FolderSnapshot(copy.Path()), before);
    EXPECT_EQ(opener.Calls(1), QStringList{dir.filePath(u"closed"_qs)});

    // The folder test keeps letter case: another case is not inside.
    test::ScopedVariable otherCase("programfiles", programFilesDir.toUpper());
    ASSERT_EQ(copy.RunRestarter({archive}), 0);
    EXPECT_EQ(test::FolderSnapshot(copy.Path()).value(u"docs/new.txt"_qs), "added");
}

TEST_F(UpdateMode, RefusedOrBrokenArchivesAskForManualUnpackAndRestartNothing)
{
    const QString escaping = dir.filePath(u"closed/escape.rar"_qs);
    ASSERT_TRUE(test::WriteArchive(escaping, "zip", "",
                                   {ArchiveEntry::File("ok.txt", "x"), ArchiveEntry::File("../escape", "x")}));
    QFile whole(archive);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString truncated = dir.filePath(u"closed/truncated.rar"_qs);
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    const QByteArray bytes = whole.readAll();
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    const QString missing = dir.filePath(u"closed/missing.rar"_qs);

    const auto before = test::FolderSnapshot(copy.Path());
    QStringList expected;
    for (const QString& bad : {escaping, truncated, missing}) {
        ASSERT_EQ(copy.RunRestarter({bad + u"\t1\tVantrel\tT"_qs}), 0);
        expected << Message(MessageIcon::Critical, ManualUnpackMessage(bad));
        EXPECT_EQ(copy.Log(), expected);
        EXPECT_EQ(test::FolderSnapshot(copy.Path()), before) << bad.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(u"escape"_qs)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"closed/escape"_qs)));
    EXPECT_TRUE(test::RecordedCalls(copy.File(u"Vantrel"_qs), 1, 500).isEmpty());
    EXPECT_EQ(opener.Calls(3).size(), 3);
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

// Processes of this test's own with the logical name, e.g. "victim.exe".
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
    const QString victim = copy.File(u"victim"_qs);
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
    ASSERT_EQ(copy.RunRestarter({u"DoFails\tvictim.exe"_qs}, 10000), test::kEndedBySignal);
    EXPECT_TRUE(first.waitForFinished(3000));
    EXPECT_TRUE(second.waitForFinished(3000));
    // The instance started again records its arguments on its own time, after the restarter ended.
    const QDeadlineTimer recorded(5000);
    while (RecordedCalls(record).size() < 3 && !recorded.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(RecordedCalls(record).value(2), QStringList{u"DoFails"_qs});
    EXPECT_EQ(Running(u"victim.exe"_qs), 1);
    for (const ProcessInfo& process : RunningProcesses())
        if (process.logicalName == u"victim.exe"_qs)
            ::kill(process.pid, SIGKILL);
}

} // namespace
} // namespace vantrel
