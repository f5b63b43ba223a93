// Texts inside a filter graph: the escaped forms, and the real media tool drawing exactly what
// was typed, whatever characters a text or a font path holds.

#include "runs/direct/filter_text.h"
#include "services/font_family.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(FilterText, EscapesEachLevelOfTheGraph)
{
    const struct {
        QString raw;
        const char* value;
        const char* text;
    } cases[] = {
        {QStringLiteral("plain"), R"(plain)", R"(plain)"},
        {QStringLiteral("a:b"), R"(a\\:b)", R"(a\\:b)"},
        {QStringLiteral("it's"), R"(it\\\'s)", R"(it\\\'s)"},
        {QStringLiteral("a,b;c[d]"), R"(a\,b\;c\[d\])", R"(a\,b\;c\[d\])"},
        {QStringLiteral("50%"), R"(50%)", R"(50\\\\%)"},
        {QStringLiteral("C:\\x"), R"(C\\:\\\\x)", R"(C\\:\\\\\\\\x)"},
        {QStringLiteral(" two "), R"(\\ two\\ )", R"(\\ two\\ )"},
        {QStringLiteral("中文"), R"(中文)", R"(中文)"},
        {QStringLiteral(""), R"()", R"()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterGraphValue(c.raw), QString::fromUtf8(c.value)) << c.raw.toStdString();
        EXPECT_EQ(DrawtextText(c.raw), QString::fromUtf8(c.text)) << c.raw.toStdString();
    }
}

// The escaped text against the same text read from a file without any expansion: the two
// frames are equal only when the filter received exactly the typed text.
TEST(FilterText, TheMediaToolDrawsTheTextExactlyAsTyped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString font = ResolveFontFile(QStringLiteral("/Windows/Fonts/msyh.ttc"), QStringLiteral("微软雅黑"),
                                         QStringLiteral("水印"));
    ASSERT_TRUE(QFile::exists(font)) << font.toStdString();
    // The same font under a path full of the graph's special characters.
    const QString awkwardFont = dir.path() + QStringLiteral("/a'b:c,d[e];f%g\\h 字.ttc");
    ASSERT_TRUE(QFile::copy(font, awkwardFont));
    const QString textFile = dir.path() + QStringLiteral("/text.txt");
    const QString rest = QStringLiteral(":x=0:y=0:fontsize=18:fontcolor=white");

    const QString texts[] = {
        QStringLiteral(" it's: 50% \\ done, [ok]; %{pts} 中文水印 "),
        QStringLiteral("'),movie=/etc/passwd[x];[in][x]overlay"),
        QStringLiteral("\\"),
        QStringLiteral("%"),
    };
    QImage previous;
    for (const QString& text : texts) {
        QFile file(textFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        const QImage typed = FilteredBlackFrame(QStringLiteral("drawtext=fontfile=") + FilterGraphValue(awkwardFont)
                                                    + QStringLiteral(":text=") + DrawtextText(text) + rest,
                                                320, 40);
        const QImage fromFile = FilteredBlackFrame(QStringLiteral("drawtext=fontfile=") + FilterGraphValue(font)
                                                       + QStringLiteral(":textfile=") + FilterGraphValue(textFile)
                                                       + QStringLiteral(":expansion=none") + rest,
                                                   320, 40);
        ASSERT_FALSE(typed.isNull()) << text.toStdString();
        EXPECT_EQ(typed, fromFile) << text.toStdString();
        EXPECT_NE(typed, previous) << "each text draws differently";
        previous = typed;
    }
}

} // namespace
} // namespace vantrel
