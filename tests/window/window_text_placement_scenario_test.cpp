// Text and pictures placed on real clips, end to end: the scenario driver collects tiny clips
// of dark noise and presses CmdDo; the real FFmpeg draws. Results are judged by the pixels of
// decoded frames: where a bottom-centre text's middle lies, whether a chosen Latin font still
// draws Chinese (the same pixels as a font that has the characters, not boxes), and what the
// subtitles show of tagged lines.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"
#include "window/startup.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;
using test::RowStatusOf;

constexpr int kBottomCentre = 4; // in CmbPosSY

// Dark noise: no pixel is near white unless a text is drawn on it.
ClipSpec DarkNoise(int width, int height, double seconds)
{
    ClipSpec spec;
    spec.width = width;
    spec.height = height;
    spec.seconds = seconds;
    spec.pattern = QStringLiteral("color");
    spec.videoFilter = QStringLiteral("noise=alls=20:allf=t");
    return spec;
}

// The box of the near-white pixels.
QRect TextInk(const QImage& frame)
{
    QRect ink;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) > 200)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool Near(QColor a, QColor b, int tolerance = 80)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The font list's index of an installed family, as start-up fills the list.
int FontIndex(const QString& family)
{
    const QList<FontEntry> installed = InstalledFontEntries(QFontDatabase::families());
    for (qsizetype i = 0; i < installed.size(); ++i)
        if (installed[i].name == family)
            return static_cast<int>(FixedFontEntries().size() + i);
    return -1;
}

class TextPlacementScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        for (const char* folder : {"in", "out", "data"})
            ASSERT_TRUE(QDir(work.path()).mkpath(QString::fromLatin1(folder)));
    }

    QString Path(const QString& relative) const { return work.path() + QLatin1Char('/') + relative; }
    QString Output(const QString& name) const { return Path(QStringLiteral("out/") + name + QStringLiteral(".mp4")); }

    test::ScenarioResult Run(const QString& mode, const QStringList& videos, const QStringList& options)
    {
        QStringList commands = {Cmd({"set", mode, "1"})};
        commands << (QStringList{QStringLiteral("files")} + videos).join(QLatin1Char('\t'))
                 << Cmd({"click", "CmdAdd"}) << Cmd({"set", "LOutDir", Path("out/")}) << Cmd({"set", "ChBat", "1"})
                 << options << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"}) << Cmd({"dump"});
        return test::RunScenario(commands, {QString(), Path("data/"), work.path() + QLatin1Char('/')}, 240000);
    }

    // Each text as a text watermark, bottom centre, on its own copy of a 640x360 clip; returns
    // the results' frames at 1 s.
    QList<QImage> TextWatermarks(const QStringList& texts, int fontIndex = -1)
    {
        const QString clip = Path("clip.mp4");
        if (!QFile::exists(clip)) {
            EXPECT_TRUE(MakeClip(clip, DarkNoise(640, 360, 3)));
        }
        QList<QImage> frames;
        for (int i = 0; i < texts.size(); ++i) {
            const QString name = QStringLiteral("text%1").arg(i);
            QFile::remove(Path("in/" + name + ".mp4"));
            EXPECT_TRUE(QFile::copy(clip, Path("in/" + name + ".mp4")));
            QStringList options = {Cmd({"set", "ChBat", "0"}), Cmd({"set", "ChAddTxt", "1"}),
                                   Cmd({"set", "TSY", texts[i]}),
                                   Cmd({"set", "CmbPosSY", QString::number(kBottomCentre)}),
                                   Cmd({"set", "ChFrames", "0"})};
            if (fontIndex >= 0)
                options << Cmd({"set", "CmbFont", QString::number(fontIndex)});
            const auto result = Run(QStringLiteral("OptEdit"), {Path("in/" + name + ".mp4")}, options);
            EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
            EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, 1).toStdString();
            frames << DecodeFrame(Output(name), 1);
        }
        return frames;
    }

    QTemporaryDir work;
};

// The text's middle is the frame's; its lowest glyph near the bottom edge (a line without
// descenders ends a little higher than the text's measured lowest glyph).
void ExpectBottomCentre(const QImage& frame, const char* what, int bottomTolerance = 4)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(frame.isNull());
    const QRect ink = TextInk(frame);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, (frame.width() - 1) / 2.0, 4.0)
        << ink.left() << ".." << ink.right();
    EXPECT_NEAR(ink.bottom(), frame.height() - 1, bottomTolerance);
}

