// Faults of the media tool and of the machine, on every run kind that reports a result, with real
// media: a tool that writes garbage and fails, a result cut off halfway, a tool that succeeds but
// drops the sound, writes another picture size or a quarter too little, a full output disk, a
// source that vanishes or is replaced while the frame run extracts it, an output folder swapped
// for a link to the sources. None may say "Ok", nothing the run made of it is left in the output
// folder (not even under a work name), and no user's file is touched.

#include "platform/numbers.h"
#include "support/scripted_dialogs.h"
#include "runs/direct/merge_run.h"
#include "runs/direct/plain_edit.h"
#include "runs/direct/random_series_run.h"
#include "runs/frame/frame_edit.h"
#include "support/fault_tool.h"
#include "support/media_fixtures.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

enum class RunKind { Plain, Frame, Subtitle, Series, Merge };

const char* Name(RunKind kind)
{
    switch (kind) {
    case RunKind::Plain:
        return "plain";
    case RunKind::Frame:
        return "frame";
    case RunKind::Subtitle:
        return "subtitle";
    case RunKind::Series:
        return "series";
    case RunKind::Merge:
        return "merge";
    }
    return "";
}

class FaultResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        ClipSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.seconds = 8; // the subtitle reader keeps entries that start 5 s or more before the end
        ASSERT_TRUE(MakeClip(Path("in/clip.mp4"), spec));
        QFile srt(Path("in/clip.srt"));
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        srt.write("1\r\n00:00:00,400 --> 00:00:01,000\r\nA\r\n\r\n2\r\n00:00:01,500 --> 00:00:02,500\r\nB\r\n\r\n");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    // Runs one kind over the clip's row (the grid says `seconds`) with the program folder's
    // media tool; returns the row's last status text.
    QString Run(RunKind kind, const QString& programFolder, const QString& outFolder, const QString& seconds = "8")
    {
        RecordingRunHost host{programFolder, Path("data"), Path("scratch")};
        host.AddRow("clip", "mp4", Path("in"), "160", "120", seconds, "800");
        RunSettings options;
        options.scope.outputFolder = outFolder;
        switch (kind) {
        case RunKind::Plain:
            options.scope.mode = RunMode::Edit;
            options.rotation.on = true;
            options.rotation.choice = 5;
            options.scope.editCount = 1;
            RunPlainEdit(host, options);
            break;
        case RunKind::Frame:
            options.scope.mode = RunMode::Edit;
            RunFrameEdit(host, options);
            break;
        case RunKind::Subtitle:
            options.scope.mode = RunMode::Subtitles;
            RunPlainEdit(host, options);
            break;
        case RunKind::Series: {
            options.scope.mode = RunMode::Series;
            options.series.copies = 2;
            options.series.copiesTyped = QStringLiteral("2");
            options.series.fixedClipSeconds = ReadFixedClipSeconds(true, QStringLiteral("500"));
            const int made =
                RunRandomSeries(host, options, Path("in/clip.mp4"), QStringLiteral("clip"), LeadingNumber(seconds))
                    .copiesMade;
            return QStringLiteral("Ok！") + WholeText(made) + QStringLiteral("/2");
        }
        case RunKind::Merge:
            options.scope.mode = RunMode::Merge;
            options.size.width = ReadTypedNumber(QStringLiteral("160"));
            options.size.height = ReadTypedNumber(QStringLiteral("120"));
            options.merge.bitRateTyped = QStringLiteral("400");
            options.merge.groups = {Path("in/clip.mp4") + QLatin1Char('\t') + Path("in/clip.mp4") + QLatin1Char('\t')};
            RunMerge(host, options);
            // The group's verdict shows in the status bar only.
            return host.statusText.contains(QStringLiteral("失败")) ? QStringLiteral("失败") : host.statusText;
        }
        return host.RowStatusHistory(1).value(host.RowStatusHistory(1).size() - 1);
    }

    // The row failed (a series made none of its copies), and no result is left.
    void ExpectFailed(RunKind kind, const QString& programFolder, const QString& outFolder,
                      const QString& seconds = "8")
    {
        SCOPED_TRACE(Name(kind));
        const QString status = Run(kind, programFolder, outFolder, seconds);
        if (kind == RunKind::Series) {
            EXPECT_EQ(status, QStringLiteral("Ok！0/2"));
        } else {
            EXPECT_TRUE(status.startsWith(QStringLiteral("失败"))) << status.toStdString();
        }
        const QStringList made = QDir(outFolder).entryList({QStringLiteral("*.mp4")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(made.isEmpty()) << made.join(' ').toStdString();
    }

    test::RunFolders folders_;
    // A series refused for a failed preparation says so in a message box.
    ScopedScriptedDialogs dialogs_;
};

constexpr RunKind kEveryKind[] = {RunKind::Plain, RunKind::Frame, RunKind::Subtitle, RunKind::Series};
constexpr RunKind kEveryKindAndMerge[] = {RunKind::Plain, RunKind::Frame, RunKind::Subtitle, RunKind::Series,
                                          RunKind::Merge};

TEST_F(FaultResultTest, GarbageFromAFailingToolFailsEveryRunKind)
{
    ASSERT_TRUE(InstallFaultTool(Path("program"), QStringLiteral("garbage")));
    for (const RunKind kind : kEveryKind)
        ExpectFailed(kind, Path("program"), Path("out/"));
}

TEST_F(FaultResultTest, ResultsCutOffHalfwayFailEveryRunKind)
{
    // The real tool, then every file it wrote cut to half.
    ASSERT_TRUE(InstallFaultTool(Path("program"), QStringLiteral("half")));
    for (const RunKind kind : kEveryKind)
        ExpectFailed(kind, Path("program"), Path("out/"));
}

TEST_F(FaultResultTest, FullOutputDiskFailsEveryRunKind)
{
    ASSERT_TRUE(QDir().mkpath(Path("full")));
    const QByteArray target = QFile::encodeName(Path("full"));
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
    const std::unique_ptr<const char, void (*)(const char*)> unmount(target.constData(),
                                                                    [](const char* path) { ::umount(path); });
    for (const RunKind kind : kEveryKind)
        ExpectFailed(kind, QStringLiteral(VANTREL_TEST_PROGRAM_DIR), Path("full/"));
}

// The grid says 20 s, but the file is gone, or another of 4 s took its place: the frames of the
// missing length are never made up.
TEST_F(FaultResultTest, FrameRunOfASourceGoneOrReplacedFails)
{
    ClipSpec shorter;
    shorter.width = 160;
    shorter.height = 120;
    shorter.seconds = 4;
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced);
        QFile::remove(Path("in/clip.mp4"));
        if (replaced) {
            ASSERT_TRUE(MakeClip(Path("in/clip.mp4"), shorter));
        }
        ExpectFailed(RunKind::Frame, QStringLiteral(VANTREL_TEST_PROGRAM_DIR), Path("out/"), QStringLiteral("20"));
    }
}

