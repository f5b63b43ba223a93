// Faults of the media tool and of the machine, on every run kind that reports a result, with real
// media: a tool that writes garbage and fails, a result cut off halfway, a full output disk, a
// source that vanishes or is replaced while the frame run extracts it. None may say "Ok", and
// nothing the run made of it is left in the output folder.

#include "platform/numbers.h"
#include "platform/scripted_dialogs.h"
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

#include <memory>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

enum class RunKind { Plain, Frame, Subtitle, Series };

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
        EditOptions options;
        options.LOutDir = outFolder;
        switch (kind) {
        case RunKind::Plain:
            options.OptEdit = true;
            options.ChRotate = kTicked;
            options.CmbRotate = 5;
            options.EditOptionCount = 1;
            RunPlainEdit(host, options);
            break;
        case RunKind::Frame:
            options.OptEdit = true;
            RunFrameEdit(host, options);
            break;
        case RunKind::Subtitle:
            options.OptZimu = true;
            RunPlainEdit(host, options);
            break;
        case RunKind::Series:
            options.OptGen = true;
            options.TNewMax = QStringLiteral("2");
            options.ChFix = kTicked;
            options.TL = QStringLiteral("500");
            const int made = RunRandomSeries(host, options, Path("in/clip.mp4"), outFolder, QStringLiteral("clip"), 2,
                                             LeadingNumber(seconds))
                                 .copiesMade;
            return QStringLiteral("Ok！") + WholeText(made) + QStringLiteral("/2");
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
        const QStringList made = QDir(outFolder).entryList({QStringLiteral("*.mp4")}, QDir::Files);
        EXPECT_TRUE(made.isEmpty()) << made.join(' ').toStdString();
    }

    test::RunFolders folders_;
    // A series refused for a failed preparation says so in a message box.
    ScopedScriptedDialogs dialogs_;
};

constexpr RunKind kEveryKind[] = {RunKind::Plain, RunKind::Frame, RunKind::Subtitle, RunKind::Series};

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

} // namespace
} // namespace vantrel
