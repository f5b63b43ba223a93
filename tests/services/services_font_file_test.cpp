// The font file that the text filter receives for an entry of the font list.

#include "services/font_family.h"
#include "support/qt_printers.h"

#include <QFileInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

bool HoldsAllCharacters(const QString& fontFile, const QString& text)
{
    const QRawFont font(fontFile, 12);
    for (const char32_t c : text.toUcs4())
        if (!font.supportsCharacter(c))
            return false;
    return font.isValid();
}

TEST(ResolveFontFile, AnExistingFileIsKeptAndAMissingOneFindsAFontForTheText)
{
    const QString dejaVu = FontFileOfFamily(QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(QFileInfo(dejaVu).isFile());
    EXPECT_EQ(ResolveFontFile(dejaVu, QStringLiteral("微软雅黑"), QStringLiteral("Text, 1\n2")), dejaVu);
    // A chosen Latin font lacks the Chinese characters: a font that has them draws instead.
    for (const QString& mixed : {QStringLiteral("水印"), QStringLiteral("Hello, world 逗号")}) {
        const QString fallback = ResolveFontFile(dejaVu, QStringLiteral("DejaVu Sans"), mixed);
        EXPECT_NE(fallback, dejaVu);
        EXPECT_TRUE(HoldsAllCharacters(fallback, mixed)) << fallback.toStdString();
    }
    EXPECT_FALSE(FontFileHoldsText(dejaVu, QStringLiteral("逗号")));
    EXPECT_TRUE(FontFileHoldsText(dejaVu, QStringLiteral("Ünïcode\tline\n")));
    EXPECT_FALSE(FontFileHoldsText(QStringLiteral("/nonexistent.ttf"), QStringLiteral("a")));

    // A missing Windows file of an installed family: that family's file.
    EXPECT_EQ(ResolveFontFile(QStringLiteral("/Windows/Fonts/DejaVuSans.ttf"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("text")),
              dejaVu);

    // The default entry names a family this machine lacks: a font that draws the Chinese text.
    const QString text = QStringLiteral("在此指定水印文字，30字以内");
    const QString yaHei = ResolveFontFile(QStringLiteral("/Windows/Fonts/msyh.ttc"), QStringLiteral("微软雅黑"), text);
    EXPECT_TRUE(QFileInfo(yaHei).isFile()) << yaHei.toStdString();
    EXPECT_TRUE(HoldsAllCharacters(yaHei, text)) << yaHei.toStdString();
    for (const QString& family : {QStringLiteral("华文行楷"), QStringLiteral("arial")})
        EXPECT_TRUE(QFileInfo(ResolveFontFile(QStringLiteral("/Windows/Fonts/none.ttf"), family, text)).isFile());
}

} // namespace
} // namespace vantrel
