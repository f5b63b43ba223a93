/*
 * Checks the rules behind the option lists as plain function calls, without opening a window. A
 * list index becomes an overlay expression or a colour, and typed size text becomes a checked
 * width, height and rewritten text with a number of beeps. The cases with many inputs run from
 * tables, and each failure prints its index or typed text.
 */
#include "window/position_lists.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PositionLists, OverlayExpressionPerEntry)
{
    const char* expected[] = {
        "main_w-overlay_w-10:10",
        "main_w-overlay_w-10:main_h-overlay_h-10",
        "10:10",
        "10:main_h-overlay_h-10",
        "main_w/2-overlay_w/2-5:main_h-overlay_h-10",
        "main_w/2-overlay_w/2-5:10",
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(OverlayPositionFor(i), QString::fromLatin1(expected[i])) << i;
    // The indexes just outside 0 to 5 give a result that tests false, not an expression.
    EXPECT_FALSE(OverlayPositionFor(-1));
    EXPECT_FALSE(OverlayPositionFor(6));
}

TEST(PositionLists, TextColourPerEntry)
{
    EXPECT_EQ(TextWatermarkColour(0), QColor(255, 255, 255));
    EXPECT_EQ(TextWatermarkColour(1), QColor(255, 0, 0));
    EXPECT_EQ(TextWatermarkColour(2), QColor(255, 255, 0));
    EXPECT_EQ(TextWatermarkColour(3), QColor(255, 0, 255));
    // Index -1 gets the same colour as entry 3.
    EXPECT_EQ(TextWatermarkColour(-1), QColor(255, 0, 255));
    EXPECT_EQ(ColourFromComponents("148,0,211"), QColor(148, 0, 211));
}

struct SizeCase {
    const char* typed;
    const char* width;
    const char* height;
    const char* text;
    int beeps;
};

TEST(PositionLists, SizeTextAfterEditing)
{
    // An odd side rises to the next even number with one beep per side, so 1281x721 gives 1282x722
    // and two beeps. Text that does not yield two whole numbers is replaced as a whole by 1280x720
    // with a single beep, also when it mixes both separators. The space after 480 survives.
    const SizeCase cases[] = {
        {"1280x720", "1280", "720", "1280x720", 0},
        {"640×480 ", "640", "480 ", "640x480 ", 0},
        {"1281x721", "1282", "722", "1282x722", 2},
        {"1281×720", "1282", "720", "1282x720", 1},
        {"big", "1280", "720", "1280x720", 1},
        {"", "1280", "720", "1280x720", 1},
        {"1280x", "1280", "720", "1280x720", 1},
        {"axb", "1280", "720", "1280x720", 1},
        {"12.5x720", "1280", "720", "1280x720", 1},
        {"1920x1080×5", "1280", "720", "1280x720", 1},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const CheckedSize checked = CheckSizeText(QString::fromUtf8(c.typed));
        EXPECT_EQ(checked.sides.width, QString::fromUtf8(c.width));
        EXPECT_EQ(checked.sides.height, QString::fromUtf8(c.height));
        EXPECT_EQ(checked.text, QString::fromUtf8(c.text));
        EXPECT_EQ(checked.beeps, c.beeps);
    }
}

TEST(PositionLists, SizeItemSplitsAtTheFirstKindOfSeparator)
{
    // Splitting alone changes nothing in the parts, so the trailing space stays with the height.
    const auto sides = SplitSizeText(QString::fromUtf8("540×960 "));
    ASSERT_TRUE(sides);
    EXPECT_EQ(sides->width, "540");
    EXPECT_EQ(sides->height, "960 ");
    EXPECT_FALSE(SplitSizeText("1280*720"));
}

} // namespace
} // namespace vantrel
