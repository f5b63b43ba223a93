// Subtitle files as users have them, burnt in end to end by the real FFmpeg and judged by the
// decoded pixels and the probe of each result: cues out of time order, cues whose times cannot
// be shown as written, bilingual ASS texts, and texts of two lines at the frame's bottom edge.

#include "runs/direct/filter_text.h"
#include "runs/direct/plain_edit.h"
#include "runs/drawn_text.h"
#include "services/font_family.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
// The reader leaves out entries that start within five seconds of the end.
constexpr double kSeconds = 10;

// The box of the near-white pixels in the frame's lower half: the subtitle drawn on the black
// clip (the parts between cues draw their faint mark in the top left corner).
QRect TextInk(const QImage& frame)
{
    QRect ink;
    for (int y = frame.height() / 2; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) > 160)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

struct SubtitleRow {
    const char* name;
    const char* extension; // of the subtitle file
    const char* cues;
    std::vector<double> shownAt; // seconds at which a text is drawn
    std::vector<double> blankAt; // seconds at which none is
};

class SubtitleFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        ClipSpec spec = SizedClip(kWidth, kHeight, kSeconds, QStringLiteral("25"), QStringLiteral("200k"));
        spec.pattern = QStringLiteral("color"); // black: every near-white pixel is the text's
        ASSERT_TRUE(MakeClip(Path("clip.mp4"), spec));
        options.scope.mode = RunMode::Subtitles;
        options.scope.allRows = true;
        options.subtitles.pairByName = true;
        options.scope.outputFolder = Path("out/");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }
    QString Output(const char* name) const { return Path(QStringLiteral("out/%1.mp4").arg(QLatin1String(name))); }

    // Every row a copy of the clip beside its subtitle file; then one run over all of them.
    void Run(const std::vector<SubtitleRow>& rows)
    {
        for (const SubtitleRow& row : rows) {
            const QString name = QLatin1String(row.name);
            ASSERT_TRUE(QFile::copy(Path("clip.mp4"), Path("in/" + name + ".mp4")));
            QFile cues(Path("in/" + name + QLatin1String(row.extension)));
            ASSERT_TRUE(cues.open(QIODevice::WriteOnly));
            cues.write(row.cues);
            host.AddRow(name, "mp4", Path("in"), QString::number(kWidth), QString::number(kHeight),
                        QString::number(kSeconds), "200");
        }
        RunPlainEdit(host, options);
    }

    QString Status(int row) const { return host.RowStatusHistory(row).value(host.RowStatusHistory(row).size() - 1); }

    // The row made its whole result: "Ok!", the clip's length, a text wherever a cue is shown
    // and none elsewhere.
    void ExpectBurntIn(const SubtitleRow& row, int gridRow) const
    {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Status(gridRow).startsWith(QStringLiteral("Ok!"))) << Status(gridRow).toStdString();
        const ProbedMedia probed = ProbeMedia(Output(row.name));
        EXPECT_NEAR(probed.duration, kSeconds, 0.2);
        EXPECT_TRUE(probed.hasAudio());
        for (const double seconds : row.shownAt)
            EXPECT_FALSE(TextInk(DecodeFrame(Output(row.name), seconds)).isEmpty()) << "no text at " << seconds;
        for (const double seconds : row.blankAt)
            EXPECT_TRUE(TextInk(DecodeFrame(Output(row.name), seconds)).isEmpty()) << "a text at " << seconds;
    }

    test::RunFolders folders_;
    RecordingRunHost host{QStringLiteral(VANTREL_TEST_PROGRAM_DIR), Path("data"), Path("scratch")};
    RunSettings options;
};

