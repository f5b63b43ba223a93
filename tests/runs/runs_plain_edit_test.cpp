// The plain edit run against a recording host and the recording stand-in of the media tool:
// exact argument lists, status texts, progress, stop, and the files it leaves.

#include "runs/direct/plain_edit.h"
#include "support/recording_run_host.h"
#include "support/recording_tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr const char* kThreeMegabytes = "3145728";

class PlainEditRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"program", "data", "scratch", "in", "out"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromUtf8(folder)));
        options.OptEdit = true;
        options.LOutDir = Path("out/");
    }

    QString Path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    void Install(const QString& outputBytes = kThreeMegabytes, int delayMs = 0)
    {
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), outputBytes, delayMs));
    }

    // A source file in "in" with its grid row.
    void AddSource(const QString& name, const QString& extension = "mp4", const QString& duration = "10")
    {
        QFile file(Path("in/") + name + QLatin1Char('.') + extension);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("source");
        host.AddRow(name, extension, Path("in"), "160", "120", duration, "800");
    }

    void Run() { RunPlainEdit(host, options); }

    QList<QStringList> Calls() const { return RecordedCalls(Path("calls.jsonl")); }

    QStringList CopyCut(const QString& name, const QString& length = "8") const
    {
        return {"-ss", "1", "-t", length, "-i", Path("in/") + name + ".mp4", "-y", "-q:v", "0",
                "-q:a", "0", "-c", "copy", Path("out/") + name + ".mp4"};
    }

    QTemporaryDir dir_;
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    EditOptions options;
};

TEST_F(PlainEditRunTest, BatchOfThreeCutsEveryRowAndReportsEach)
{
    Install(kThreeMegabytes, 150); // long enough for the waits to show their progress
    for (const char* name : {"one", "two 二", "it's \"three\""})
        AddSource(QString::fromUtf8(name));
    options.ChBat = kTicked;
    options.ChCutTime = kTicked;
    options.EditOptionCount = 1;
    Run();

    EXPECT_EQ(Calls(), (QList<QStringList>{CopyCut("one"), CopyCut("two 二"), CopyCut("it's \"three\"")}));
    for (int row = 1; row <= 3; ++row) {
        EXPECT_TRUE(host.Cell(row, kColumnStatus).startsWith(QStringLiteral("Ok!3；"))) << row;
        EXPECT_TRUE(host.RowStatusHistory(row).first().startsWith(QStringLiteral("视频编辑中..."))) << row;
    }
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 200.0F / 3, 100, 0}));
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！"));
    EXPECT_FALSE(host.statusHistory.filter(QRegularExpression(QStringLiteral("^状态：视频编辑中...0Mb之3/3$"))).isEmpty());
    EXPECT_EQ(host.selectedRows, (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(QFileInfo(Path("data/DuzEdeda")).isExecutable());
    EXPECT_TRUE(QFileInfo(Path("scratch/Merg/Images")).isDir());
    for (const QString& source : host.sourcePaths)
        EXPECT_EQ(QFileInfo(source).size(), 6) << source.toStdString();
}

TEST_F(PlainEditRunTest, WithoutBatchOnlyTheCurrentRowRuns)
{
    Install();
    for (const char* name : {"one", "two", "three"})
        AddSource(QString::fromUtf8(name));
    host.currentRow = 2;
    options.ChCutTime = kTicked;
    options.EditOptionCount = 1;
    Run();
    EXPECT_EQ(Calls(), QList<QStringList>{CopyCut("two")});
    EXPECT_EQ(host.progressHistory, (QList<float>{100, 0}));
}

TEST_F(PlainEditRunTest, SmallResultFailsAndIsDeleted)
{
    Install("3145728,50000");
    AddSource("good");
    AddSource("bad");
    options.ChBat = kTicked;
    options.ChRotate = kTicked;
    options.CmbRotate = 5;
    options.EditOptionCount = 1;
    Run();
    ASSERT_EQ(Calls().size(), 2);
    EXPECT_EQ(Calls()[1], (QStringList{"-i", Path("in/bad.mp4"), "-y", "-q:v", "0", "-q:a", "0", "-acodec", "copy",
                                       "-b:v", "800k", "-vf", "vflip", Path("out/bad.mp4")}));
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
    EXPECT_TRUE(host.Cell(2, kColumnStatus).startsWith(QStringLiteral("失败!0.048；")));
    EXPECT_TRUE(QFile::exists(Path("out/good.mp4")));
    EXPECT_FALSE(QFile::exists(Path("out/bad.mp4")));
}

TEST_F(PlainEditRunTest, NegativeCutSkipsTheRowAndItsProgress)
{
    Install();
    AddSource("long");
    AddSource("short", "mp4", "1.5");
    AddSource("unreadable", "mp4", "n/a"); // keeps the previous row's duration
    options.ChBat = kTicked;
    options.ChCutTime = kTicked;
    options.EditOptionCount = 1;
    Run();
    EXPECT_EQ(host.Cell(2, kColumnStatus), QStringLiteral("裁剪参数异常，忽略处理！"));
    EXPECT_EQ(host.RowStatusHistory(2).size(), 1);
    EXPECT_EQ(host.Cell(3, kColumnStatus), QStringLiteral("裁剪参数异常，忽略处理！"));
    EXPECT_EQ(Calls(), QList<QStringList>{CopyCut("long")});
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 0}));
}

