// The frame edit run's start, row loop and first stages against a recording host and the
// recording stand-in of the media tool: exact argument lists, status texts, the crop value
// written back, items that cannot be made, and the stop.

#include "platform/random_draws.h"
#include "runs/media_tool.h"
#include "runs/frame/frame_edit.h"
#include "runs/result_file.h"
#include "runs/frame/frame_stages.h"
#include "support/elapsed_text.h"
#include "support/joined_arguments.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/recording_tool.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"
#include "services/tool_jobs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

using test::Joined;

// How long the stand-in runs where a test reads the texts a wait shows while the job runs: the
// run must get to its first look before the job ends, and on a busy machine a process may wait
// long for the processor.
constexpr int kWaitedToolMs = 3000;

class FrameEditRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        options.scope.mode = RunMode::Edit;
        options.scope.byFrames = true;
        options.scope.outputFolder = Path("out/");
    }

    void TearDown() override { SetRandomDrawSource({}); }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    void Install(const QString& outputBytes, int delayMs = 0)
    {
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), outputBytes, delayMs));
    }

    void AddRow(const QString& name, const QString& width = "1280", const QString& height = "720",
                const QString& duration = "10")
    {
        host.AddRow(name, "mp4", Path("in"), width, height, duration, "1000");
    }

    QStringList Calls() const
    {
        QStringList joined;
        for (const QStringList& call : RecordedCalls(Path("calls.jsonl")))
            joined << Joined(call);
        return joined;
    }

    QString CropOnly(const QString& name, const QString& crop, const QString& size = "1280:720",
                     const QString& bitRate = "1280k") const
    {
        return Joined(QStringList{"-i", Path("in/") + name + ".mp4", "-vf", crop + ",fps=source_fps", "-b:v", bitRate, "-y", "-q:v", "0",
                                  "-q:a", "0", "-s", size, "-aspect", size, "-pix_fmt", "yuv420p",
                                  FirstWorkPath(Path("out/") + name + ".mp4")});
    }

    test::RunFolders folders_;
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    RunSettings options;
};

TEST_F(FrameEditRunTest, IntroIsPreparedOnceAtRunStartAndCounted)
{
    Install(QString(), kWaitedToolMs);
    ClipSpec intro;
    intro.width = 64;
    intro.height = 48;
    intro.seconds = 2.5;
    intro.frameRate = "50";
    intro.audio = false;
    ASSERT_TRUE(MakeClip(Path("in/intro 片头.mp4"), intro));
    AddRow("one");
    AddRow("two");
    host.currentRow = 2;
    options.intro.on = true;
    options.intro.file = Path("in/intro 片头.mp4");
    options.timeCut.on = true;
    options.timeCut.head = ReadTypedNumber("9"); // 10 - 9 - 1.5 < 0: the item ends after its trim, nothing else runs
    options.timeCut.tail = ReadNumber("1.5");
    RunFrameEdit(host, options);

    // The two jobs run side by side; the order in which they reach the recording is open.
    QStringList calls = Calls();
    calls.sort();
    EXPECT_EQ(calls, (QStringList{
        Joined({"-i", Path("in/intro 片头.mp4"), "-y", "-f", "image2", "-q:v", "0", "-sn", "-an", "-r", "25", "-vf",
                "scale=trunc(iw*sar/2)*2:ih,setsar=1,fps=25", Path("scratch/Merg/Head/%06d.jpg")}),
        Joined({"-i", Path("in/intro 片头.mp4"), "-y", "-f", "mp3", "-q:a", "0", "-vn", "-af",
                "aresample=async=1:first_pts=0", "-f", "mp3", "-b:a", "192k",
                "-ar", "44100", "-ac", "2", Path("scratch/Merg/HeadA.mp3")}),
    }));
    // Without ChBat the run-start texts go to the one row processed; 2.5 s make 62 frames.
    const QStringList history = host.RowStatusHistory(2);
    ASSERT_GE(history.size(), 5);
    EXPECT_EQ(history.first(), "临时文件清理中...");
    EXPECT_EQ(history[1], "状态：片头预处理中...0/62");
    EXPECT_TRUE(history.contains("状态：片头预处理Ok"));
    EXPECT_EQ(history.last(), "时间裁剪参数异常，忽略处理！");
    EXPECT_TRUE(host.RowStatusHistory(1).isEmpty());
    EXPECT_TRUE(host.statusHistory.contains("状态：片头预处理中..."));
}

