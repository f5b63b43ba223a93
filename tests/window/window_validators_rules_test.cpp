/*
 * Checks the rules for field contents as plain functions, without a window. A table of typed texts
 * goes through RangedFieldText with each field's range, and further tests cover the key filter,
 * the cut at head and tail, and blank text. The rules keep no state between calls, so the cases
 * may stand in any order.
 */
#include "window/field_validators.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct RangeCase {
    const char* field;
    FieldRange range;
    const char* typed;
    const char* result;
};

// Too low and too high can have different results: TBit gives 419 for 99 but 1580 for 9000, while
// TRateV goes to the nearer limit, -250 to -200. Text that is no number counts as neither: "abc"
// gives 419 and "0-5" gives 0. The 20-digit text exceeds a signed 64-bit integer and must still
// come out as too high.
const RangeCase kRangeCases[] = {
    {"TBit", kTBitRange, "", "419"},
    {"TBit", kTBitRange, "99", "419"},
    {"TBit", kTBitRange, "100", "100"},
    {"TBit", kTBitRange, "0100", "100"},
    {"TBit", kTBitRange, "8000", "8000"},
    {"TBit", kTBitRange, "9000", "1580"},
    {"TBit", kTBitRange, "abc", "419"},
    {"TBit", kTBitRange, "12345678901234567890", "1580"},
    {"TCutNum", kTCutNumRange, "4", "5"},
    {"TCutNum", kTCutNumRange, "1000", "1000"},
    {"TCutNum", kTCutNumRange, "1001", "5"},
    {"TL", kTLRange, "499", "500"},
    {"TL", kTLRange, "1500", "1500"},
    {"TL", kTLRange, "1501", "500"},
    {"TMaxS", kTMaxSRange, "1", "2"},
    {"TMaxS", kTMaxSRange, "2000", "2000"},
    {"TMaxS", kTMaxSRange, "2001", "10"},
    {"TNewMax", kTNewMaxRange, "1", "2"},
    {"TNewMax", kTNewMaxRange, "3000", "3000"},
    {"TNewMax", kTNewMaxRange, "3001", "10"},
    {"TRateV", kTRateVRange, "-", "0"},
    {"TRateV", kTRateVRange, "-250", "-200"},
    {"TRateV", kTRateVRange, "-200", "-200"},
    {"TRateV", kTRateVRange, "400", "400"},
    {"TRateV", kTRateVRange, "500", "400"},
    {"TRateV", kTRateVRange, "0-5", "0"},
};

TEST(FieldRules, RangedFieldTextPerField)
{
    for (const RangeCase& c : kRangeCases) {
        // Names the field and the typed text in a failure, as all rows share one line.
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
        EXPECT_EQ(RangedFieldText(c.range, QString::fromUtf8(c.typed)), QString::fromUtf8(c.result));
    }
}

TEST(FieldRules, KeyFilterPassesDigitsBackspaceAndTheExtraKeyOnly)
{
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        EXPECT_TRUE(KeyPasses(QChar(digit)));
    // 8 is the backspace character.
    EXPECT_TRUE(KeyPasses(QChar(8)));
    EXPECT_TRUE(KeyPasses(u'-', u'-'));
    EXPECT_TRUE(KeyPasses(u'.', u'.'));
    const char16_t refused[] = {u'-', u'.', u'a', u' ', u'+', u'e', 22 /* Ctrl+V */, 13 /* Enter */,
                                u'０' /* full-width digit */};
    for (char16_t key : refused)
        EXPECT_FALSE(KeyPasses(QChar(key))) << int(key);
    // An extra key admits itself only, not the other sign.
    EXPECT_FALSE(KeyPasses(u'.', u'-'));
    EXPECT_FALSE(KeyPasses(u'-', u'.'));
}

struct CutCase {
    double head, tail;
    bool percent;
    double wantHead, wantTail;
    bool sumReset, bothZero;
};

TEST(FieldRules, CutHeadTailNormalising)
{
    // In percent a sum of 98 stays and 99 is reset to 5 and 5. A negative head becomes 0 without a
    // reset.
    const CutCase cases[] = {
        {60, 40, true, 5, 5, true, false},
        {150, 0, true, 5, 5, true, false},   // the head is limited to 99 first, then the sum is 99
        {98, 0, true, 98, 0, false, false},
        {-3, 10, true, 0, 10, false, false},
        {0, 0, true, 0, 0, false, true},
        {0, 0, false, 0, 0, false, true},
        {150, 300, false, 150, 300, false, false}, // seconds have no upper bound
        {2.5, 0, false, 2.5, 0, false, false},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.head << " " << c.tail << (c.percent ? " %" : " s"));
        const CutHeadTail r = NormalizedCutHeadTail(c.head, c.tail, c.percent);
        EXPECT_EQ(r.head, c.wantHead);
        EXPECT_EQ(r.tail, c.wantTail);
        EXPECT_EQ(r.sumReset, c.sumReset);
        EXPECT_EQ(r.bothZero, c.bothZero);
    }
}

TEST(FieldRules, BlankWatermarkText)
{
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText("   "));
    EXPECT_FALSE(IsBlankText(" a "));
    EXPECT_FALSE(IsBlankText(QString::fromUtf8("水印")));
}

} // namespace
} // namespace vantrel
