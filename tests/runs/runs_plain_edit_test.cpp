// The plain edit run against a recording host and the recording stand-in of the media tool:
// exact argument lists, status texts, progress, stop, and the files it leaves.

#include "runs/direct/filter_text.h"
#include "runs/direct/plain_edit.h"
#include "runs/drawn_text.h"
#include "runs/result_file.h"
#include "runs/speed_pass.h"
#include "services/font_family.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/recording_tool.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

// This is 3 * 1024 * 1024 bytes. The row status gives sizes in units of 1024 * 1024, so a result
// of this size shows as "3" in "Ok!3；".
constexpr const char* kThreeMegabytes = "3145728";

// The base fixture for the runs. A test installs the recording tool, adds rows with their source
// files, sets the options and calls Run, then compares the recorded calls, the host's histories
// and the files left behind. GoogleTest builds a new fixture for each test, so nothing carries
// over between tests, only between two runs inside one test.
class PlainEditRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on folders
        // that could not be made.
        ASSERT_TRUE(folders_.Ready());
        options.scope.mode = RunMode::Edit;
        options.scope.outputFolder = Path("out/");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    // The stand-in's outputs are videos of these lengths (one per call, the last one repeating)
    // at the rows' size: by default 8 s, the length of a 10 s row cut to 8 s.
    void Install(const QString& outputBytes = kThreeMegabytes, int delayMs = 0, const QList<double>& seconds = {8},
                 int width = 160, int height = 120)
    {
        // The tool takes its clips as one comma-joined string. {10, 1} gives the first call a 10 s
        // clip and the second a 1 s clip.
        QStringList clips;
        for (const double length : seconds)
            clips << StandInClip(Path("media"), length, width, height);
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), outputBytes, delayMs,
                                         {clips.join(','), {}, 0}));
    }

    // A source file in "in" with its grid row.
    void AddSource(const QString& name, const QString& extension = "mp4", const QString& duration = "10")
    {
        // The content is the six bytes of "source". Later checks for a size of 6 rely on this to
        // show that a run left its sources alone.
        QFile file(Path("in/") + name + QLatin1Char('.') + extension);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("source");
        // Rows are numbered from 1 in the order they are added, because row 0 is the header. The
        // last three values are width 160, height 120 and a length of 10 s, followed by the 800
        // that comes back as "-b:v 800k" in commands that encode.
        host.AddRow(name, extension, Path("in"), "160", "120", duration, "800");
    }

    void Run() { RunPlainEdit(host, options); }

    QList<QStringList> Calls() const { return RecordedCalls(Path("calls.jsonl")); }

    // Where a job writes the result of this final path until its verdict.
    QString Work(const QString& relative) const { return FirstWorkPath(Path(relative)); }

    // The expected command of a plain time cut with the default settings. It starts at 1 s and
    // keeps 8 s, so a 10 s row loses one second at each end. The last argument is the work path
    // and not the final name, as the result is moved only after its verdict.
    QStringList CopyCut(const QString& name, const QString& length = "8") const
    {
        return {"-ss", "1", "-i", Path("in/") + name + ".mp4", "-t", length, "-y", "-q:v", "0",
                "-q:a", "0", "-c", "copy", Work("out/" + name + ".mp4")};
    }

    // This must stay declared before host. Members are initialised in declaration order, and the
    // initialiser of host calls Path, which reads folders_.
    test::RunFolders folders_;
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    RunSettings options;
};

