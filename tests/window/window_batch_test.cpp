// The batch driver on the main window: the dispatch and the elapsed-time caption as tables, the
// start tests, a stop in the middle of a batch, and rows that cannot be processed.

#include "support/scripted_dialogs.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_opener.h"
#include "support/recording_tool.h"
#include "support/short_pauses.h"
#include "window/batch_dispatch.h"
#include "window/batch_driver.h"
#include "window/form1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The batches sit through the runs' fixed pauses in short form.
const test::ShortPauses shortPauses;

TEST(BatchDispatch, ChoosesOneRun)
{
    struct Case {
        const char* name;
        RunSettings settings;
        RunKind kind;
    };
    RunSettings cut;
    cut.scope.editCount = 1;
    cut.timeCut.on = true;
    RunSettings cutAndRotate = cut;
    cutAndRotate.scope.editCount = 2;
    cutAndRotate.rotation.on = true;
    RunSettings cutRotateTokens = cutAndRotate;
    cutRotateTokens.scope.editCount = 3;
    cutRotateTokens.pictureWatermark.on = true;
    RunSettings cutAndTokens = cut;
    cutAndTokens.scope.editCount = 2;
    cutAndTokens.pictureWatermark.on = true;
    RunSettings cutWithIntro = cut;
    cutWithIntro.intro.on = true;
    RunSettings nothingTicked = cut;
    nothingTicked.scope.editCount = 0;
    nothingTicked.timeCut.on = false;
    RunSettings subtitles = cut;
    subtitles.scope.mode = RunMode::Subtitles;
    RunSettings framedSubtitles = subtitles;
    framedSubtitles.scope.editCount = 0;
    framedSubtitles.timeCut.on = false;
    RunSettings series = cut;
    series.scope.mode = RunMode::Series;
    RunSettings merge = cut;
    merge.scope.mode = RunMode::Merge;
    const Case cases[] = {
        {"one option unticks frame mode", cut, RunKind::PlainEdit},
        {"cut with rotation unticks frame mode", cutAndRotate, RunKind::PlainEdit},
        {"three options keep frame mode", cutRotateTokens, RunKind::FrameEdit},
        {"cut with picture watermark: plain run with its pass", cutAndTokens, RunKind::PlainEdit},
        {"intro clip needs the frame run", cutWithIntro, RunKind::FrameEdit},
        {"no counted option: frame mode stays", nothingTicked, RunKind::FrameEdit},
        {"subtitle mode in frame mode", framedSubtitles, RunKind::FrameEdit},
        {"subtitles", subtitles, RunKind::PlainEdit},
        {"series", series, RunKind::RandomSeries},
        {"merge", merge, RunKind::Merge},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRun(c.settings), c.kind) << c.name;
}

TEST(BatchDriver, ElapsedCaption)
{
    EXPECT_EQ(ElapsedCaption(0), QStringLiteral("已耗时：00:00:00"));
    EXPECT_EQ(ElapsedCaption(3723), QStringLiteral("已耗时：01:02:03"));
    EXPECT_EQ(ElapsedCaption(7200), QStringLiteral("已耗时：02:00:00"));
    EXPECT_EQ(ElapsedCaption(25 * 3600 + 5), QStringLiteral("已耗时：1天01:00:05"));
    EXPECT_EQ(ElapsedCaption(12 * 3600), QStringLiteral("已耗时：12:00:00"));
}

class BatchWindowTest : public ::testing::Test {
protected:
    BatchWindowTest()
        : form(FormFolders{dir.path() + "/program/", dir.path() + "/data/", dir.path() + "/"})
    {
        QDir(dir.path()).mkpath("out");
        QDir(dir.path()).mkpath("in");
        form.ui.LOutDir->SetCaption(Path("out/"));
    }

    QString Path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    ScriptedDialogs& Dialogs() { return scripted.dialogs; }
    QString Status(int row) const { return form.ui.MSF->TextMatrix(row, 7); }

