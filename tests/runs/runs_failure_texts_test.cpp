// Failure texts that name the cause, end to end with the real FFmpeg (behind the fault tool where
// a fault is needed) on tiny generated media: a tool ended by a signal or exiting 128 and more, a
// speed pass that fills the disk, an intro without a picture, a picture watermark that cannot be
// made for the row (a GIF to scale, a 2x2 video), and a time cut of a source whose length is
// unknown. Each row fails, names its cause in the status bar, and leaves no result behind.

#include "platform/numbers.h"
#include "support/scripted_dialogs.h"
#include "runs/direct/plain_edit.h"
#include "runs/frame/frame_edit.h"
#include "runs/frame/frame_texts.h"
#include "support/fault_tool.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

enum class RunKind { Plain, Frame };

// A source in "in": its grid row's name, extension, size and length as the collection shows them.
struct Source {
    const char* name;
    const char* extension;
    const char* width;
    const char* height;
    const char* seconds; // MediaInfo gives a GIF none: "0"
};
constexpr Source kClip{"clip", "mp4", "320", "180", "2"};
constexpr Source kTwoByTwo{"tiny", "mp4", "2", "2", "2"};
constexpr Source kGif{"moving", "gif", "80", "60", "0"};

class FailureTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        ASSERT_TRUE(MakeClip(Path("in/clip.mp4"), SizedClip(320, 180, 2)));
        ASSERT_TRUE(MakeClip(Path("in/tiny.mp4"), SizedClip(2, 2, 2)));
        ClipSpec gif = SizedClip(80, 60, 1, QStringLiteral("10"), QString());
        gif.audio = false;
        gif.codec = QStringLiteral("gif");
        gif.pixelFormat = QStringLiteral("rgb8");
        ASSERT_TRUE(MakeClip(Path("in/moving.gif"), gif));
        ClipSpec logo = SizedClip(40, 30, 0.04, QStringLiteral("25"), QString());
        logo.audio = false;
        logo.codec = QStringLiteral("png");
        logo.pixelFormat = QStringLiteral("rgb24");
        ASSERT_TRUE(MakeClip(Path("in/logo.png"), logo));
        ASSERT_TRUE(MakeTone(Path("in/intro.m4a"), 1));
        // The tool's own output of a row at twice its speed.
        speed_.derived.speedFilterArgs = {"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]",
                                          "-map", "[v]", "-map", "[a]"};
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    // What a run left in the window.
    struct RunEnd {
        QString cell;        // the row's status
        QString statusText;  // the status bar's last text
        QStringList statusHistory;
    };

    // One row of the source through the run, with the real tool or the fault tool.
    RunEnd Run(RunKind kind, const Source& source, const RunSettings& settings, const char* fault = "",
                         const char* when = "")
    {
        QString program = QStringLiteral(VANTREL_TEST_PROGRAM_DIR);
        if (*fault) {
            program = Path(QStringLiteral("fault-") + QLatin1String(fault));
            EXPECT_TRUE(InstallFaultTool(program, QLatin1String(fault), QLatin1String(when)));
        }
        RecordingRunHost host{program, Path("data"), Path("scratch")};
        host.AddRow(source.name, source.extension, Path("in"), source.width, source.height, source.seconds, "800");
        RunSettings options = settings;
        options.scope.outputFolder = Path("out/");
        options.scope.byFrames = kind == RunKind::Frame;
        if (kind == RunKind::Frame)
            RunFrameEdit(host, options);
        else
            RunPlainEdit(host, options);
        return {host.Cell(1, kColumnStatus), host.statusText, host.statusHistory};
    }

    // Nothing under a final name or a work name in the output folder.
    void ExpectNoResult() const
    {
        const QStringList left = QDir(Path("out")).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    }

    test::RunFolders folders_;
    ScopedScriptedDialogs dialogs_;
    RunSettings speed_;
};

TEST_F(FailureTextsTest, EveryFailedRowNamesItsCause)
{
    RunSettings flip; // a plain edit that re-encodes the picture
    flip.rotation.on = true;
    flip.rotation.choice = 5;
    flip.scope.editCount = 1;
    RunSettings speed = speed_;
    speed.speed = true;
    RunSettings zoomedWatermark;
    zoomedWatermark.pictureWatermark.on = true;
    zoomedWatermark.pictureWatermark.zoom = true;
    RunSettings gifWatermark = zoomedWatermark;
    gifWatermark.pictureWatermark.picture = Path("in/moving.gif");
    RunSettings pngWatermark = zoomedWatermark;
    pngWatermark.pictureWatermark.picture = Path("in/logo.png");
    RunSettings cut;
    cut.timeCut.on = true;
    cut.timeCut.head = ReadTypedNumber(QStringLiteral("0.2"));
    cut.timeCut.tail = 0.2;

    const struct {
        const char* what;
        RunKind kind;
        Source source;
        const RunSettings& settings;
        const char* fault;
        const char* when;
        QString cause;
    } cases[] = {
        // The tool's last log lines ("vendor_id : [0][0][0][0]", "kb/s:513.70") are not why it ended.
        {"a file-size limit ends the tool", RunKind::Plain, kClip, flip, "fsize", "", "媒体工具被系统终止（信号SIGXFSZ）"},
        {"the tool's program reports its crash", RunKind::Plain, kClip, flip, "crash", "", "媒体工具异常退出（退出码139）"},
        {"the speed pass fills the disk", RunKind::Plain, kClip, speed, "full", "atempo", "磁盘空间已满"},
        {"the speed pass fills the disk, frame mode", RunKind::Frame, kClip, speed, "full", "atempo", "磁盘空间已满"},
        {"a GIF watermark cannot be scaled", RunKind::Plain, kClip, gifWatermark, "", "",
         "水印图片无法使用：" + Path("in/moving.gif")},
        {"the watermark scaled to a 2x2 video", RunKind::Plain, kTwoByTwo, pngWatermark, "", "",
         "视频画面过小，放不下水印图片：2x2"},
        {"a GIF's time cut", RunKind::Plain, kGif, cut, "", "", "源文件时长未知：" + Path("in/moving.gif")},
        {"a GIF's time cut, frame mode", RunKind::Frame, kGif, cut, "", "", "源文件时长未知：" + Path("in/moving.gif")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunEnd end = Run(c.kind, c.source, c.settings, c.fault, c.when);
        EXPECT_TRUE(end.cell.startsWith(QStringLiteral("失败"))) << end.cell.toStdString();
        EXPECT_EQ(end.statusText, QStringLiteral("状态：处理完毕！第1行失败：") + c.cause);
        ExpectNoResult();
    }
}

// An intro without a picture would fail every item for want of its frames: the run makes none
// and says why.
TEST_F(FailureTextsTest, AnIntroWithoutAPictureIsNamedBeforeAnyItem)
{
    RunSettings intro;
    intro.intro.on = true;
    intro.intro.file = Path("in/intro.m4a");
    const RunEnd end = Run(RunKind::Frame, kClip, intro);
    EXPECT_EQ(end.statusText, QStringLiteral("状态：片头视频没有画面：") + Path("in/intro.m4a"));
    EXPECT_EQ(end.cell, kNoIntroPictureCellText);
    EXPECT_FALSE(end.statusHistory.contains(kIntroPreparingText));
    ExpectNoResult();
}

} // namespace
} // namespace vantrel
