/*
 * Sends hand-made wheel events to a ten-row table through an event filter and checks which row is
 * current after each one. The steps share one grid, so each expected row builds on the steps
 * before it, and their order matters.
 */
#include "services/wheel_scroll.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

void Turn(QWidget* target, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
          Qt::MouseButtons buttons = Qt::NoButton)
{
    const QPointF at(5, 5);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, buttons, modifiers,
                      Qt::NoScrollPhase, false);
    // Delivered before the call returns, and through the target's event filters, so the current
    // row can be read straight afterwards.
    QApplication::sendEvent(target, &event);
}

TEST(ServicesWheel, OneNotchMovesTheGridOneRow)
{
    QTableWidget grid(10, 3);
    FormWheelProc wheel;
    grid.viewport()->installEventFilter(&wheel);
    grid.show();
    grid.activateWindow();
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setCurrentCell(3, 0);

    struct Step {
        const char* what;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        int rowAfter;
    };
    // From row 3, the first three turns lead to 4, 3 and 4. The other five must leave row 4 alone:
    // a double notch, a part notch, and single notches with a key or button held.
    const Step steps[] = {
        {"one notch towards the user", {0, -120}, Qt::NoModifier, Qt::NoButton, 4},
        {"one notch away", {0, 120}, Qt::NoModifier, Qt::NoButton, 3},
        {"horizontal notch", {-120, 0}, Qt::NoModifier, Qt::NoButton, 4},
        {"two notches in one event", {0, -240}, Qt::NoModifier, Qt::NoButton, 4},
        {"a fine-grained turn", {0, -40}, Qt::NoModifier, Qt::NoButton, 4},
        {"shift held", {0, -120}, Qt::ShiftModifier, Qt::NoButton, 4},
        {"control held", {0, 120}, Qt::ControlModifier, Qt::NoButton, 4},
        {"left button held", {0, -120}, Qt::NoModifier, Qt::LeftButton, 4},
    };
    for (const Step& step : steps) {
        Turn(grid.viewport(), step.angle, step.modifiers, step.buttons);
        EXPECT_EQ(grid.currentRow(), step.rowAfter) << step.what;
    }
}

} // namespace
} // namespace vantrel