    // A grid row as the collection makes it, with the cells given; a source file that the test
    // did not make stands in as a few bytes, as the recording tool reads nothing.
    void AddRow(const QString& name, const QString& width = "320", const QString& height = "240",
                const QString& duration = "4", const QString& bitRate = "800")
    {
        QDir().mkpath(Path("in"));
        if (QFile source(Path("in/") + name + ".mp4"); !source.exists() && source.open(QIODevice::WriteOnly))
            source.write("source");
        form.ui.MSF->AddItem(QStringList{name, "mp4", Path("in"), width, height, duration, bitRate}.join('\t'));
        form.ui.List2->AddItem(Path("in/") + name + ".mp4");
        form.ui.CmdDo->setEnabled(true);
    }

    void TickCut()
    {
        form.ui.ChCutTime->SetValue(1);
        form.ui.THead->setText("1");
        form.ui.TEnd->setText("1");
    }

    QTemporaryDir dir;
    ScopedScriptedDialogs scripted;
    Form1 form;
};

TEST_F(BatchWindowTest, UpdateGateRefusesEveryStartFirst)
{
    form.ui.CmdUpdate->SetBackColor(ColorFromValue(65280));
    form.ui.OptMerger->SetValue(true);
    CmdDo_Click(form);
    ASSERT_EQ(Dialogs().messages.size(), 1);
    EXPECT_EQ(Dialogs().messages[0].text, QStringLiteral("请先更新到最新版方能使用！"));
    EXPECT_TRUE(form.ui.Frame1->isEnabled());
    EXPECT_FALSE(form.ui.Timer1->isActive());
}

TEST_F(BatchWindowTest, EmptyMergeListRefusesAndLeavesTheWindowUnlocked)
{
    form.ui.OptMerger->SetValue(true);
    CmdDo_Click(form);
    ASSERT_FALSE(Dialogs().messages.isEmpty());
    EXPECT_EQ(Dialogs().messages.last().text, QStringLiteral("请先自定义合并列表！"));
    EXPECT_EQ(Dialogs().messages.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(form.ui.Frame1->isEnabled());
    EXPECT_FALSE(form.ui.CmdStop->isVisibleTo(&form));
}

// The series is cut from the first row: with an empty grid it does not start.
TEST_F(BatchWindowTest, EmptyListRefusesTheSeriesAndLeavesTheWindowUnlocked)
{
    for (const bool serialTick : {false, true}) {
        SCOPED_TRACE(serialTick ? "series tick" : "series option");
        Dialogs().messages.clear();
        form.ui.OptGen->SetValue(!serialTick);
        form.ui.OptEdit->SetValue(serialTick);
        form.ui.ChSerial->SetValue(serialTick ? 1 : 0);
        form.ui.ChCutTime->SetValue(1);
        CmdDo_Click(form);
        ASSERT_FALSE(Dialogs().messages.isEmpty());
        EXPECT_EQ(Dialogs().messages.last().text, QStringLiteral("文件列表为空，请先添加视频文件！"));
        EXPECT_EQ(Dialogs().messages.last().icon, MessageIcon::Information);
        EXPECT_TRUE(form.ui.Frame1->isEnabled());
        EXPECT_FALSE(form.ui.Timer1->isActive());
    }
}

// The speed change and the intro are edits outside the option count: a start with one of them
// alone is not told that nothing was chosen. With nothing at all the warning comes and the run
// goes on.
TEST_F(BatchWindowTest, TheMissingEditWarningOnlyWhenNothingIsTicked)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728"));
    AddRow("one");
    const QString warning = QStringLiteral("至少选择一种编辑模式！");
    for (const bool speed : {true, false}) {
        Dialogs().messages.clear();
        form.ui.ChSpeed->SetValue(speed ? 1 : 0);
        Dialogs().messageAnswers.clear();
        if (!speed)
            Dialogs().messageAnswers << MessageAnswer::Ok; // the warning
        Dialogs().messageAnswers << MessageAnswer::No;     // open the folder: No
        CmdDo_Click(form);
        QStringList texts;
        for (const auto& message : Dialogs().messages)
            texts << message.text;
        EXPECT_EQ(texts.contains(warning), !speed) << texts.join('|').toStdString();
        EXPECT_EQ(texts.last(), QStringLiteral("处理完毕！\r\n要打开输出文件夹吗？")) << speed;
    }
}