TEST_F(FrameEditRunTest, IntroWithoutReadableDurationIsStillExtractedAndCounted)
{
    Install(QString(), kWaitedToolMs);
    QFile notMedia(Path("in/intro.mp4"));
    ASSERT_TRUE(notMedia.open(QIODevice::WriteOnly));
    notMedia.write("no media here");
    notMedia.close();
    AddRow("one", "1280", "720", "1.5");
    options.intro.on = true;
    options.intro.file = Path("in/intro.mp4");
    options.timeCut.on = true; // 1.5 - 1 - 1 < 0: the item ends after its trim
    RunFrameEdit(host, options);
    EXPECT_EQ(Calls().size(), 2);
    EXPECT_TRUE(host.RowStatusHistory(1).contains("状态：片头预处理中...0/0"));
    EXPECT_TRUE(host.RowStatusHistory(1).contains("状态：片头预处理Ok"));
}

TEST_F(FrameEditRunTest, SubtitleModePreparesNoIntro)
{
    Install(QString());
    AddRow("one", "1280", "720", "1.5");
    options.scope.mode = RunMode::Subtitles;
    options.intro.on = true;
    options.intro.file = Path("in/intro.mp4");
    options.timeCut.on = true; // 1.5 - 1 - 1 < 0
    RunFrameEdit(host, options);
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_FALSE(host.statusHistory.contains("状态：片头预处理中..."));
}

TEST_F(FrameEditRunTest, CropOnlyJobsDrawAndWriteBackTheirCrop)
{
    struct Case { bool pixels; const char* width; const char* height; double r; const char* crop; const char* drawn; };
    const Case cases[] = {
        {true, "1280", "720", 0.1, "crop=1234:694:23:13", "23"},
        {false, "1920", "1080", 2.5 / 9, "crop=1786:1004:67:38", "3.5"},
    };
    for (const Case& c : cases) {
        QFile::remove(Path("calls.jsonl"));
        host = RecordingRunHost{Path("program"), Path("data"), Path("scratch")};
        // The crop-only result is judged: the stand-in writes a video of the row's size and length.
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728", 150,
                                         {StandInClip(Path("media"), 10, QString(c.width).toInt(),
                                                      QString(c.height).toInt()), {}, 0}));
        const double r = c.r;
        SetRandomDrawSource([r] { return r; });
        AddRow("a", c.width, c.height);
        AddRow("b 二", c.width, c.height);
        options.scope.allRows = true;
        options.crop.on = true;
        options.crop.only = true;
        options.crop.inPixels = c.pixels;
        RunFrameEdit(host, options);

        const QString size = QString::fromUtf8(c.width) + ":" + c.height;
        const QString bitRate = QString::fromUtf8(c.width) + "k";
        EXPECT_EQ(Calls(), (QStringList{CropOnly("a", c.crop, size, bitRate), CropOnly("b 二", c.crop, size, bitRate)}));
        EXPECT_EQ(options.crop.lastDrawn, QString::fromUtf8(c.drawn));
        // While the job runs its output may not exist yet: 0mb or 3mb.
        const QRegularExpression waitingCell("^仅视频画面裁剪中\\.\\.\\.(0|3)mb；耗时：t$");
        for (int row = 1; row <= 2; ++row) {
            EXPECT_EQ(test::WithoutElapsed(host.Cell(row, kColumnStatus)), "仅视频画面裁剪Ok！3mb；耗时：t") << row;
            EXPECT_TRUE(test::WithoutElapsed(host.RowStatusHistory(row)).indexOf(waitingCell) >= 0) << row;
        }
        EXPECT_TRUE(test::WithoutElapsed(host.statusHistory)
                        .indexOf(QRegularExpression("^状态：仅视频画面裁剪中\\.\\.\\.(0|3)mb；2/2；耗时：t$")) >= 0);
        // Items that end with their crop-only job move no progress.
        EXPECT_EQ(host.progressHistory, QList<float>{0});
    }
}

