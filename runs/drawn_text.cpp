#include "runs/drawn_text.h"

#include "platform/numbers.h"
#include "runs/direct/filter_text.h"
#include "runs/fitted_picture.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <optional>

namespace vantrel {

namespace {

// drawtext breaks the line at LF, VT, FF and CR, and skips the LF of a CR LF.
bool IsLineBreak(uint code)
{
    return code == U'\n' || code == U'\v' || code == U'\f' || code == U'\r';
}

// drawtext's tab stops: every 4 blanks.
constexpr int kTabStopBlanks = 4;

// The first face of a font file, as drawtext opens it with FreeType.
class DrawtextFace {
public:
    explicit DrawtextFace(const QString& fontFile)
    {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        if (FT_New_Face(library_, QFile::encodeName(fontFile).constData(), 0, &face_) != 0)
            face_ = nullptr;
    }
    ~DrawtextFace()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    DrawtextFace(const DrawtextFace&) = delete;
    DrawtextFace& operator=(const DrawtextFace&) = delete;

    // One pass over the text, each glyph loaded once: the fitting measures it at every size.
    DrawnTextSize Measure(int pixelSize, const QString& text)
    {
        if (!face_ || pixelSize <= 0 || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return {};
        const bool kerning = FT_HAS_KERNING(face_);
        const int tabStop = kTabStopBlanks * Advance(U' ');
        // A line is as high as every glyph of the text reaches, the line breaks' own glyphs
        // included (in many fonts the tall missing-glyph box): measured without them, the lower
        // lines of a text were drawn below the frame's edge.
        int top = 0;
        int bottom = 0;
        bool anyLoaded = false;
        // The widest line, advancing as drawtext does: by whole pixels, tabs to the next stop, and
        // kerned by the fonts' kerning table asked with the characters' codes, as this drawtext asks.
        int widest = 0;
        int x = 0;
        int lines = 1;
        uint previous = 0;
        std::optional<uint> previousDrawn;
        for (const uint code : text.toUcs4()) {
            const bool loaded = Load(code);
            const FT_GlyphSlot glyph = face_->glyph;
            if (loaded) {
                // The glyph's bitmap box, which loading presets without rendering.
                const int glyphTop = glyph->bitmap_top;
                const int glyphBottom = glyph->bitmap_top - static_cast<int>(glyph->bitmap.rows);
                top = anyLoaded ? std::max(top, glyphTop) : glyphTop;
                bottom = anyLoaded ? std::min(bottom, glyphBottom) : glyphBottom;
                anyLoaded = true;
            }
            const bool lineFeedOfCrLf = previous == U'\r' && code == U'\n';
            previous = code;
            if (lineFeedOfCrLf)
                continue;
            if (IsLineBreak(code)) {
                ++lines;
                widest = std::max(widest, x);
                x = 0;
                continue;
            }
            if (kerning && previousDrawn && code != 0) {
                FT_Vector delta{};
                FT_Get_Kerning(face_, *previousDrawn, code, FT_KERNING_DEFAULT, &delta);
                x += static_cast<int>(delta.x >> 6);
            }
            previousDrawn = code;
            if (code == U'\t')
                x = tabStop > 0 ? (x / tabStop + 1) * tabStop : x;
            else if (loaded)
                x += static_cast<int>(glyph->advance.x >> 6);
        }
        if (!anyLoaded)
            return {};
        DrawnTextSize size;
        size.width = std::max(widest, x);
        size.height = (top - bottom) * lines;
        const FT_Size_Metrics& metrics = face_->size->metrics;
        size.lineHeight = static_cast<int>((metrics.ascender - metrics.descender + 63) >> 6) * lines;
        return size;
    }

private:
    bool Load(uint code) { return FT_Load_Char(face_, code, FT_LOAD_DEFAULT) == 0; }

    int Advance(uint code) { return Load(code) ? static_cast<int>(face_->glyph->advance.x >> 6) : 0; }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

} // namespace

DrawnTextSize MeasureDrawnText(const QString& fontFile, int pixelSize, const QString& text)
{
    return DrawtextFace(fontFile).Measure(pixelSize, text);
}

FittedDrawnText FitDrawnText(const QString& fontFile, const QString& text, int videoWidth, int videoHeight,
                             int startSize)
{
    DrawtextFace face(fontFile);
    FittedDrawnText fitted{startSize, {}};
    const int largestSize = std::max(videoHeight, startSize) + 1;
    do {
        ++fitted.fontSize;
        fitted.size = face.Measure(fitted.fontSize, text);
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