TEST_F(PlainEditRunTest, StopDuringTheSecondRowFinishesThatRowOnly)
{
    Install(kThreeMegabytes, 300);
    for (const char* name : {"one", "two", "three"})
        AddSource(QString::fromUtf8(name));
    options.ChBat = kTicked;
    options.ChCutTime = kTicked;
    options.EditOptionCount = 1;
    host.onPump = [this](RecordingRunHost& h) {
        if (Calls().size() == 2)
            h.stopRequested = true;
    };
    Run();
    EXPECT_EQ(Calls(), (QList<QStringList>{CopyCut("one"), CopyCut("two")}));
    EXPECT_TRUE(host.Cell(2, kColumnStatus).startsWith(QStringLiteral("Ok!3；")));
    EXPECT_TRUE(host.Cell(3, kColumnStatus).isEmpty());
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 0}));
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！"));
}

TEST_F(PlainEditRunTest, SpeedPassReplacesTheOutput)
{
    Install(kThreeMegabytes, 150);
    AddSource("clip");
    options.ChCutTime = kTicked;
    options.EditOptionCount = 1;
    options.ChSpeed = kTicked;
    options.SpeedFilterArgs = {"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]", "-map", "[v]",
                               "-map", "[a]"};
    QFile stale(Path("out/Tmp.mp4")); // left by an earlier run: must not pass for this result
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Run();
    ASSERT_EQ(Calls().size(), 2);
    // The stand-in's output has no sound track, so only the picture changes its speed.
    EXPECT_EQ(Calls()[1], QStringList({"-i", Path("out/clip.mp4"), "-y", "-filter_complex",
                                       "[0:v]setpts=0.5*PTS[v]", "-map", "[v]", "-q:v", "0", "-q:a",
                                       "0", Path("out/Tmp.mp4")}));
    EXPECT_FALSE(host.RowStatusHistory(1).filter(QStringLiteral("视频变速中...")).isEmpty());
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3Mb；")));
    EXPECT_FALSE(QFile::exists(Path("out/Tmp.mp4")));
    EXPECT_EQ(QFileInfo(Path("out/clip.mp4")).size(), 3145728);
}

TEST_F(PlainEditRunTest, FailedSpeedPassFailsTheRow)
{
    Install("3145728,0");
    AddSource("clip");
    options.ChCutTime = kTicked;
    options.EditOptionCount = 1;
    options.ChSpeed = kTicked;
    options.SpeedFilterArgs = {"-filter:v", "setpts=0.5*PTS"};
    Run();
    // The file at its old speed is not what the row asked for.
    EXPECT_FALSE(QFile::exists(Path("out/clip.mp4")));
    EXPECT_FALSE(QFile::exists(Path("out/Tmp.mp4")));
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("失败!0；")));
}

TEST_F(PlainEditRunTest, OutputFolderOfTheSourcesNeverTouchesThem)
{
    Install("50000");
    AddSource("a");
    AddSource("a", "avi");
    options.ChBat = kTicked;
    options.ChCutTime = kTicked;
    options.EditOptionCount = 1;
    options.LOutDir = Path("in/");
    Run();
    ASSERT_EQ(Calls().size(), 2);
    EXPECT_EQ(Calls()[0].last(), Path("in/a(1).mp4"));
    // The second row must not share the first row's result.
    EXPECT_EQ(Calls()[1].last(), Path("in/a(2).mp4"));
    EXPECT_EQ(QFileInfo(Path("in/a.mp4")).size(), 6); // failed verdicts deleted only their results
    EXPECT_EQ(QFileInfo(Path("in/a.avi")).size(), 6);
    EXPECT_FALSE(QFile::exists(Path("in/a(1).mp4")));
    EXPECT_FALSE(QFile::exists(Path("in/a(2).mp4")));
}

TEST_F(PlainEditRunTest, EmptyGridRunsNothing)
{
    Install();
    host.currentRow = 0;
    Run();
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(host.Cell(0, kColumnStatus), QStringLiteral("状态"));
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！"));
}

} // namespace
} // namespace vantrel
