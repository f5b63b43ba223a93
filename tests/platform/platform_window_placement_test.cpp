// Where a window opens inside a screen's available area, its frame included.

#include "platform/window_placement.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(WindowPlacement, WantedSizeWhereItFitsElseTheLargestThatDoesCentredWithItsFrame)
{
    const QMargins frame(1, 20, 1, 5);
    const QSize design(1366, 740);
    const QSize minimum(1100, 480);
    struct Case { QRect area; QRect expected; };
    const Case cases[] = {
        // The design size fits: centred, frame included.
        {QRect(0, 0, 1920, 1080), QRect(277, 177, 1366, 740)},
        // A panel at the top takes 30 pixels: the area starts below it.
        {QRect(0, 30, 1920, 1050), QRect(277, 192, 1366, 740)},
        // 1280x720 (and 1920x1080 at a scale of 1.5): as large as the area less the frame.
        {QRect(0, 0, 1280, 720), QRect(1, 20, 1278, 695)},
        {QRect(0, 0, 1366, 768), QRect(1, 21, 1364, 740)},
        // Smaller than the window's minimum: the minimum, at the area's corner.
        {QRect(0, 0, 1024, 600), QRect(1, 20, 1100, 575)},
        {QRect(0, 0, 800, 400), QRect(1, 20, 1100, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2+%3").arg(c.area.width()).arg(c.area.height()).arg(c.area.y()).toStdString());
        const QRect placed = GeometryInsideArea(c.area, frame, design, minimum);
        EXPECT_EQ(placed, c.expected);
        if (c.area.width() >= minimum.width() + 2 && c.area.height() >= minimum.height() + 25) {
            EXPECT_TRUE(c.area.contains(placed.marginsAdded(frame)));
        }
    }
}

} // namespace
} // namespace vantrel