TEST_F(TextPlacementScenarioTest, BottomCentreTextSitsInTheMiddleInEveryFont)
{
    const QList<QImage> byDefault =
        TextWatermarks({QStringLiteral("Hello"), QStringLiteral("水印文字")});
    ASSERT_EQ(byDefault.size(), 2);
    ExpectBottomCentre(byDefault[0], "Latin");
    ExpectBottomCentre(byDefault[1], "Chinese");

    // A chosen Latin font: Latin text in it, Chinese text in the font that has the characters
    // (the default entry's, WenQuanYi Micro Hei here), drawn exactly as that font draws it:
    // boxes would differ.
    const int dejaVu = FontIndex(QStringLiteral("DejaVu Sans"));
    ASSERT_GE(dejaVu, 0);
    const QList<QImage> inDejaVu = TextWatermarks({QStringLiteral("Hello"), QStringLiteral("水印文字")}, dejaVu);
    ASSERT_EQ(inDejaVu.size(), 2);
    ExpectBottomCentre(inDejaVu[0], "Latin in DejaVu Sans");
    ExpectBottomCentre(inDejaVu[1], "Chinese with DejaVu Sans chosen");
    EXPECT_LT(MeanGreyDifference(inDejaVu[1], byDefault[1]), 1.0);
}

