/*
 * Runs the two regular expression helpers over tables of text, pattern and expected outcome, then
 * gives them patterns that cannot compile and one very long line. The rows pin down the matching
 * rules: letter case is ignored, ^ and $ hold at the line ends of CR LF text, and $ groups work in
 * replacements. A bad pattern has to surface as an AutomationError.
 */
#include "automation/automation_error.h"
#include "automation/mod_window.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(RegExpTest, IgnoresCaseAndAnchorsAtEveryLineOfCrLfText)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // In the third row abc is followed directly by \r, so $ has to hold before the carriage
    // return, not just before \n. The fourth row fails because Edi is followed by t, not by white
    // space.
    const Case cases[] = {
        {"Button", "^button$", true},
        {"1\t0\tEdit\tabc\r\n2\t0\tButton\tOK\r\n", R"(^2\s+\d+\sbutton\s.*?$)", true},
        {"1\t0\tEdit\tabc\r\n", R"(^(\d+)\s+\d+\s.*?\sabc$)", true},
        {"1\t0\tEdit\tabc\r\n", R"(^\d+\s+\d+\sEdi\s)", false},
        {"line one\nline two", "^line two$", true},
        {"a.b", R"(a\.b)", true},
        {"axb", R"(a\.b)", false},
        {"中文标题 123", R"(^中文.{2}\s\d{3}$)", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegExpTest(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
            << c.text << " / " << c.pattern;
    }
}

TEST(RegExpReplace, ReplacesEveryMatchWithGroupsInTheReplacement)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    };
    // In the escape row +-\. is a range from + to the full stop, which takes in the comma and the
    // hyphen too; hence \, and \- in the result.
    const Case cases[] = {
        // The escape that literal control lookups apply to a name.
        {R"(a+b.c(d)[e]{f}?*\g,h-i)", R"(([\\+-\.()\[\]{}?*]))", R"(\$1)",
         R"(a\+b\.c\(d\)\[e\]\{f\}\?\*\\g\,h\-i)"},
        {"2026-12-17", R"((\d+)-(\d+)-(\d+))", "$3.$2.$1", "17.12.2026"},
        {"aAa", "a", "[$&]", "[a][A][a]"},
        {"cost", "cost", "$$5", "$5"},
        {"ab", "(a)", "$2$1", "$2ab"}, // no group 2: stays as written
        {"x", "y", "z", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegExpReplace(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern),
                                QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.result))
            << c.text << " / " << c.pattern;
    }
}

TEST(RegExpTest, AnInvalidPatternIsAClearErrorToTheCaller)
{
    for (const char* pattern : {"([a", "(unclosed", "*start", "a{2,1}"}) {
        try {
            RegExpTest(QStringLiteral("text"), QString::fromUtf8(pattern));
            ADD_FAILURE() << pattern << " was taken";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.number(), AutomationError::BadPattern);
            // The description has to quote the pattern, so that a caller can tell which one
            // failed.
            EXPECT_TRUE(error.description().contains(QString::fromUtf8(pattern))) << pattern;
        }
    }
    EXPECT_THROW(RegExpReplace(QStringLiteral("text"), QStringLiteral("(["), {}), AutomationError);
}

TEST(RegExpTest, ALineAsLongAsAControlTextCanBeIsMatched)
{
    // A recursive matcher overflows the stack on a line this long.
    const QString list = QStringLiteral("1\t0\tEdit\t") + QString(64000, u'x') + QStringLiteral("\r\n");
    // The lazy second group has to grow over all 64000 x characters before $ holds at the \r\n.
    EXPECT_TRUE(RegExpTest(list, QStringLiteral(R"(^(\d+)\s+\d+\s+[^\s]*?\s([^\r\n]*?)$)")));
}

} // namespace
} // namespace vantrel
