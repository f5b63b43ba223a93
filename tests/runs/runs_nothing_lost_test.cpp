// Nothing the user had is lost, on a messy machine: a file already at a result's name, a second
// editor on the same data folder, a work file that cannot be removed, a file-size limit, and a
// process that the tool leaves behind. Real editors (the scenario driver) and real runs with the
// real FFmpeg behind the fault tool, judged by the files left, their hashes and probes.

#include "runs/direct/plain_edit.h"
#include "runs/frame/frame_edit.h"
#include "runs/result_file.h"
#include "support/file_contents.h"
#include "support/fault_tool.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/scenario.h"
#include "support/short_pauses.h"
#include "support/within.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::RowStatusOf;
using test::Within;

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

const QByteArray kUsersOwn = "the user's own video, kept at the result's name";

// A folder made read-only for as long as the object lives, for root too: where permissions do
// not bind, the folder is made immutable.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(QFile::encodeName(folder))
    {
        made_ = ::geteuid() == 0 ? SetImmutable(true) : ::chmod(folder_.constData(), 0555) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (made_ && (::geteuid() == 0 ? !SetImmutable(false) : ::chmod(folder_.constData(), 0755) != 0))
            ADD_FAILURE() << "the folder stays read-only: " << folder_.constData();
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Made() const { return made_; }

private:
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return set;
    }

    QByteArray folder_;
    bool made_ = false;
};

// A file-size limit (ulimit -f) on this process for as long as the object lives, and so on the
// programs started meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
};

// A process adopted by this one that is no tool job's: a sleeper whose parent has gone.
class AdoptedSleeper {
public:
    AdoptedSleeper()
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        const pid_t parent = ::fork();
        if (parent == 0) {
            const pid_t sleeper = ::fork();
            if (sleeper == 0) {
                ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            (void)!::write(ends[1], &sleeper, sizeof sleeper);
            ::_exit(0);
        }
        ::close(ends[1]);
        if (::read(ends[0], &pid_, sizeof pid_) != sizeof pid_)
            pid_ = 0;
        ::close(ends[0]);
        ::waitpid(parent, nullptr, 0);
    }
    ~AdoptedSleeper()
    {
        if (pid_ > 0 && ::kill(pid_, SIGKILL) == 0)
            ::waitpid(pid_, nullptr, 0);
    }
    AdoptedSleeper(const AdoptedSleeper&) = delete;
    AdoptedSleeper& operator=(const AdoptedSleeper&) = delete;

    bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = 0;
};

class NothingLostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.Ready());
        ClipSpec spec;
        spec.width = 160;
        spec.height = 90;
        spec.seconds = 1;
        ASSERT_TRUE(MakeClip(Path("in/clip.mp4"), spec));
        host.AddRow("clip", "mp4", Path("in"), "160", "90", "1", "200");
        options.scope.mode = RunMode::Edit;
        options.scope.outputFolder = Path("out/");
        options.scope.editCount = 1;
        options.rotation.on = true; // re-encodes: the row's job writes the whole result
        qputenv("VANTREL_FAULT_GATE", QFile::encodeName(Gate()));
    }

    QString Path(const QString& relative) const { return folders.Path(relative); }
    QString Gate() const { return Path("gate"); }

    bool Write(const QString& relative, const QByteArray& content) const
    {
        QFile file(Path(relative));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    QByteArray Hash(const QString& relative) const
    {
        return test::FileHash(Path(relative)).toHex();
    }

    QStringList Files(const QString& relative) const
    {
        return QDir(Path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The entries that the editors' work-file journals in the data folder hold, together.
    QByteArray Journals() const
    {
        QByteArray entries;
        for (const QString& journal : QDir(Path("data")).entryList({"WorkFiles*.lst"}, QDir::Files)) {
            QFile file(Path("data/") + journal);
            if (file.open(QIODevice::ReadOnly))
                entries += file.readAll();
        }
        return entries;
    }

    // A whole result of the one-second clip: picture and sound, as long as the source.
    void ExpectWholeResult(const QString& relative) const
    {
        const ProbedMedia media = ProbeMedia(Path(relative));
        EXPECT_TRUE(media.hasVideo() && media.hasAudio()) << relative.toStdString();
        EXPECT_NEAR(media.duration, 1, 0.2) << relative.toStdString();
    }

    // The edit run of an editor (the scenario driver) in plain mode: one row, flipped.
    QStringList PlainEditorRun() const
    {
        return {Cmd({"set", "OptEdit", "1"}), Cmd({"set", "ChFrames", "0"}), Cmd({"set", "ChRotate", "1"}),
                Cmd({"files", Path("in/clip.mp4")}), Cmd({"click", "CmdAdd"}), Cmd({"set", "LOutDir", Path("out/")}),
                Cmd({"answer", "no"}), Cmd({"click", "CmdDo"}), Cmd({"dump"})};
    }
    test::ScenarioFolders EditorFolders() const { return {Path("program"), Path("data/"), Path("scratch/")}; }

    // An editor started on the same data folder, which does nothing but start and end.
    bool StartAnotherEditor() const
    {
        const test::ScenarioResult result = test::RunScenario({Cmd({"dump"})}, EditorFolders());
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        return result.exitCode == 0;
    }

    // The row's tool (the fault tool's "gate") has written the result and waits.
    bool AtTheGate() const
    {
        return Within(60000, [this] { return QFileInfo::exists(Gate() + ".reached"); });
    }
    bool OpenTheGate() const { return Write("gate", "open"); }

    test::RunFolders folders;
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    RunSettings options;
};

// A file already at the result's name (the user's own, or an earlier run's result) stays exactly
// as it was when the row fails or is stopped; only an accepted result replaces it, and a run into
// the same folder again gets the same name.
TEST_F(NothingLostTest, AFileAtTheResultsNameIsReplacedOnlyByAnAcceptedResult)
{
    struct Case {
        const char* name;
        const char* fault;
        const char* failsWhen;
        bool frame;
    };
    const Case kept[] = {{"a plain row whose tool fails", "exit", "", false},
                         {"a frame item stopped in its assembly", "stall", ".clip.work", true}};
    for (const Case& c : kept) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Write("out/clip.mp4", kUsersOwn));
        const QByteArray before = Hash("out/clip.mp4");
        ASSERT_TRUE(InstallFaultTool(Path("program"), c.fault, c.failsWhen));
        if (c.frame) {
            host.onPump = [](RecordingRunHost& h) {
                if (h.statusText.startsWith(QStringLiteral("状态：视频编辑中")))
                    h.stopRequested = true;
            };
            RunFrameEdit(host, options);
            host.onPump = nullptr;
            host.stopRequested = false;
        } else {
            RunPlainEdit(host, options);
        }
        EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("失败"))) << host.Cell(1, kColumnStatus).toStdString();
        EXPECT_EQ(Hash("out/clip.mp4"), before);
        EXPECT_EQ(Files("out"), QStringList{"clip.mp4"});
    }

    ASSERT_TRUE(InstallFaultTool(Path("program"), QString()));
    for (const char* run : {"first", "again"}) {
        SCOPED_TRACE(run);
        RunPlainEdit(host, options);
        EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!"))) << host.Cell(1, kColumnStatus).toStdString();
        EXPECT_EQ(Files("out"), QStringList{"clip.mp4"});
        ExpectWholeResult("out/clip.mp4");
    }
}

// An editor killed mid-row leaves the file at the result's name as it was; its next start removes
// the work file it left.
TEST_F(NothingLostTest, AnInterruptedRowLeavesTheFileAtTheResultsName)
{
    ASSERT_TRUE(Write("out/clip.mp4", kUsersOwn));
    const QByteArray before = Hash("out/clip.mp4");
    ASSERT_TRUE(InstallFaultTool(Path("program"), "gate"));
    test::StartedScenario editor(PlainEditorRun(), EditorFolders());
    ASSERT_TRUE(editor.Started());
    ASSERT_TRUE(AtTheGate());
    ASSERT_EQ(::kill(static_cast<pid_t>(editor.Driver().processId()), SIGKILL), 0);
    editor.Finish(30000);
    EXPECT_EQ(Files("out"), (QStringList{".clip.work.mp4", "clip.mp4"}));
    EXPECT_EQ(Hash("out/clip.mp4"), before);

    ASSERT_TRUE(StartAnotherEditor());
    EXPECT_EQ(Files("out"), QStringList{"clip.mp4"});
    EXPECT_EQ(Hash("out/clip.mp4"), before);
}

// A second editor started on the same data folder while the first one's row runs leaves that
// row's work file alone: the row ends with its whole result.
TEST_F(NothingLostTest, ASecondEditorLeavesTheWorkFileOfARunningOne)
{
    ASSERT_TRUE(InstallFaultTool(Path("program"), "gate"));
    test::StartedScenario first(PlainEditorRun(), EditorFolders());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(AtTheGate());
    ASSERT_EQ(Files("out"), QStringList{".clip.work.mp4"});
    const QByteArray written = Hash("out/.clip.work.mp4");

    ASSERT_TRUE(StartAnotherEditor());
    EXPECT_EQ(Hash("out/.clip.work.mp4"), written);

    ASSERT_TRUE(OpenTheGate());
    const test::ScenarioResult result = first.Finish(120000);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
    EXPECT_EQ(Files("out"), QStringList{"clip.mp4"});
    ExpectWholeResult("out/clip.mp4");
}

