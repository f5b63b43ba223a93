#include "runs/drawn_text.h"

#include "platform/numbers.h"
#include "runs/direct/filter_text.h"
#include "runs/fitted_picture.h"

#include <QRawFont>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// drawtext skips the LF of a CR LF and breaks the line at CR, LF, VT and FF.
QStringList LinesOf(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar c : {QChar(u'\r'), QChar(u'\v'), QChar(u'\f')})
        unified.replace(c, QChar(u'\n'));
    return unified.split(QChar(u'\n'));
}

} // namespace

DrawnTextSize MeasureDrawnText(const QString& fontFile, int pixelSize, const QString& text)
{
    const QRawFont font(fontFile, pixelSize, QFont::PreferFullHinting);
    if (!font.isValid() || pixelSize <= 0)
        return {};
    const QStringList lines = LinesOf(text);
    double width = 0;
    int top = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::max();
    for (const QString& line : lines) {
        const QList<quint32> glyphs = font.glyphIndexesForString(line);
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
        double lineWidth = 0;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Each glyph advances by whole pixels, as the hinted glyphs of the filter do.
            lineWidth += std::round(advances[i].x());
            const QRectF ink = font.boundingRect(glyphs[i]);
            top = std::max(top, static_cast<int>(std::ceil(-ink.top())));
            bottom = std::min(bottom, static_cast<int>(std::floor(-ink.bottom())));
        }
        width = std::max(width, lineWidth);
    }
    DrawnTextSize size;
    size.width = static_cast<int>(width);
    const int glyphHeight = top >= bottom ? top - bottom : 0;
    size.height = glyphHeight * static_cast<int>(lines.size());
    size.lineHeight = static_cast<int>(std::ceil(font.ascent() + font.descent())) * static_cast<int>(lines.size());
    return size;
}

FittedDrawnText FitDrawnText(const QString& fontFile, const QString& text, int videoWidth, int videoHeight,
                             int startSize)
{
    FittedDrawnText fitted{startSize, {}};
    const int largestSize = std::max(videoHeight, startSize) + 1;
    do {
        ++fitted.fontSize;
        fitted.size = MeasureDrawnText(fontFile, fitted.fontSize, text);
    } while (fitted.size.lineHeight < 0.2 * videoHeight && fitted.size.width <= 0.8 * videoWidth
             && fitted.fontSize < largestSize);
    return fitted;
}

QString DrawnTextFilter(const QString& fontFile, const QString& text, double x, double y, int fontSize,
                        const QString& colour)
{
    return SquarePixelsFilter() + QStringLiteral(",drawtext=fontfile=") + FilterGraphValue(fontFile)
           + QStringLiteral(":text=") + DrawtextText(text) + QStringLiteral(":x=") + DoubleText(x)
           + QStringLiteral(":y=") + DoubleText(y) + QStringLiteral(":fontsize=") + WholeText(fontSize)
           + QStringLiteral(":fontcolor=") + FilterGraphValue(colour) + QStringLiteral(":shadowy=0");
}

} // namespace vantrel