TEST_F(FrameEditRunTest, CropOnlyJobWithoutResultSaysSo)
{
    Install(QString()); // the tool writes nothing
    AddRow("a");
    QFile earlier(Path("out/a.mp4"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier run's result");
    earlier.close();
    options.crop.on = true;
    options.crop.only = true;
    RunFrameEdit(host, options);
    EXPECT_EQ(test::WithoutElapsed(host.Cell(1, kColumnStatus)), "仅视频画面裁剪失败！0mb；耗时：t");
    // Not passed off as this run's result, and left as it was.
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "an earlier run's result");
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.mp4"});
}

TEST_F(FrameEditRunTest, ItemsThatCannotBeMadeAreSkippedAndTheRunGoesOn)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728", 0,
                                     {StandInClip(Path("media"), 10, 1280, 720), {}, 0})); // the fine row's result
    SetRandomDrawSource([] { return 0.1; });
    AddRow("unreadable", "", "", "0"); // the probes could not read it
    AddRow("no number", "1280", "wide");
    AddRow("fine");
    options.scope.allRows = true;
    options.crop.on = true;
    options.crop.only = true;
    RunFrameEdit(host, options);

    EXPECT_EQ(Calls(), QStringList{CropOnly("fine", "crop=1234:694:23:13")});
    EXPECT_EQ(host.Cell(1, kColumnStatus), "视频尺寸异常，忽略处理！");
    EXPECT_EQ(host.Cell(2, kColumnStatus), "视频尺寸异常，忽略处理！");
    EXPECT_TRUE(host.Cell(3, kColumnStatus).startsWith("仅视频画面裁剪Ok！"));
}

TEST_F(FrameEditRunTest, DataFolderThatCannotHoldTheToolEndsTheRunAtOnce)
{
    Install("3145728");
    QFile blocker(Path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the data folder's parent should be
    blocker.close();
    host = RecordingRunHost{Path("program"), Path("blocker/data"), Path("scratch")};
    AddRow("a");
    options.crop.on = true;
    options.crop.only = true;
    RunFrameEdit(host, options);
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(host.statusText, "状态：媒体工具无法放入数据文件夹，未做任何处理！");
    EXPECT_EQ(host.Cell(1, kColumnStatus), "媒体工具无法放入数据文件夹，未做任何处理！");
}

TEST_F(FrameEditRunTest, FrameFolderThatCannotBeMadeEndsTheRunOrFailsTheItem)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728", 0,
                                     {StandInClip(Path("media"), 10, 1280, 720), {}, 0}));
    SetRandomDrawSource([] { return 0.1; });
    for (const char* name : {"a", "b"})
        AddRow(QString::fromUtf8(name));
    options.scope.allRows = true;
    options.crop.on = true;
    options.crop.only = true;
    const auto blockScratchTree = [this] {
        QDir(Path("scratch/Merg")).removeRecursively();
        QFile blocker(Path("scratch/Merg")); // a file where the scratch tree should be
        return blocker.open(QIODevice::WriteOnly);
    };

    // At the run start no item can have its frames: the run ends before the first row.
    ASSERT_TRUE(blockScratchTree());
    RunFrameEdit(host, options);
    const QString cause = "临时文件夹无法清空或建立：" + Path("scratch/Merg/Images");
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(host.statusText, "状态：" + cause + "，未做任何处理！");
    EXPECT_EQ(host.Cell(1, kColumnStatus), cause + "，未做任何处理！");

    // Lost in the middle of the run: each later item fails with the cause, and the run goes on.
    ASSERT_TRUE(QFile::remove(Path("scratch/Merg")));
    host.onPump = [&](RecordingRunHost&) {
        if (QFileInfo(Path("scratch/Merg")).isDir()) {
            ASSERT_TRUE(blockScratchTree());
        }
    };
    RunFrameEdit(host, options);
    EXPECT_EQ(Calls().size(), 1);
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith("仅视频画面裁剪Ok！"));
    EXPECT_TRUE(host.Cell(2, kColumnStatus).startsWith("失败！"));
    EXPECT_TRUE(host.statusHistory.contains("状态：第2行失败：" + cause));
}