TEST_F(SubtitleFilesTest, EveryCueIsShownInTimeOrderAndCuesThatCannotBeShownAreLeftOutOrClamped)
{
    const std::vector<SubtitleRow> rows = {
        // Appended at the end by a tool: the third cue comes before the second.
        {"unordered", ".srt",
         "1\r\n00:00:00,500 --> 00:00:01,500\r\nA\r\n\r\n2\r\n00:00:04,000 --> 00:00:05,000\r\nB\r\n\r\n"
         "3\r\n00:00:02,000 --> 00:00:03,000\r\nC\r\n\r\n",
         {1.0, 2.5, 4.5},
         {0.2, 1.8, 3.5, 5.5}},
        {"end before start", ".srt",
         "1\r\n00:00:00,500 --> 00:00:01,500\r\nA\r\n\r\n2\r\n00:00:03,000 --> 00:00:02,000\r\nX\r\n\r\n"
         "3\r\n00:00:02,500 --> 00:00:03,500\r\nB\r\n\r\n",
         {1.0, 3.0},
         {0.2, 2.2, 4.0}},
        // Shifted before the video's start: shown from its first frame.
        {"negative start", ".srt",
         "1\r\n-00:00:01,000 --> 00:00:01,000\r\nN\r\n\r\n2\r\n00:00:02,500 --> 00:00:03,500\r\nB\r\n\r\n",
         {0.1, 0.8, 3.0},
         {1.5, 4.0}},
        {"end past the video", ".ass",
         "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
         "Dialogue: 0,0:00:00.50,0:00:01.50,Default,,0,0,0,,A\n"
         "Dialogue: 0,0:00:04.00,0:01:00.00,Default,,0,0,0,,E\n",
         {1.0, 4.5, 9.5},
         {0.2, 2.0}},
    };
    std::vector<SubtitleRow> withUnusable = rows;
    withUnusable.push_back({"nothing usable", ".srt", "1\r\n00:00:03,000 --> 00:00:02,000\r\nX\r\n\r\n", {}, {}});
    Run(withUnusable);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ExpectBurntIn(rows[i], static_cast<int>(i) + 1);

    const int unusable = static_cast<int>(withUnusable.size());
    EXPECT_EQ(Status(unusable), QStringLiteral("状态：失败，字幕文件中没有可用的字幕"));
    EXPECT_FALSE(QFile::exists(Output("nothing usable")));
    EXPECT_EQ(host.statusText, QStringLiteral("状态：处理完毕！第5行失败：字幕文件中没有可用的字幕"));
}

// A bilingual ASS line burns its first language alone (the same pixels as a file holding only
// that line); a plain line break keeps both lines; and every line of a two-line text lies whole
// inside the frame: its ink is that of the same text drawn where nothing is cut.
TEST_F(SubtitleFilesTest, BilingualLinesKeepTheirFirstLanguageAndTwoLinesStayWholeInTheFrame)
{
    const char* assHeader = "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    const QByteArray bilingual = QByteArray(assHeader) + "Dialogue: 0,0:00:00.50,0:00:03.00,Default,,0,0,0,,{\\an2}中文字幕\\N{\\fs12}English line\n";
    const QByteArray twoLines = QByteArray(assHeader) + "Dialogue: 0,0:00:00.50,0:00:03.00,Default,,0,0,0,,ace\\Ngypsy\n";
    const std::vector<SubtitleRow> rows = {
        {"bilingual", ".ass", bilingual.constData(), {1.0}, {}},
        {"first language", ".srt", "1\r\n00:00:00,500 --> 00:00:03,000\r\n中文字幕\r\n\r\n", {1.0}, {}},
        {"two lines", ".ass", twoLines.constData(), {1.0}, {}},
    };
    Run(rows);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ExpectBurntIn(rows[i], static_cast<int>(i) + 1);

    const QImage bilingualFrame = DecodeFrame(Output("bilingual"), 1.0);
    EXPECT_LT(MeanGreyDifference(bilingualFrame, DecodeFrame(Output("first language"), 1.0)), 1.0);

    const QString text = QStringLiteral("ace\ngypsy");
    const QString font = ResolveFontFile(options.textWatermark.fontFile, options.textWatermark.fontFamily, text);
    const int fontSize = FitDrawnText(font, text, kWidth, kHeight, 10).fontSize;
    const QRect whole = TextInk(FilteredBlackFrame(QStringLiteral("drawtext=fontfile=") + FilterGraphValue(font)
                                                       + QStringLiteral(":text=") + DrawtextText(text)
                                                       + QStringLiteral(":fontsize=%1:fontcolor=white:x=0:y=h/2").arg(fontSize),
                                                   kWidth, kHeight));
    const QRect burnt = TextInk(DecodeFrame(Output("two lines"), 1.0));
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_EQ(burnt.width(), whole.width());
    EXPECT_EQ(burnt.height(), whole.height()) << "ink from row " << burnt.top() << " to " << burnt.bottom();
}

} // namespace
} // namespace vantrel