TEST_F(PlainEditRunTest, BatchOfThreeCutsEveryRowAndReportsEach)
{
    Install(kThreeMegabytes, 150); // long enough for the waits to show their progress
    // A space, a non-Latin letter and both kinds of quotes must reach the tool unchanged as part
    // of one argument each.
    for (const char* name : {"one", "two 二", "it's \"three\""})
        AddSource(QString::fromUtf8(name));
    options.scope.allRows = true;
    options.timeCut.on = true;
    // The tests keep editCount equal to the number of edit options switched on. The speed option
    // is not counted in it.
    options.scope.editCount = 1;
    Run();

    EXPECT_EQ(Calls(), (QList<QStringList>{CopyCut("one"), CopyCut("two 二"), CopyCut("it's \"three\"")}));
    for (int row = 1; row <= 3; ++row) {
        // Only the start of the text is compared; what follows the semicolon is left open.
        EXPECT_TRUE(host.Cell(row, kColumnStatus).startsWith(QStringLiteral("Ok!3；"))) << row;
        EXPECT_TRUE(host.RowStatusHistory(row).first().startsWith(QStringLiteral("视频编辑中..."))) << row;
    }
    // Each finished row adds a third, and the closing 0 resets the bar once the run is over. The
    // floats are compared exactly, so the expected values are written as the same kind of
    // division.
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 200.0F / 3, 100, 0}));
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！"));
    // The anchors demand the whole text, so the waiting line of the third of three rows must have
    // been shown at least once.
    EXPECT_FALSE(host.statusHistory.filter(QRegularExpression(QStringLiteral("^状态：视频编辑中...0Mb之3/3$"))).isEmpty());
    EXPECT_EQ(host.selectedRows, (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(QFileInfo(Path("data/DuzEdeda")).isExecutable());
    EXPECT_TRUE(QFileInfo(Path("scratch/Merg/Images")).isDir());
    for (const QString& source : host.sourcePaths)
        EXPECT_EQ(QFileInfo(source).size(), 6) << source.toStdString();
}

TEST_F(PlainEditRunTest, RowsWithoutTheirScratchFolderFailWithTheCause)
{
    Install();
    // A plain file named Merg makes it impossible to create the folder Merg/Images below it.
    // Opening it for writing is enough to create it.
    QFile blocker(Path("scratch/Merg")); // a file where the scratch tree should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const char* name : {"one", "two"})
        AddSource(QString::fromUtf8(name));
    options.scope.allRows = true;
    options.timeCut.on = true;
    options.scope.editCount = 1;
    Run();

    // The folder is checked before the tool starts, so a row that fails here costs no call and
    // reports a size of 0.
    EXPECT_TRUE(Calls().isEmpty());
    for (int row = 1; row <= 2; ++row)
        EXPECT_TRUE(host.Cell(row, kColumnStatus).startsWith(QStringLiteral("失败!0；"))) << row;
    // The status bar has room for one cause: that of the last failed row, here row 2, followed by
    // the total of two failures.
    EXPECT_EQ(host.statusText, "状态：处理完毕！第2行失败：临时文件夹无法清空或建立：" + Path("scratch/Merg/Images")
                                   + "（共2项失败）");
}

TEST_F(PlainEditRunTest, WithoutBatchOnlyTheCurrentRowRuns)
{
    Install();
    for (const char* name : {"one", "two", "three"})
        AddSource(QString::fromUtf8(name));
    // With allRows left off, the current row alone decides what runs. The run then counts one row,
    // so its progress goes straight to 100 and back to 0.
    host.currentRow = 2;
    options.timeCut.on = true;
    options.scope.editCount = 1;
    Run();
    EXPECT_EQ(Calls(), QList<QStringList>{CopyCut("two")});
    EXPECT_EQ(host.progressHistory, (QList<float>{100, 0}));
}

TEST_F(PlainEditRunTest, SmallResultFailsAndIsDeleted)
{
    // Sizes and lengths are both handed out by call: the first row gets 3145728 bytes and 10 s,
    // the second 50000 bytes and 1 s. A rotation does not shorten the video, so the good clip
    // keeps the row's full 10 s.
    Install("3145728,50000", 0, {10, 1}); // the small result is another, shorter clip
    AddSource("good");
    AddSource("bad");
    options.scope.allRows = true;
    options.rotation.on = true;
    options.rotation.choice = 5;
    options.scope.editCount = 1;
    Run();
    ASSERT_EQ(Calls().size(), 2);
    // Choice 5 shows up as "vflip". A filter needs the picture encoded again, so only the sound is
    // copied and the row's bitrate is passed on.
    EXPECT_EQ(Calls()[1], (QStringList{"-i", Path("in/bad.mp4"), "-y", "-q:v", "0", "-q:a", "0", "-acodec", "copy",
                                       "-b:v", "800k", "-vf", "vflip,fps=source_fps", "-pix_fmt", "yuv420p", Work("out/bad.mp4")}));
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
    // 50000 / 1048576 is 0.0477, shown rounded to three decimals.
    EXPECT_TRUE(host.Cell(2, kColumnStatus).startsWith(QStringLiteral("失败!0.048；")));
    EXPECT_TRUE(QFile::exists(Path("out/good.mp4")));
    EXPECT_FALSE(QFile::exists(Path("out/bad.mp4")));
}

TEST_F(PlainEditRunTest, NegativeCutSkipsTheRowAndItsProgress)
{
    Install();
    AddSource("long");
    // Taking one second off each end of 1.5 s would leave -0.5 s, so the row is skipped before any
    // command is built.
    AddSource("short", "mp4", "1.5");
    // The row order matters here: directly after "long" this row would take over 10 s and be cut
    // instead of skipped.
    AddSource("unreadable", "mp4", "n/a"); // keeps the previous row's duration
    options.scope.allRows = true;
    options.timeCut.on = true;
    options.scope.editCount = 1;
    Run();
    EXPECT_EQ(host.Cell(2, kColumnStatus), QStringLiteral("裁剪参数异常，忽略处理！"));
    // One entry means the row went straight to the skip text and never showed that it was being
    // edited.
    EXPECT_EQ(host.RowStatusHistory(2).size(), 1);
    EXPECT_EQ(host.Cell(3, kColumnStatus), QStringLiteral("裁剪参数异常，忽略处理！"));
    EXPECT_EQ(Calls(), QList<QStringList>{CopyCut("long")});
    // Skipped rows add no step: the bar gets the third of the one row that ran and is then reset.
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 0}));
}