// The output folder turns read-only while the row's tool runs: the row fails and its work file
// cannot be removed. Its journal entry stays until a later start can remove it.
TEST_F(NothingLostTest, AWorkFileThatCouldNotBeRemovedGoesAtALaterStart)
{
    ASSERT_TRUE(InstallFaultTool(Path("program"), "gate"));
    test::StartedScenario editor(PlainEditorRun(), EditorFolders());
    ASSERT_TRUE(editor.Started());
    ASSERT_TRUE(AtTheGate());
    {
        const ReadOnlyFolder readOnly(Path("out"));
        ASSERT_TRUE(readOnly.Made());
        ASSERT_TRUE(OpenTheGate());
        const test::ScenarioResult result = editor.Finish(120000);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("失败!"))) << RowStatusOf(result, 1).toStdString();
        EXPECT_EQ(Files("out"), QStringList{".clip.work.mp4"});
        EXPECT_TRUE(Journals().contains(".clip.work.mp4"));

        // Still read-only: the next start cannot remove it either, and keeps its entry.
        ASSERT_TRUE(StartAnotherEditor());
        EXPECT_EQ(Files("out"), QStringList{".clip.work.mp4"});
        EXPECT_TRUE(Journals().contains(".clip.work.mp4"));
    }
    ASSERT_TRUE(StartAnotherEditor());
    EXPECT_EQ(Files("out"), QStringList());
    EXPECT_EQ(Journals(), QByteArray());
}

// Under a file-size limit smaller than the media tool, the editor cannot copy the tool into its
// data folder: it says so (with the reason) in both edit modes, and stays.
TEST_F(NothingLostTest, UnderAFileSizeLimitTheEditorSaysWhyItCannotRun)
{
    const QString text = QStringLiteral("媒体工具无法放入数据文件夹（文件大小超出系统限制），未做任何处理！");
    const struct {
        const char* mode;
        const char* frames;
    } modes[] = {{"edit", "0"}, {"frame", "1"}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.mode);
        const QString data = Path(QStringLiteral("data-") + mode.mode + QLatin1Char('/'));
        QStringList commands = PlainEditorRun();
        commands[1] = Cmd({"set", "ChFrames", mode.frames});
        std::unique_ptr<test::StartedScenario> editor;
        {
            const FileSizeLimit limit(64 * 1024); // the tool's copy is the system's FFmpeg, far larger
            editor = std::make_unique<test::StartedScenario>(commands, test::ScenarioFolders{QString(), data, Path("scratch/")});
        }
        ASSERT_TRUE(editor->Started());
        const test::ScenarioResult result = editor->Finish(60000);
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(RowStatusOf(result, 1), text);
        EXPECT_TRUE(test::LinesOf(result, "status").contains(QStringLiteral("status\t状态：") + text))
            << test::LinesOf(result, "status").join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(data + "DuzEdeda"));
    }
}

// A data folder that cannot be written and holds no copy of the media tool: both edit runs end
// at once, before any row, with the same words.
TEST_F(NothingLostTest, ADataFolderThatCannotBeWrittenEndsBothEditRunsAlike)
{
    const ReadOnlyFolder readOnly(Path("data"));
    ASSERT_TRUE(readOnly.Made());
    const QString text = QStringLiteral("媒体工具无法放入数据文件夹（数据文件夹不可写），未做任何处理！");
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame ? "frame" : "edit");
        RecordingRunHost run{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
        run.AddRow("clip", "mp4", Path("in"), "160", "90", "1", "200");
        if (frame)
            RunFrameEdit(run, options);
        else
            RunPlainEdit(run, options);
        EXPECT_EQ(run.statusText, QStringLiteral("状态：") + text);
        EXPECT_EQ(run.Cell(1, kColumnStatus), text);
        EXPECT_EQ(Files("out"), QStringList());
    }
}

// A process that the tool left behind in a session of its own (it empties the output 1.5 s
// after the tool's end) is ended before the verdict: the accepted result stays whole. Processes
// that are no job's, of this process or of the tool's name, run on.
TEST_F(NothingLostTest, WhatAToolLeftInASessionOfItsOwnEndsBeforeTheVerdict)
{
    const NamesakeProcess namesake;
    const AdoptedSleeper adopted;
    ASSERT_TRUE(adopted.Running());
    ASSERT_TRUE(InstallFaultTool(Path("program"), "stray"));
    RunPlainEdit(host, options);
    ASSERT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!"))) << host.Cell(1, kColumnStatus).toStdString();
    const QByteArray accepted = Hash("out/clip.mp4");
    QThread::msleep(2500);
    EXPECT_EQ(Hash("out/clip.mp4"), accepted);
    ExpectWholeResult("out/clip.mp4");
    EXPECT_TRUE(namesake.Running());
    EXPECT_TRUE(adopted.Running());
}

} // namespace
} // namespace vantrel