// The tool exits 0 for a result that is not what the row asked for: no sound though the source
// has some, a 160x96 picture for a 160x120 row, a quarter of the length missing. Every kind
// judges the sound; the size and length rules are the same verdict, shown on the quicker kinds.
TEST_F(FaultResultTest, ResultsWithoutSoundOfAnotherSizeOrAQuarterShortFail)
{
    const struct { const char* fault; std::vector<RunKind> kinds; } cases[] = {
        {"mute", {std::begin(kEveryKindAndMerge), std::end(kEveryKindAndMerge)}},
        {"shrink", {RunKind::Plain, RunKind::Series, RunKind::Merge}},
        {"shorten", {RunKind::Plain, RunKind::Series, RunKind::Merge}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(InstallFaultTool(Path("program"), QString::fromLatin1(c.fault), Path("out/")));
        for (const RunKind kind : c.kinds)
            ExpectFailed(kind, Path("program"), Path("out/"));
    }
}

// Without any fault: a merge group whose first clip has no sound must not pass for one that
// keeps the sound of the second clip.
TEST_F(FaultResultTest, MergeThatLosesAClipsSoundFails)
{
    ClipSpec silent;
    silent.width = 160;
    silent.height = 120;
    silent.seconds = 2;
    silent.audio = false;
    ASSERT_TRUE(MakeClip(Path("in/silent.mp4"), silent));
    RecordingRunHost host{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
    RunSettings options;
    options.scope.mode = RunMode::Merge;
    options.scope.outputFolder = Path("out/");
    options.merge.groups = {Path("in/silent.mp4") + '\t' + Path("in/clip.mp4") + '\t'};
    options.merge.fast = true;
    RunMerge(host, options);
    const ProbedMedia made = ProbeMedia(Path("out/0000.mp4"));
    // Whatever the join makes of it: a result without the second clip's sound is no result.
    if (made.ok) {
        EXPECT_TRUE(made.hasAudio());
        EXPECT_GT(DecodedSoundSeconds(Path("out/0000.mp4")), 7.5);
    } else {
        EXPECT_TRUE(host.statusText.contains(QStringLiteral("第1组失败"))) << host.statusText.toStdString();
    }
}

// The output folder is swapped for a link to the sources while the row runs, so that the
// result's name there is the user's source: it is neither removed by a failing row nor replaced
// by one that succeeds.
TEST_F(FaultResultTest, OutputFolderSwappedForALinkLeavesTheUsersFileAlone)
{
    QFile source(Path("in/clip.mp4"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray users = source.readAll();
    source.close();
    for (const RunKind kind : {RunKind::Plain, RunKind::Frame}) {
        for (const bool failing : {true, false}) {
            SCOPED_TRACE(std::string(Name(kind)) + (failing ? " failing" : " succeeding"));
            QDir(Path("out")).removeRecursively();
            QFile::remove(Path("out"));
            QDir(Path("moved")).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(Path("out")));
            ASSERT_TRUE(InstallFaultTool(Path("program"), failing ? QStringLiteral("garbage") : QString(), Path("out/")));
            RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
            host.AddRow("clip", "mp4", Path("in"), "160", "120", "8", "800");
            host.onPump = [this](RecordingRunHost&) {
                if (QFileInfo(Path("out")).isSymLink())
                    return;
                QDir().rename(Path("out"), Path("moved"));
                QFile::link(Path("in"), Path("out"));
            };
            RunSettings options;
            options.scope.mode = RunMode::Edit;
            options.scope.outputFolder = Path("out/");
            options.rotation.on = true;
            options.rotation.choice = 5;
            options.scope.editCount = 1;
            if (kind == RunKind::Plain)
                RunPlainEdit(host, options);
            else
                RunFrameEdit(host, options);
            EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("失败")))
                << host.Cell(1, kColumnStatus).toStdString();
            QFile after(Path("in/clip.mp4"));
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_TRUE(after.readAll() == users);
            QFile::remove(Path("out"));
        }
    }
}

// A frame item is small and made once more; its speed change still follows, or it fails.
TEST_F(FaultResultTest, RetriedFrameItemGetsItsSpeedChange)
{
    RecordingRunHost host{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
    host.AddRow("clip", "mp4", Path("in"), "160", "120", "8", "800");
    RunSettings options;
    options.scope.mode = RunMode::Edit;
    options.scope.outputFolder = Path("out/");
    options.speed = true;
    options.derived.speedFilterArgs = {"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]", "-map", "[v]",
                               "-map", "[a]"};
    RunFrameEdit(host, options);
    ASSERT_TRUE(host.RowStatusHistory(1).filter(QStringLiteral("视频变速中")).size() > 0);
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok！"))) << host.Cell(1, kColumnStatus).toStdString();
    const ProbedMedia made = ProbeMedia(Path("out/clip.mp4"));
    EXPECT_NEAR(made.duration, 4, 0.3);
    EXPECT_TRUE(made.hasAudio());
}

} // namespace
} // namespace vantrel