TEST_F(PlainEditRunTest, StopDuringTheSecondRowFinishesThatRowOnly)
{
    Install(kThreeMegabytes, 300);
    for (const char* name : {"one", "two", "three"})
        AddSource(QString::fromUtf8(name));
    options.scope.allRows = true;
    options.timeCut.on = true;
    options.scope.editCount = 1;
    // The hook runs while the run waits for its tool. It watches the call log, so the stop request
    // comes once the second row's job has been recorded. The 300 ms delay keeps that job going
    // long enough for this to happen.
    host.onPump = [this](RecordingRunHost& h) {
        if (Calls().size() == 2)
            h.stopRequested = true;
    };
    Run();
    EXPECT_EQ(Calls(), (QList<QStringList>{CopyCut("one"), CopyCut("two")}));
    EXPECT_TRUE(host.Cell(2, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
    EXPECT_TRUE(host.Cell(3, kColumnStatus).isEmpty());
    // The second row is finished and marked Ok, but its progress step of 200 / 3 is not reported
    // after the stop. The third row's status stays empty.
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 0}));
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！"));
}

TEST_F(PlainEditRunTest, SpeedPassReplacesTheOutput)
{
    // The speed job writes the picture at its rate changed by the same factor: twice as fast, 50 fps.
    const QString clips = StandInClip(Path("media"), 8, 160, 120) + QLatin1Char(',')
                          + StandInClip(Path("media"), 4, 160, 120, QStringLiteral("50"));
    // The tool is installed directly here because Install has no parameter for the frame rate of a
    // clip. Without that, the second clip could not have the 50 fps expected of the sped-up
    // result.
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), kThreeMegabytes, 150, {clips, {}, 0}));
    AddSource("clip");
    options.timeCut.on = true;
    options.scope.editCount = 1;
    options.speed = true;
    options.derived.speedFilterArgs = {"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]", "-map", "[v]",
                               "-map", "[a]"};
    QFile users(Path("out/Tmp.mp4")); // a file of the work file's name: it is never written
    ASSERT_TRUE(users.open(QIODevice::WriteOnly));
    users.write("mine");
    users.close();
    Run();
    // The first call is the cut, the second the speed pass. The second reads the first one's work
    // file and writes to the next free work name, so it never reads and writes the same file. The
    // "[0:a]" part and its "-map [a]" are dropped from the given arguments.
    ASSERT_EQ(Calls().size(), 2);
    // The stand-in's output has no sound track, so only the picture changes its speed.
    EXPECT_EQ(Calls()[1], QStringList({"-i", Work("out/clip.mp4"), "-y", "-filter_complex",
                                       "[0:v]setpts=0.5*PTS,fps=source_fps/0.5[v]", "-map", "[v]", "-q:v", "0", "-q:a",
                                       "0", "-pix_fmt", "yuv420p", Path("out/.clip.work(1).mp4")}));
    EXPECT_FALSE(host.RowStatusHistory(1).filter(QStringLiteral("视频变速中...")).isEmpty());
    // After a speed pass the status carries the unit, "3Mb", where a run without one shows a bare
    // "3".
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3Mb；")));
    // Four bytes are the "mine" written above, so the user's file has survived.
    EXPECT_EQ(QFileInfo(Path("out/Tmp.mp4")).size(), 4);
    EXPECT_FALSE(QFile::exists(Path("out/Tmp(1).mp4")));
    EXPECT_EQ(QFileInfo(Path("out/clip.mp4")).size(), 3145728);
}