TEST_F(BatchWindowTest, StopDuringTheSecondOfThreeRows)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728", 400,
                                     {StandInClip(Path("media"), 2, 320, 240), {}, 0})); // the rows' 4 s cut to 2 s
    for (const char* name : {"one", "two", "three"})
        AddRow(QString::fromUtf8(name));
    // What an earlier run left in every row.
    for (int row = 1; row <= 3; ++row)
        form.ui.MSF->SetTextMatrix(row, 7, QStringLiteral("Ok!3；耗时：0:00:01"));
    form.ui.ChBat->SetValue(1);
    TickCut();
    Dialogs().messageAnswers << MessageAnswer::Ok << MessageAnswer::No; // stop: OK; open the folder: No
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (RecordedCalls(Path("calls.jsonl")).size() == 2) {
            poll.stop();
            CmdStop_Click(form);
        }
    });
    poll.start(20);
    CmdDo_Click(form);

    EXPECT_EQ(RecordedCalls(Path("calls.jsonl")).size(), 2);
    EXPECT_TRUE(Status(2).startsWith(QStringLiteral("Ok!3；"))) << Status(2).toStdString();
    EXPECT_EQ(Status(3), kRowNotProcessedText); // not the earlier run's verdict
    EXPECT_EQ(form.ui.Stb->PanelText(kStatusPanel), QStringLiteral("状态：处理完毕！"));
    EXPECT_EQ(form.ui.Pb->Value(), 0);
    ASSERT_EQ(Dialogs().messages.size(), 2);
    EXPECT_EQ(Dialogs().messages[0].text, QStringLiteral("终止操作？"));
    EXPECT_EQ(Dialogs().messages[0].defaultButton, 2);
    EXPECT_EQ(Dialogs().messages[1].text, QStringLiteral("处理完毕！\r\n要打开输出文件夹吗？"));
    EXPECT_FALSE(form.state.StopRequested);
    EXPECT_TRUE(form.ui.Frame1->isEnabled());
    EXPECT_TRUE(form.ui.CmdDo->isEnabled());
    EXPECT_FALSE(form.ui.Timer1->isActive());
    EXPECT_EQ(form.ui.MSF->Row(), 1);
}

// Without batch only the current row is the run's: the other rows keep what they showed.
TEST_F(BatchWindowTest, ARunWithoutBatchMarksOnlyTheCurrentRow)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728", 0,
                                     {StandInClip(Path("media"), 2), {}, 0}));
    for (const char* name : {"one", "two", "three"})
        AddRow(QString::fromUtf8(name));
    const QString earlier = QStringLiteral("Ok!3；耗时：0:00:01");
    for (int row = 1; row <= 3; ++row)
        form.ui.MSF->SetTextMatrix(row, 7, earlier);
    ASSERT_TRUE(form.ui.MSF->SetRow(2));
    TickCut();
    Dialogs().messageAnswers << MessageAnswer::No;
    CmdDo_Click(form);
    EXPECT_EQ(RecordedCalls(Path("calls.jsonl")).size(), 1);
    EXPECT_EQ(Status(1), earlier);
    EXPECT_NE(Status(2), earlier);
    EXPECT_NE(Status(2), kRowNotProcessedText);
    EXPECT_EQ(Status(3), earlier);
}

// The label shows the whole seconds that really passed: a tick that came a little early, or a
// count rounded down, would leave a run of 1.6 s showing 00:00:00.
TEST_F(BatchWindowTest, ElapsedLabelShowsTheWholeSecondsThatPassed)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728", 1600,
                                     {StandInClip(Path("media"), 2, 320, 240), {}, 0})); // the rows' 4 s cut to 2 s
    AddRow("one");
    form.ui.ChBat->SetValue(1);
    TickCut();
    Dialogs().messageAnswers << MessageAnswer::No;
    QElapsedTimer clock;
    clock.start();
    CmdDo_Click(form);
    const qint64 runSeconds = clock.elapsed() / 1000;
    ASSERT_TRUE(Status(1).startsWith(QStringLiteral("Ok!"))) << Status(1).toStdString();
    const QString caption = form.ui.LTime->Caption();
    ASSERT_TRUE(caption.startsWith(QStringLiteral("已耗时：00:00:"))) << caption.toStdString();
    const int shown = caption.right(2).toInt();
    EXPECT_GE(shown, 1) << caption.toStdString();
    EXPECT_LE(shown, runSeconds) << caption.toStdString();
}

