// Fitting a watermark text to the video on the measuring label.

#include "runs/text_fitting.h"
#include "window/label_text_measure.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

bool BigEnough(const FittedText& fitted, int videoWidth, int videoHeight)
{
    return fitted.height >= 0.2 * videoHeight || fitted.width > 0.8 * videoWidth;
}

// The window's measure: the label holds the text in the canvas font.
TextMeasure On(QLabel& label)
{
    return [&label](int points) { return MeasureLabelText(label, points); };
}

FittedText MeasureAt(QLabel& label, int points)
{
    // A video of no size stops the fitting at its first size: exactly that point size, measured.
    return FitTextSize(On(label), 0, 0, points - 1);
}

TEST(FitTextSize, StopsAtTheFirstSizeThatIsTallOrWideEnough)
{
    const struct {
        QString text;
        int width;
        int height;
        int startSize;
    } cases[] = {
        {QStringLiteral("Vantrel"), 1280, 720, 10},                    // the height decides
        {QStringLiteral("在此指定水印文字，30字以内在此指定水印文字"), 1280, 720, 10}, // the width decides
        {QStringLiteral("ab"), 160, 120, 20},                          // the frame run starts at 20
    };
    for (const auto& c : cases) {
        QLabel label(c.text);
        const FittedText fitted = FitTextSize(On(label), c.width, c.height, c.startSize);
        EXPECT_GT(fitted.fontSize, c.startSize) << c.text.toStdString();
        EXPECT_TRUE(BigEnough(fitted, c.width, c.height)) << c.text.toStdString();
        EXPECT_EQ(label.font().pointSize(), fitted.fontSize);
        EXPECT_EQ(label.size(), QSize(fitted.width, fitted.height));
        if (fitted.fontSize > c.startSize + 1) {
            const FittedText smaller = MeasureAt(label, fitted.fontSize - 1);
            EXPECT_FALSE(BigEnough(smaller, c.width, c.height)) << c.text.toStdString();
        }
    }
}

TEST(FitTextSize, MeasuresTagsAsTheCharactersThatThePrintDraws)
{
    QLabel label(QStringLiteral("<i>Hello</i>, <b>world</b>"));
    const FittedText fitted = FitTextSize(On(label), 1280, 720, 10);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_GE(fitted.width, label.fontMetrics().horizontalAdvance(label.text()));
}

TEST(FitTextSize, AnEmptyTextEndsOncePastTheVideoHeight)
{
    QLabel label;
    const FittedText fitted = FitTextSize(On(label), 1280, 720, 10);
    EXPECT_LE(fitted.fontSize, 721);
}

} // namespace
} // namespace vantrel
