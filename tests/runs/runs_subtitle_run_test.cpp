// The subtitle burn-in of the plain edit run against a recording host and the recording stand-in
// of the media tool: the parts and the join it starts, the list it writes, its status texts, and
// the rows that end early.

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/direct/plain_edit.h"
#include "runs/result_file.h"
#include "runs/direct/subtitle_commands.h"
#include "runs/drawn_text.h"
#include "services/font_family.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/recording_tool.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class SubtitleRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        ASSERT_TRUE(QDir().mkpath(Path("scratch/Merg")));
        options.scope.mode = RunMode::Subtitles;
        options.subtitles.pairByName = true;
        options.scope.allRows = true;
        options.scope.outputFolder = Path("out/");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A source in "in" with its grid row; its subtitle file when one is given.
    void AddSource(const QString& name, const QByteArray& srt = QByteArray())
    {
        Write(QStringLiteral("in/") + name + QStringLiteral(".mp4"), "source");
        if (!srt.isNull())
            Write(QStringLiteral("in/") + name + QStringLiteral(".srt"), srt);
        host.AddRow(name, "mp4", Path("in"), WholeText(kWidth), WholeText(kHeight), "60", "800");
    }

    // The calls in the order of their parts (the parts of one entry start together, so their
    // order in the record is not fixed); the join stays last.
    QList<QStringList> Calls() const
    {
        QList<QStringList> calls = RecordedCalls(Path("calls.jsonl"));
        if (!calls.isEmpty())
            std::sort(calls.begin(), calls.end() - 1,
                      [](const QStringList& a, const QStringList& b) { return a.last() < b.last(); });
        return calls;
    }

    QString Part(int n) const { return Path("scratch/Merg/") + WholeText(n) + QStringLiteral(".mp4"); }

    QString Filter(const QString& text, double x, double y, int fontSize) const
    {
        return DrawnTextFilter(ResolveFontFile(options.textWatermark.fontFile, options.textWatermark.fontFamily, text), text, x, y,
                               fontSize, options.textWatermark.colourName);
    }

    // The size and box of a text as the filter draws it, measured as the run measures it.
    FittedDrawnText Fitted(const QString& text) const
    {
        return FitDrawnText(ResolveFontFile(options.textWatermark.fontFile, options.textWatermark.fontFamily, text), text, kWidth, kHeight, 10);
    }

    test::RunFolders folders_;
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
    RunSettings options;
};

TEST_F(SubtitleRunTest, EveryEntryGetsAGapAndATextPartWhichTheJoinPutsInOrder)
{
    // Each call lasts long enough for the join's wait to show the output it waits for, and
    // writes a video of the row's 60 s, which the parts cover.
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"), "3145728", 200,
                                     {StandInClip(Path("media"), 60, kWidth, kHeight), {}, 0}));
    AddSource("clip", "1\r\n00:00:00,500 --> 00:00:02,000\r\nA\r\n\r\n"
                      "2\r\n00:00:05,000 --> 00:00:07,000\r\nB's: 100%\r\n\r\n");
    host.measuringLabel->setText(QStringLiteral("watermark"));
    RunPlainEdit(host, options);

    const FittedDrawnText a = Fitted(QStringLiteral("A"));
    const FittedDrawnText b = Fitted(QStringLiteral("B's: 100%"));
    const auto part = [this](const char* start, const char* length, const QString& filter, int n) {
        return SubtitlePartCommand({start, length, QString()}, {Path("in/clip.mp4"), 0, false}, filter, "800", Part(n));
    };
    const QString list = Path("scratch/Merg/List.txt");
    EXPECT_EQ(Calls(), (QList<QStringList>{
                           // Before the first entry the mark takes the smallest size.
                           part("0", "0.5", Filter(". ", 0, 0, 11), 0),
                           part("0.5", "1.5", Filter("A", (kWidth - a.size.width) / 2.0, kHeight - a.size.height, a.fontSize), 1),
                           part("2", "3", Filter(". ", 0, 0, a.fontSize), 2),
                           part("5", "2", Filter("B's: 100%", (kWidth - b.size.width) / 2.0, kHeight - b.size.height, b.fontSize), 3),
                           // The rest of the 60 s video after the last entry.
                           part("7", "", Filter(". ", 0, 0, b.fontSize), 4),
                           SubtitleJoinCommand(list, Path("in/clip.mp4"), true, FirstWorkPath(Path("out/clip.mp4"))),
                       }));
    QFile listFile(list);
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(listFile.readAll()),
              ConcatListText({Part(0), Part(1), Part(2), Part(3), Part(4)}) + QStringLiteral("\r\n"));

    EXPECT_TRUE(host.statusHistory.contains(QStringLiteral("状态：字幕中...A；1/2")));
    EXPECT_TRUE(host.statusHistory.contains(QStringLiteral("状态：字幕中...B's: 100%；2/2")));
    EXPECT_TRUE(host.RowStatusHistory(1).contains(QStringLiteral("视频字幕中...0")));
    EXPECT_TRUE(host.Cell(1, kColumnStatus).startsWith(QStringLiteral("Ok!3；"))) << host.Cell(1, kColumnStatus).toStdString();
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！"));
    EXPECT_EQ(host.progressHistory, (QList<float>{100, 0}));
    EXPECT_EQ(host.subtitleEncodingTag, QStringLiteral("aisn"));
    EXPECT_EQ(host.measuringLabel->text(), QStringLiteral("watermark"));
    EXPECT_EQ(host.canvas.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(host.canvasFont.pixelSize(), b.fontSize);
}

TEST_F(SubtitleRunTest, RowsWithoutSubtitlesEndEarlyAndOverlappingFirstEntriesMerge)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("calls.jsonl"))); // writes no files
    Write("out/none.mp4", "an earlier result");
    Write("scratch/Merg/1.mp4", "a part of an earlier row");
    AddSource("none");
    AddSource("empty", "");
    AddSource("merged", "00:00:01,000 --> 00:00:03,000\r\nA\r\n\r\n00:00:02,000 --> 00:00:04,000\r\nB\r\n");
    RunPlainEdit(host, options);

    EXPECT_EQ(host.RowStatusHistory(1), QStringList{kNoSubtitleFileText});
    EXPECT_EQ(host.RowStatusHistory(2), QStringList{kNoSubtitleEntryText});
    EXPECT_TRUE(QFile::exists(Path("out/none.mp4"))); // a row that makes nothing removes nothing

    const QString merged = QStringLiteral("A\nB");
    const FittedDrawnText fitted = Fitted(merged);
    const QList<QStringList> calls = Calls();
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0].mid(0, 7), (QStringList{"-ss", "0", "-y", "-i", Path("in/merged.mp4"), "-t", "1"}));
    EXPECT_EQ(calls[2].mid(0, 3), (QStringList{"-ss", "4", "-y"})); // the rest of the video
    EXPECT_EQ(calls[1], SubtitlePartCommand({"1", "3", "4"}, {Path("in/merged.mp4"), 0, false},
                                            Filter(merged, (kWidth - fitted.size.width) / 2.0, kHeight - fitted.size.height,
                                                   fitted.fontSize),
                                            "800", Part(1)));
    EXPECT_TRUE(host.statusHistory.contains(QStringLiteral("状态：字幕中...A\r\nB；2/2")));
    // The stale part was removed before its job, so the failed job leaves nothing to join.
    EXPECT_FALSE(QFile::exists(Part(1)));
    EXPECT_TRUE(host.Cell(3, kColumnStatus).startsWith(QStringLiteral("失败!0；")));
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 0}));
}

} // namespace
} // namespace vantrel