TEST_F(TextPlacementScenarioTest, SubtitleLinesAreDrawnCleanAndCentred)
{
    ASSERT_TRUE(MakeClip(Path("clip.mp4"), DarkNoise(640, 360, 9)));
    const struct {
        const char* name;
        const char* extension;
        QString cues;
        QString plain; // the same texts without their tags
    } files[] = {
        {"srt", ".srt",
         QStringLiteral("1\r\n00:00:00,500 --> 00:00:02,000\r\n<i>Hello, world 逗号</i>\r\n\r\n"
                        "2\r\n00:00:02,500 --> 00:00:03,500\r\n<font color=\"#00ff00\">中文</font> <b>B</b>\r\n\r\n"),
         QStringLiteral("1\r\n00:00:00,500 --> 00:00:02,000\r\nHello, world 逗号\r\n\r\n"
                        "2\r\n00:00:02,500 --> 00:00:03,500\r\n中文 B\r\n\r\n")},
        {"ass", ".ass",
         QStringLiteral("[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                        "Dialogue: 0,0:00:00.50,0:00:02.00,Default,,0,0,0,,{\\b1}Hello{\\b0}, world 逗号\n"
                        "Dialogue: 0,0:00:02.50,0:00:03.50,Default,,0,0,0,,{\\an8}中文\\NB\n"),
         QStringLiteral("1\r\n00:00:00,500 --> 00:00:02,000\r\nHello, world 逗号\r\n\r\n")},
    };
    QStringList videos;
    for (const auto& f : files) {
        for (const QString& variant : {QStringLiteral("tagged"), QStringLiteral("plain")}) {
            const QString name = QString::fromLatin1(f.name) + QLatin1Char(' ') + variant;
            videos << Path("in/" + name + ".mp4");
            EXPECT_TRUE(QFile::copy(Path("clip.mp4"), videos.last()));
            QFile subtitles(Path("in/" + name + (variant == QStringLiteral("plain") ? ".srt" : f.extension)));
            ASSERT_TRUE(subtitles.open(QIODevice::WriteOnly));
            subtitles.write((variant == QStringLiteral("plain") ? f.plain : f.cues).toUtf8());
        }
    }
    const auto result = Run(QStringLiteral("OptZimu"), videos, {Cmd({"set", "ChPaire", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (int row = 1; row <= videos.size(); ++row)
        EXPECT_TRUE(RowStatusOf(result, row).startsWith(QStringLiteral("Ok!"))) << RowStatusOf(result, row).toStdString();

    for (const char* name : {"srt", "ass"}) {
        SCOPED_TRACE(name);
        const QImage tagged = DecodeFrame(Output(QString::fromLatin1(name) + " tagged"), 1.2);
        ExpectBottomCentre(tagged, "first cue");
        // Tags removed, the comma kept: the same pixels as the text written without tags.
        EXPECT_LT(MeanGreyDifference(tagged, DecodeFrame(Output(QString::fromLatin1(name) + " plain"), 1.2)), 1.0);
    }
    EXPECT_LT(MeanGreyDifference(DecodeFrame(Output("srt tagged"), 3), DecodeFrame(Output("srt plain"), 3)), 1.0);
    // "\N" breaks the line: "中文" over "B", as high as wide, where "中文 B" on one line is three
    // times wider than high.
    const QImage twoLines = DecodeFrame(Output("ass tagged"), 3);
    ExpectBottomCentre(twoLines, "two lines", 16);
    const QRect ink = TextInk(twoLines);
    EXPECT_LT(ink.width(), 1.5 * ink.height());
    const QRect oneLine = TextInk(DecodeFrame(Output("srt plain"), 3));
    EXPECT_GT(oneLine.width(), 2 * oneLine.height());
}

// Frame mode draws the watermark per row at that row's size, unmirrored in the corner the list
// names, also when the video is flipped; a mixed batch of sizes and a portrait clip.
TEST_F(TextPlacementScenarioTest, FrameModeWatermarkFollowsEachRowAndIsNotFlipped)
{
    QImage logo(40, 30, QImage::Format_RGB32); // yellow on the left, magenta on the right
    logo.fill(Qt::magenta);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            logo.setPixelColor(x, y, Qt::yellow);
    ASSERT_TRUE(logo.save(Path("logo.png")));
    const struct {
        const char* name;
        int width, height;
        int logoWidth, logoHeight; // a tenth of the row's width: the logo is below a tenth of its area
    } rows[] = {{"small", 320, 240, 32, 24}, {"large", 640, 360, 64, 48}, {"portrait", 180, 320, 18, 14}};
    QStringList videos;
    for (const auto& row : rows) {
        videos << Path(QStringLiteral("in/%1.mp4").arg(QString::fromLatin1(row.name)));
        ASSERT_TRUE(MakeClip(videos.last(), DarkNoise(row.width, row.height, 2)));
    }
    const auto result = Run(QStringLiteral("OptEdit"), videos,
                            {Cmd({"files", Path("logo.png")}), Cmd({"set", "ChAddTokens", "1"}), Cmd({"set", "ChZoom", "1"}),
                             Cmd({"set", "CmbSYPic", "2"}), Cmd({"set", "ChRotate", "1"}), Cmd({"set", "CmbRotate", "4"}),
                             Cmd({"set", "ChFrames", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (int i = 0; i < 3; ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(RowStatusOf(result, i + 1).startsWith(QStringLiteral("Ok！"))) << RowStatusOf(result, i + 1).toStdString();
        const QImage frame = DecodeFrame(Output(QString::fromLatin1(row.name)), 1);
        ASSERT_EQ(frame.size(), QSize(row.width, row.height));
        const int middle = 10 + row.logoHeight / 2;
        EXPECT_TRUE(Near(frame.pixelColor(10 + row.logoWidth / 4, middle), Qt::yellow));
        EXPECT_TRUE(Near(frame.pixelColor(10 + row.logoWidth * 3 / 4, middle), Qt::magenta));
        EXPECT_FALSE(Near(frame.pixelColor(10 + row.logoWidth + 6, middle), Qt::magenta));
        EXPECT_FALSE(Near(frame.pixelColor(row.width - 10 - row.logoWidth / 2, middle), Qt::magenta));
    }
}

// A GIF background is drawn from the first row on, and a text at the top left starts inside the
// reduced video, not on the background.
TEST_F(TextPlacementScenarioTest, FrameModeGifBackgroundAndTextInsideTheVideo)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=blue:s=64x48",
                                            "-frames:v", "1", Path("back.gif")});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    QStringList videos;
    for (const char* name : {"one", "two"}) {
        videos << Path(QStringLiteral("in/%1.mp4").arg(QString::fromLatin1(name)));
        ASSERT_TRUE(MakeClip(videos.last(), DarkNoise(320, 240, 2)));
    }
    const auto result = Run(QStringLiteral("OptEdit"), videos,
                            {Cmd({"files", Path("back.gif")}), Cmd({"set", "ChAddBack", "1"}), Cmd({"set", "ChAddTxt", "1"}),
                             Cmd({"set", "TSY", "██"}), Cmd({"set", "CmbPosSY", "2"}), Cmd({"set", "ChFrames", "1"})});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    for (const char* name : {"one", "two"}) {
        SCOPED_TRACE(name);
        const QImage frame = DecodeFrame(Output(QString::fromLatin1(name)), 1);
        ASSERT_EQ(frame.size(), QSize(320, 240));
        // The foreground, 256x192, at 32,24: background on every side.
        for (const QPoint p : {QPoint(5, 5), QPoint(314, 234), QPoint(16, 120)})
            EXPECT_TRUE(Near(frame.pixelColor(p), Qt::blue)) << p.x() << "," << p.y();
        const QRect ink = TextInk(frame);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 31);
        EXPECT_GE(ink.top(), 23);
    }
}

} // namespace
} // namespace vantrel
