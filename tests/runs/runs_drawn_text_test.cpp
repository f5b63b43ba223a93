// A text measured as the media tool's drawtext draws it: the measure places the text exactly
// where drawtext's own text_w and text_h would, for Latin, Chinese, tabbed and multi-line texts.

#include "runs/direct/filter_text.h"
#include "runs/drawn_text.h"
#include "services/font_family.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The box of the pixels that the text lit.
QRect InkOf(const QImage& frame)
{
    QRect ink;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) > 100)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage Drawn(const QString& fontFile, int size, const QString& text, const QString& x, const QString& y)
{
    return FilteredBlackFrame(QStringLiteral("drawtext=fontfile=") + FilterGraphValue(fontFile) + QStringLiteral(":text=")
                                  + DrawtextText(text) + QStringLiteral(":fontsize=") + QString::number(size)
                                  + QStringLiteral(":fontcolor=white:x=") + x + QStringLiteral(":y=") + y,
                              kWidth, kHeight);
}

TEST(MeasureDrawnText, PlacesTheTextWhereTheToolsOwnMeasureWould)
{
    const QString dejaVu = FontFileOfFamily(QStringLiteral("DejaVu Sans"));
    const QString microHei = FontFileOfFamily(QStringLiteral("WenQuanYi Micro Hei"));
    ASSERT_FALSE(dejaVu.isEmpty() || microHei.isEmpty());
    const struct {
        QString font;
        int size;
        QString text;
    } cases[] = {
        {dejaVu, 40, QStringLiteral("Hello, world")},
        {dejaVu, 53, QStringLiteral("Tj gy AV")}, // descenders, kerning
        {microHei, 36, QStringLiteral("水印文字 Mixed")},
        {microHei, 30, QStringLiteral("Hello, world 逗号\nline two")},
        // Lines as high as the line break's own glyph, which is taller than the letters.
        {microHei, 30, QStringLiteral("ace\ngypsy")},
        {dejaVu, 17, QStringLiteral("a\r\nb\nc\tTAB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DrawnTextSize size = MeasureDrawnText(c.font, c.size, c.text);
        ASSERT_GT(size.width, 0);
        const QRect byTool = InkOf(Drawn(c.font, c.size, c.text, QStringLiteral("(w-text_w)/2"), QStringLiteral("h-text_h")));
        const QRect byMeasure = InkOf(Drawn(c.font, c.size, c.text, QString::number((kWidth - size.width) / 2),
                                            QString::number(kHeight - size.height)));
        ASSERT_FALSE(byTool.isEmpty());
        EXPECT_EQ(byMeasure, byTool);
        if (!c.text.contains(u'\n')) { // a one-line text ends at the bottom edge
            EXPECT_NEAR(byMeasure.bottom(), kHeight - 1, 2);
        }
    }
    EXPECT_EQ(MeasureDrawnText(QStringLiteral("/nonexistent.ttf"), 20, QStringLiteral("x")).width, 0);
}

TEST(FitDrawnText, StopsAtTheFirstPixelSizeThatIsTallOrWideEnough)
{
    const QString microHei = FontFileOfFamily(QStringLiteral("WenQuanYi Micro Hei"));
    const auto bigEnough = [](const DrawnTextSize& size, int width, int height) {
        return size.lineHeight >= 0.2 * height || size.width > 0.8 * width;
    };
    const struct {
        QString text;
        int width;
        int height;
    } cases[] = {
        {QStringLiteral("Vantrel"), 1280, 720},                                // the height decides
        {QStringLiteral("在此指定水印文字，30字以内在此指定水印文字"), 1280, 720}, // the width decides
        {QStringLiteral("one\ntwo"), 320, 240},                                // two lines are twice as high
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FittedDrawnText fitted = FitDrawnText(microHei, c.text, c.width, c.height, 10);
        EXPECT_TRUE(bigEnough(fitted.size, c.width, c.height));
        EXPECT_EQ(fitted.size.width, MeasureDrawnText(microHei, fitted.fontSize, c.text).width);
        EXPECT_FALSE(bigEnough(MeasureDrawnText(microHei, fitted.fontSize - 1, c.text), c.width, c.height));
    }
    // Nothing to measure: the fitting still ends, once past the video's height.
    EXPECT_LE(FitDrawnText(microHei, QString(), 320, 240, 10).fontSize, 241);
    EXPECT_LE(FitDrawnText(QStringLiteral("/nonexistent.ttf"), QStringLiteral("x"), 320, 240, 10).fontSize, 241);
}

} // namespace
} // namespace vantrel