TEST_F(BatchWindowTest, AnsweringYesOpensTheOutputFolder)
{
    QDir().mkpath(Path("bin"));
    const test::RecordingOpener opener(Path("bin"));
    ASSERT_TRUE(opener.Installed());
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728"));
    AddRow("one");
    TickCut();
    Dialogs().messageAnswers << MessageAnswer::Yes;
    CmdDo_Click(form);

    ASSERT_FALSE(Dialogs().messages.isEmpty());
    EXPECT_EQ(Dialogs().messages.last().text, QStringLiteral("处理完毕！\r\n要打开输出文件夹吗？"));
    EXPECT_EQ(opener.Calls(1), QStringList{Path("out/")});
}

// Rows the run cannot process end with their status text, the next row still runs, and no
// source file changes.
TEST_F(BatchWindowTest, BadRowsEndWithTheirStatusAndLeaveSourcesAlone)
{
    ASSERT_TRUE(QDir().mkpath(Path("program")));
    ASSERT_TRUE(QFile::link(QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/DuzEdeda"), Path("program/DuzEdeda")));
    ClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.seconds = 3;
    spec.videoBitRate = QStringLiteral("2000k");
    ASSERT_TRUE(MakeClip(Path("in/odd cells 'n' \"q\".mp4"), spec));
    const qint64 sourceSize = QFileInfo(Path("in/odd cells 'n' \"q\".mp4")).size();
    AddRow("vanished");                                   // collected, then deleted
    QFile::remove(Path("in/vanished.mp4"));
    AddRow("odd cells 'n' \"q\"", "abc", "", "n/a", "2000"); // the previous row's duration serves
    form.ui.ChBat->SetValue(1);
    form.ui.ChRotate->SetValue(1);
    Dialogs().messageAnswers << MessageAnswer::No;
    CmdDo_Click(form);

    EXPECT_TRUE(Status(1).startsWith(QStringLiteral("失败!0；"))) << Status(1).toStdString();
    EXPECT_TRUE(Status(2).startsWith(QStringLiteral("Ok!"))) << Status(2).toStdString();
    EXPECT_EQ(ProbeMedia(Path("out/odd cells 'n' \"q\".mp4")).width, 320);
    EXPECT_FALSE(QFileInfo::exists(Path("out/vanished.mp4")));
    EXPECT_EQ(QFileInfo(Path("in/odd cells 'n' \"q\".mp4")).size(), sourceSize);
}

TEST_F(BatchWindowTest, SeriesCopiesThatCannotBeWrittenSayWhy)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728"));
    AddRow("one");
    form.ui.OptGen->SetValue(true);
    form.ui.TNewMax->setText("2");
    form.ui.LOutDir->SetCaption(Path("gone/"));
    Dialogs().messageAnswers << MessageAnswer::No;
    CmdDo_Click(form);
    EXPECT_EQ(Status(1), QStringLiteral("状态：失败！0/2")); // a series without a copy did not succeed
    EXPECT_EQ(form.ui.Stb->PanelText(kStatusPanel),
              QStringLiteral("状态：系列视频生成完毕！2个副本失败：输出文件夹不存在：") + Path("gone"));
}

TEST_F(BatchWindowTest, OutputFolderThatCannotBeWrittenFailsEveryRow)
{
    ASSERT_TRUE(QDir().mkpath(Path("program")));
    ASSERT_TRUE(QFile::link(QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/DuzEdeda"), Path("program/DuzEdeda")));
    ClipSpec spec;
    spec.seconds = 3;
    for (const char* name : {"a", "b"})
        ASSERT_TRUE(MakeClip(Path("in/") + name + ".mp4", spec));
    AddRow("a");
    AddRow("b");
    QFile blocker(Path("not a folder")); // a file where the folder should be: even root cannot write
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    form.ui.LOutDir->SetCaption(Path("not a folder/"));
    form.ui.ChBat->SetValue(1);
    TickCut();
    Dialogs().messageAnswers << MessageAnswer::No;
    CmdDo_Click(form);
    EXPECT_TRUE(Status(1).startsWith(QStringLiteral("失败!0；"))) << Status(1).toStdString();
    EXPECT_TRUE(Status(2).startsWith(QStringLiteral("失败!0；"))) << Status(2).toStdString();
    EXPECT_TRUE(QFileInfo(Path("in/a.mp4")).size() > 0);
}

} // namespace
} // namespace vantrel