// A speed job that writes nothing, or a file that did not change its length: the row failed,
// a result at the old speed is not kept under the final name, and the status bar says why.
TEST_F(PlainEditRunTest, FailedSpeedPassFailsTheRowAndKeepsNoResult)
{
    // In the first case the second call writes nothing. In the second case it writes a clip that
    // is still 8 s long, although setpts=0.5*PTS should have left 4 s.
    const struct { const char* name; QString sizes; QList<double> seconds; QString cause; } cases[] = {
        {"no work file", "3145728,0", {8}, QStringLiteral("：结果不是可播放的视频")},
        {"old length", "3145728,1000000", {8, 8}, QStringLiteral("：结果时长异常（8秒）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the call log and the status history are emptied first.
        // Otherwise a message from the first case could satisfy the check of the second.
        QFile::remove(Path("calls.jsonl"));
        host.statusHistory.clear();
        Install(c.sizes, 0, c.seconds);
        // The header counts as a grid row, so a count below 2 means that no source has been added
        // yet. Later cases reuse the row.
        if (host.GridRows() < 2)
            AddSource("clip");
        options.timeCut.on = true;
        options.scope.editCount = 1;
        options.speed = true;
        options.derived.speedFilterArgs = {"-filter:v", "setpts=0.5*PTS"};
        Run();
        // Work files have names with a leading dot, such as ".clip.work(1).mp4". Hidden files are
        // therefore listed too, or a leftover would go unnoticed.
        EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("失败!3；"))) << host.Cell(1, kColumnStatus).toStdString();
        EXPECT_TRUE(host.statusHistory.contains(QStringLiteral("状态：第1行失败：") + kSpeedPassFailedCause + c.cause))
            << host.statusHistory.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(PlainEditRunTest, OutputFolderOfTheSourcesNeverTouchesThem)
{
    Install("50000");
    AddSource("a");
    // Both rows have the base name "a" and both results are mp4 files, so they compete for the
    // same output name. "a.mp4" is taken by a source, which gives the first row "a(1).mp4"; the
    // second row finds that taken as well and gets "a(2).mp4".
    AddSource("a", "avi");
    options.scope.allRows = true;
    options.timeCut.on = true;
    options.scope.editCount = 1;
    options.scope.outputFolder = Path("in/");
    Run();
    ASSERT_EQ(Calls().size(), 2);
    EXPECT_EQ(Calls()[0].last(), Work("in/a(1).mp4"));
    // The second row must not share the first row's result.
    EXPECT_EQ(Calls()[1].last(), Work("in/a(2).mp4"));
    EXPECT_EQ(QFileInfo(Path("in/a.mp4")).size(), 6); // the sources are untouched beside their results
    EXPECT_EQ(QFileInfo(Path("in/a.avi")).size(), 6);
    EXPECT_TRUE(QFile::exists(Path("in/a(1).mp4")));
    EXPECT_TRUE(QFile::exists(Path("in/a(2).mp4")));
}

TEST_F(PlainEditRunTest, EmptyGridRunsNothing)
{
    Install();
    // Row 0 is the header, which means that no row is current. The run must not treat it as a
    // video: its caption stays in place, and the run still ends with the normal closing text.
    host.currentRow = 0;
    Run();
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(host.Cell(0, kColumnStatus), QStringLiteral("状态"));
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！"));
}

// The background and watermark passes: a picture in "in", a 1280x720 row of 10 seconds.
class PlainPassesRunTest : public PlainEditRunTest {
protected:
    // The base SetUp comes first because it checks the folders and fills in the mode and the
    // output folder. Tests of this class run all rows unless they replace the options.
    void SetUp() override
    {
        PlainEditRunTest::SetUp();
        options.scope.allRows = true;
        host.measuringLabel->setText(QStringLiteral("水印 mark"));
    }

    // The stand-in's results have the rows' size and length (a time cut leaves 8 s).
    void Install(const QString& outputBytes = kThreeMegabytes, double seconds = 10)
    {
        // This Install hides the one of the base class, so it has to be named in full here; an
        // unqualified call would call itself.
        PlainEditRunTest::Install(outputBytes, 0, {seconds}, 1280, 720);
    }

    QString Picture(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        const QString path = Path("in/") + name;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    void AddWideSource(const QString& name, const QString& extension = "mp4")
    {
        QFile file(Path("in/") + name + QLatin1Char('.') + extension);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("source");
        host.AddRow(name, extension, Path("in"), "1280", "720", "10", "800");
    }

    // The parameter is a plain function pointer, so only lambdas without captures can be passed.
    // Switching an option on and counting it happen together here, which keeps editCount in step.
    void Tick(void (*box)(RunSettings&))
    {
        box(options);
        ++options.scope.editCount;
    }

    QString Scratch(const QString& name) const { return Path("scratch/Merg/") + name; }

    static QStringList Inputs(const QStringList& call)
    {
        QStringList inputs;
        // The bound i + 1 keeps the lookup of the following argument inside the list, even if a
        // call ended in "-i".
        for (qsizetype i = 0; i + 1 < call.size(); ++i)
            if (call[i] == QStringLiteral("-i"))
                inputs << call[i + 1];
        return inputs;
    }
};

TEST_F(PlainPassesRunTest, BackgroundAloneScalesLoopsTrimsAndOverlays)
{
    Install();
    AddWideSource("clip");
    options.background.picture = Picture("back.png", 64, 48);
    Tick([](RunSettings& s) { s.background.on = true; });
    Run();

    const QList<QStringList> calls = Calls();
    // Three jobs start together, then the background clip is joined, trimmed and finally laid
    // under the video, one after the other.
    ASSERT_EQ(calls.size(), 6);
    // The main command and the two background jobs run side by side, in any order.
    const QStringList main = {"-i", Path("in/clip.mp4"), "-y", "-q:v", "0", "-q:a", "0", "-s", "1024:576",
                              "-pix_fmt", "yuv420p", "-vf", "fps=source_fps", Scratch("NewSize.mp4")};
    const QStringList audio = {"-i", Path("in/clip.mp4"), "-y", "-q:a", "0", "-vn", "-af",
                                 "aresample=async=1:first_pts=0", "-f", "mp3", "-b:a", "192k",
                               "-ac", "2", "-ar", "44100", Scratch("Tmp.mp3")};
    const QStringList still = {"-f", "image2", "-i", Scratch("Images/%06d.jpg"), "-y", "-q:v", "0", "-b:v",
                               "800k", "-r", "25", "-vcodec", "mpeg4", Scratch("Back.mp4")};
    // Finding three different commands among the first three calls proves that each ran once,
    // without fixing their order.
    EXPECT_TRUE(calls.mid(0, 3).contains(main) && calls.mid(0, 3).contains(audio) && calls.mid(0, 3).contains(still));
    EXPECT_EQ(calls[3], QStringList({"-f", "concat", "-safe", "0", "-i", Scratch("List.txt"), "-y", "-q:v", "0",
                                     "-c", "copy", Scratch("M.mp4")}));
    // The trimmed clip replaces Back.mp4, the very file the list names twice. It can only run
    // after the join, and it reads M.mp4 so that it does not overwrite its own input.
    EXPECT_EQ(calls[4], QStringList({"-ss", "0", "-t", "10", "-i", Scratch("M.mp4"), "-y", "-q:v", "0", "-c",
                                     "copy", Scratch("Back.mp4")}));
    // The filter counts inputs from 0: the sound, the background, then the scaled video. 1024x576
    // is 80 percent of 1280x720, and the offsets centre it: (1280 - 1024) / 2 = 128 and (720 -
    // 576) / 2 = 72. No recorded call writes For.mp4, so the run itself has to provide it after
    // the first three jobs.
    EXPECT_EQ(calls[5], QStringList({"-i", Scratch("Tmp.mp3"), "-i", Scratch("Back.mp4"), "-i", Scratch("For.mp4"),
                                     "-filter_complex", "[2:v]scale=1024:576[fg];[1:v][fg]overlay=x=128:y=72,fps=source_fps", "-y",
                                     "-q:v", "0", "-q:a", "0", "-acodec", "copy", "-b:v", "800k", "-pix_fmt", "yuv420p",
                                     Work("out/clip.mp4")}));
    QFile list(Scratch("List.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QString line = QStringLiteral("file '") + Scratch("Back.mp4") + QStringLiteral("'\r\n");
    // The clip is listed twice because it lasts only 5 s: 125 pictures at 25 per second. Two
    // rounds cover the 10 s of the row.
    EXPECT_EQ(QString::fromUtf8(list.readAll()), line + line);
    EXPECT_EQ(QImage(Path("data/Back.jpg")).size(), QSize(1280, 720));
    EXPECT_EQ(QDir(Scratch("Images")).entryList(QDir::Files).size(), 125);
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
}

TEST_F(PlainPassesRunTest, PictureWatermarkAloneIsScaledAndCopiedOverTheOutput)
{
    Install();
    AddWideSource("clip");
    options.pictureWatermark.picture = Picture("wm.PNG", 200, 200);
    options.pictureWatermark.zoom = true;
    options.derived.overlayPosition = QStringLiteral("10:10");
    Tick([](RunSettings& s) { s.pictureWatermark.on = true; });
    Run();

    // The watermark pass cannot write the file it reads, so it writes here and the result is then
    // copied over the output.
    const QString work = Path("data/Tmp.mp4");
    // The filter names png.png without a folder, so the tool looks for it in its working folder.
    // The overlay position is inserted as given.
    EXPECT_EQ(Calls(), (QList<QStringList>{
                           {"-i", Path("in/clip.mp4"), "-y", "-q:v", "0", "-q:a", "0", "-c", "copy", Work("out/clip.mp4")},
                           {"-i", Work("out/clip.mp4"), "-y", "-q:v", "0", "-q:a", "0", "-acodec", "copy", "-vf",
                            "movie=png.png[watermark];[in][watermark] overlay=10:10,fps=source_fps", "-b:v", "800k", "-pix_fmt",
                            "yuv420p", work},
                       }));
    // A tenth of the video's width; the upper-case extension still gives the file the filter reads.
    EXPECT_EQ(QImage(Path("data/png.png")).size(), QSize(128, 128));
    EXPECT_EQ(QFileInfo(Path("out/clip.mp4")).size(), 3145728);
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
}

TEST_F(PlainPassesRunTest, TextWatermarkDrawsOntoTheMainResultOrCutsTheSourceItself)
{
    Install();
    AddWideSource("clip");
    // The quote and the percent sign both have a meaning in drawtext filters and must be escaped
    // to be drawn as text.
    options.textWatermark.text = QStringLiteral("it's 50%");
    options.textWatermark.placement = 4;
    options.textWatermark.colourName = QStringLiteral("red");
    Tick([](RunSettings& s) { s.textWatermark.on = true; });
    Run();

    // Measured as the filter draws it: with the font file it is given, in pixels.
    const QString font = ResolveFontFile(options.textWatermark.fontFile, options.textWatermark.fontFamily, options.textWatermark.text);
    ASSERT_TRUE(QFileInfo(font).isFile());
    // Font and text size depend on the machine, so the expected values are worked out with the
    // same helpers instead of being fixed numbers. Placement 4 is centred at the bottom edge: half
    // the spare width for x, and the height less the text's height for y.
    const FittedDrawnText fitted = FitDrawnText(font, options.textWatermark.text, 1280, 720, 10);
    const QString drawtext = QStringLiteral("scale=trunc(iw*sar/2)*2:ih,setsar=1,drawtext=fontfile=") + FilterGraphValue(font) + QStringLiteral(":text=")
                             + DrawtextText(options.textWatermark.text) + QStringLiteral(":x=")
                             + QString::number((1280 - fitted.size.width) / 2.0) + QStringLiteral(":y=")
                             + QString::number(720 - fitted.size.height) + QStringLiteral(":fontsize=")
                             + QString::number(fitted.fontSize) + QStringLiteral(":fontcolor=red:shadowy=0,fps=source_fps");
    const QStringList drawing = {"-acodec", "copy", "-vcodec", "libx264", "-x264opts", "keyint=150:min-keyint=15",
                                 "-vf", drawtext, "-q:v", "0", "-q:a", "0", "-b:v", "800k", "-pix_fmt", "yuv420p",
                                 Work("out/clip.mp4")};
    // With the text as the only option, the main job is a plain copy into the scratch folder, and
    // the text pass alone writes to the output's work path.
    EXPECT_EQ(Calls(), (QList<QStringList>{
                           {"-i", Path("in/clip.mp4"), "-y", "-q:v", "0", "-q:a", "0", "-c", "copy", Scratch("Tmp.mp4")},
                           QStringList{"-y", "-i", Scratch("Zimu.mp4")} + drawing,
                       }));

    // With the precise cut as the other option the text pass is the row's only job.
    options.timeCut.on = true;
    options.timeCut.precise = true;
    ++options.scope.editCount;
    // The log grows with each call, so it is removed to leave only those of the second run.
    ASSERT_TRUE(QFile::remove(Path("calls.jsonl")));
    Run();
    const QStringList cutFromSource = QStringList{"-y", "-ss", "1", "-i", Path("in/clip.mp4"), "-t", "8"} + drawing;
    EXPECT_EQ(Calls(), QList<QStringList>{cutFromSource});
    // The progress history still holds the first run, so only its last two entries belong to this
    // one.
    EXPECT_EQ(host.progressHistory.mid(host.progressHistory.size() - 2), (QList<float>{100, 0}));
}

// Whatever options a row has, no pass writes what it reads, the text pass draws onto the
// result so far, and the result ends at the output path (written there or copied over it).
TEST_F(PlainPassesRunTest, EveryCombinationCarriesTheResultToTheOutput)
{
    using Box = void (*)(RunSettings&);
    const Box background = [](RunSettings& s) { s.background.on = true; };
    const Box picture = [](RunSettings& s) { s.pictureWatermark.on = true; };
    const Box text = [](RunSettings& s) { s.textWatermark.on = true; };
    const Box cut = [](RunSettings& s) { s.timeCut.on = true; };
    const Box flip = [](RunSettings& s) { s.rotation.on = true; };
    const Box compression = [](RunSettings& s) { s.compression.crf = 16; };
    const struct {
        const char* name;
        std::vector<Box> boxes;
        // The expected number of tool calls. A background takes six, as in the test for it alone,
        // and each watermark adds one, which makes eight with both. Without a background there is
        // one main job plus one per watermark. Cut, flip and compression are done within those
        // jobs and add none.
        int jobs;
    } cases[] = {
        {"background and cut", {background, cut}, 6},
        {"background and picture", {background, picture}, 7},
        {"background and text", {background, text}, 7},
        {"picture and text", {picture, text}, 3},
        {"picture and cut", {picture, cut}, 2},
        {"text and flip", {text, flip}, 2},
        {"text and cut", {text, cut}, 2},
        {"background, picture and text", {background, picture, text}, 8},
        {"all five with compression",
         {background, picture, text, cut,
          compression},
         8},
    };
    Install();
    AddWideSource("clip");
    const QString back = Picture("back.png", 64, 48);
    const QString mark = Picture("wm.png", 40, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh options keep one case from leaking into the next. This also drops what SetUp had
        // set, so the output folder is given again.
        options = RunSettings();
        options.scope.outputFolder = Path("out/");
        options.background.picture = back;
        options.pictureWatermark.picture = mark;
        for (Box box : c.boxes)
            Tick(box);
        // The clip must have the length the options lead to, 8 s with a cut and 10 s without, as a
        // result of the wrong length can be rejected.
        Install(kThreeMegabytes, options.timeCut.on ? 8 : 10);
        QFile::remove(Path("calls.jsonl"));
        // Without this, the result of the previous case could pass for that of a case that wrote
        // nothing.
        QFile::remove(Path("out/clip.mp4"));
        Run();
        const QList<QStringList> calls = Calls();
        ASSERT_EQ(calls.size(), c.jobs);
        // The last argument of a call is its output, so it must not be among the call's own
        // inputs.
        for (const QStringList& call : calls)
            EXPECT_FALSE(Inputs(call).contains(call.last())) << call.join(' ').toStdString();
        EXPECT_EQ(QFileInfo(Path("out/clip.mp4")).size(), 3145728);
        EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
        // The exception applies to "text and cut" only; "background and cut" and "picture and cut"
        // have no text pass. In the other cases with text, that pass comes last and reads
        // Zimu.mp4, not the source.
        if (options.textWatermark.on && !(c.boxes.size() == 2 && options.timeCut.on)) {
            EXPECT_EQ(Inputs(calls.last()), QStringList{Scratch("Zimu.mp4")});
        }
    }
}

TEST_F(PlainPassesRunTest, APassThatLeavesNoResultFailsTheRowAndTheNextRowRuns)
{
    // The sizes go by call: the first row's main job writes 3 MB and its watermark pass nothing.
    // The last size repeats, so both calls of the second row succeed.
    Install("3145728,0,3145728");
    AddWideSource("first");
    AddWideSource("second");
    options.pictureWatermark.picture = Picture("wm.png", 40, 40);
    Tick([](RunSettings& s) { s.pictureWatermark.on = true; });
    Run();
    // Two calls per row: the failure in the first row does not stop the second from running both
    // of its jobs.
    ASSERT_EQ(Calls().size(), 4);
    // The first row's main result lacks the watermark: it must not be passed off as done.
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("失败!0；")));
    EXPECT_FALSE(QFile::exists(Path("out/first.mp4")));
    EXPECT_TRUE(host.Cell(2, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
    EXPECT_EQ(QFileInfo(Path("in/first.mp4")).size(), 6);
}

} // namespace
} // namespace vantrel