TEST_F(FrameEditRunTest, StopSkipsTheRowsAfterTheCurrentOne)
{
    Install("3145728", 300);
    for (const char* name : {"a", "b", "c"})
        AddRow(QString::fromUtf8(name));
    options.scope.allRows = true;
    options.crop.on = true;
    options.crop.only = true;
    host.onPump = [](RecordingRunHost& h) { h.stopRequested = true; };
    RunFrameEdit(host, options);

    EXPECT_EQ(Calls().size(), 1);
    EXPECT_TRUE(host.RowStatusHistory(2).isEmpty());
    EXPECT_TRUE(host.RowStatusHistory(3).isEmpty());
}

TEST_F(FrameEditRunTest, ExtractionJobsCarryTheItemsFragments)
{
    Install(QString());
    SetRandomDrawSource([] { return 0.1; });
    AddRow("a", "1280", "720", "8.5");
    options.timeCut.on = true; // 1 s off each end: 6.5 s, 162 frames (162.5 to even)
    options.crop.on = true;
    options.background.on = true;
    options.background.picture = Path("in/missing background.png");
    options.compression.crf = 16;
    FrameContext context{host, options, {}};
    ASSERT_TRUE(StartFrameRun(context));
    const std::optional<FrameItem> item = PrepareFrameItem(context, 1);
    ASSERT_TRUE(item);

    context.run.jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough);
    EXPECT_EQ(item->trim.frameCount, 162);
    // The two jobs run side by side: either may record first.
    QStringList calls = Calls();
    calls.sort();
    EXPECT_EQ(calls, (QStringList{
        Joined({"-ss", "1", "-i", Path("in/a.mp4"), "-t", "6.5", "-q:a", "0", "-vn", "-af",
                "aresample=async=1:first_pts=0", "-f", "mp3", "-y", "-b:a", "192k",
                "-ar", "44100", "-ac", "2", Path("scratch/Merg/Tmp.mp3")}),
        Joined({"-ss", "1", "-i", Path("in/a.mp4"), "-t", "6.5", "-vf", "crop=1234:694:23:13,fps=25", "-s", "1024:576", "-s",
                "1024:576", "-q:v", "0", "-an", "-f", "image2", "-y", "-r", "25",
                Path("scratch/Merg/Images/%06d.jpg")}),
    }));
    EXPECT_EQ(host.canvas.size(), QSize(1280, 720));
    EXPECT_EQ(item->foreground.offset, QPoint(128, 72));
    EXPECT_EQ(item->assembly.target, FirstWorkPath(Path("out/a.mp4")));
    EXPECT_EQ(Joined(item->assembly.directCommand),
              Joined({"-i", Path("scratch/Merg/Tmp.mp3"), "-f", "image2", "-i", Path("scratch/Merg/Images/%06d.jpg"),
                      "-preset", "fast", "-crf:v", "16", "-q:v", "0", "-q:a", "0", "-acodec", "copy", "-y", "-r", "25",
                      "-b:v", "1500k", "-pix_fmt", "yuv420p", FirstWorkPath(Path("out/a.mp4"))}));
    // A background that cannot be read leaves no picture of an earlier run behind.
    EXPECT_FALSE(QFile::exists(Path("data/Back.bmp")));
}

TEST_F(FrameEditRunTest, UnreadableWatermarkPictureIsLeftOutOfTheExtraction)
{
    Install(QString());
    AddRow("a");
    QFile broken(Path("in/mark.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QFile stale(Path("data/png.png"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an earlier run's watermark");
    stale.close();
    options.pictureWatermark.on = true;
    options.pictureWatermark.picture = Path("in/mark.png");
    FrameContext context{host, options, {}};
    ASSERT_TRUE(StartFrameRun(context));
    const std::optional<FrameItem> item = PrepareFrameItem(context, 1);
    ASSERT_TRUE(item);
    context.run.jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough);

    EXPECT_TRUE(item->watermark.overlay.isEmpty());
    for (const QString& call : Calls())
        EXPECT_FALSE(call.contains("movie=")) << call.toStdString();
    EXPECT_FALSE(QFile::exists(Path("data/png.png")));
}

} // namespace
} // namespace vantrel
