// The window by keyboard and at any size: Tab leaves the file grid and reaches every option box
// and button; the grid's columns keep readable widths and scroll sideways where they cannot fit;
// a mode switch never changes the window's minimum size, with the desktop's font up to 12 pt.

#include "window/controls/whole_text_tips.h"
#include "window/form1.h"
#include "window/grid_columns.h"

#include <QApplication>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <numeric>

namespace vantrel {
namespace {

class Form1Layout : public ::testing::Test {
protected:
    QTemporaryDir data;
    Form1 form{{QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/"), data.path() + u'/', data.path() + u'/'}};

    void ShowActive()
    {
        form.resize(1366, 740);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

// ---- Keyboard ----

TEST_F(Form1Layout, TabAndShiftTabLeaveTheGridArrowsMoveWithinIt)
{
    ShowActive();
    FlexGrid& grid = *form.ui.MSF;
    for (int i = 0; i < 3; ++i)
        grid.AddItem(QStringLiteral("clip %1\tmp4\t/videos\t640\t360\t3\t56").arg(i));
    grid.SetRow(1);
    struct Case { const char* keys; Qt::Key key; Qt::KeyboardModifiers modifiers; bool forwards; };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    QWidget* next = nullptr;
    QWidget* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        grid.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(grid.hasFocus());
        QTest::keyClick(&grid, Qt::Key_Down);
        EXPECT_TRUE(grid.hasFocus());
        EXPECT_EQ(grid.Row(), 2);
        QTest::keyClick(&grid, Qt::Key_Up);
        EXPECT_EQ(grid.Row(), 1);

        QTest::keyClick(&grid, c.key, c.modifiers);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_NE(focused, &grid);
        EXPECT_FALSE(grid.isAncestorOf(focused));
        QWidget*& expected = c.forwards ? next : previous;
        if (!expected)
            expected = focused;
        EXPECT_EQ(focused, expected) << focused->objectName().toStdString(); // Ctrl does as Tab does
        // The way back leads to the grid again.
        QTest::keyClick(focused, c.forwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        c.forwards ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_TRUE(grid.hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_EQ(next, form.ui.CmdAdd);
}

// The controls a person uses: buttons and boxes of every kind, fields, lists, the grid.
bool UsedByAPerson(const QWidget* control)
{
    return qobject_cast<const QAbstractButton*>(control) || qobject_cast<const TextBox*>(control)
           || qobject_cast<const ComboBox*>(control) || qobject_cast<const ListBox*>(control)
           || qobject_cast<const FlexGrid*>(control);
}

// Tab from the grid goes round the whole window and back to the grid, past every option box,
// mode button, field and command button that can be used, and stops nowhere else.
TEST_F(Form1Layout, TabReachesEveryUsableControlAndReturnsToTheGrid)
{
    ShowActive();
    form.ui.ChSHOp->SetValue(1); // the extra settings too
    QCoreApplication::processEvents();
    form.ui.MSF->setFocus(Qt::OtherFocusReason);
    QSet<QWidget*> reached;
    for (int i = 0; i < 400 && !(i > 0 && form.ui.MSF->hasFocus()); ++i) {
        reached << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_TRUE(form.ui.MSF->hasFocus());
    for (QWidget* stop : reached) {
        QWidget* control = stop;
        while (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            control = control->parentWidget(); // an editable list's text field
        EXPECT_TRUE(UsedByAPerson(control)) << control->objectName().toStdString();
    }
    int usable = 0;
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!UsedByAPerson(control) || control->objectName().isEmpty() || !control->isVisible()
            || !control->isEnabled() || control == form.ui.MSF)
            continue;
        ++usable;
        // One button of each group of exclusive option buttons takes the focus; arrows choose.
        const auto* option = qobject_cast<OptionButton*>(control);
        if (option && !option->Value())
            continue;
        EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();
    }
    EXPECT_GT(usable, 20);
}

// ---- Grid columns ----

TEST(GridColumns, KeepReadableWidthsAndFillTheViewWhereTheyFit)
{
    const QFontMetrics metrics(QApplication::font());
    const QVector<int> readable = ReadableGridColumnWidths(metrics);
    const int wide = metrics.horizontalAdvance(QChar(u'文'));
    const int together = std::accumulate(readable.begin(), readable.end(), 0);
    // Name and path: six wide characters at the least; the status a verdict with size and time.
    EXPECT_GE(readable[0], 6 * wide);
    EXPECT_GE(readable[2], 6 * wide);
    EXPECT_GE(readable[7], metrics.horizontalAdvance(QStringLiteral("Ok!0.523Mb；耗时：0:00:05")));
    EXPECT_EQ(GridRoomForFiles(metrics), together - readable[7]);

    for (const int available : {0, together / 2, together - 1, together, together + 37, together + 600, 3000}) {
        SCOPED_TRACE(available);
        const QVector<int> widths = FittedGridColumnWidths(metrics, available);
        const int sum = std::accumulate(widths.begin(), widths.end(), 0);
        for (int c = 0; c < 8; ++c)
            EXPECT_GE(widths[c], readable[c]) << c;
        if (available <= together) {
            EXPECT_EQ(widths, readable); // the grid scrolls sideways
            continue;
        }
        EXPECT_EQ(sum, available);
        for (const int number : {1, 3, 4, 5, 6})
            EXPECT_EQ(widths[number], readable[number]) << number;
        // Name and path share the spare width evenly; the status takes its part of a larger one.
        EXPECT_LE(std::abs((widths[0] - readable[0]) - (widths[2] - readable[2])), 1);
        if (available - together >= 600) {
            EXPECT_GT(widths[7], readable[7]);
        }
    }
}

TEST_F(Form1Layout, AtTheSmallestSizeTheGridScrollsSidewaysAndKeepsItsColumnsReadable)
{
    FlexGrid& grid = *form.ui.MSF;
    grid.AddItem(QStringLiteral("portrait\tmp4\t/home/someone/视频/2024 夏天的旅行\t1080\t1920\t17.5\t8000"));
    grid.SetTextMatrix(1, 7, QStringLiteral("Ok!0.123Mb；耗时：0:00:17"));
    form.show();
    QCoreApplication::processEvents();
    // A narrower window stands the option columns one above the other, which lowers the minimum.
    for (int i = 0; i < 2; ++i) {
        form.resize(form.minimumSizeHint());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(form.size(), form.minimumSizeHint());

    const QVector<int> readable = ReadableGridColumnWidths(grid.fontMetrics());
    for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_GE(grid.columnWidth(c), readable[c]) << c;
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
    for (const int column : {0, 7}) // the name and the verdict show whole
        EXPECT_FALSE(WholeTextTips::Shortened(grid, grid.model()->index(0, column))) << column;

    // At the design size everything fits again.
    form.resize(1366, 740);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
}

// ---- Window size ----

// The font a desktop gives the application, for one test's window.
class ApplicationFont {
public:
    explicit ApplicationFont(double points) : saved_(QApplication::font())
    {
        QFont font = saved_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

// The window's minimum size stays the same through every mode and panel, and fits a screen of
// 1366x768 (less a window manager's frame) with the desktop's font up to 12 pt, and one of
// 1280x720 with the usual font.
TEST(Form1Size, MinimumSizeIsTheSameInEveryModeAndFitsTheScreen)
{
    for (const double points : {9.0, 10.0, 12.0}) {
        SCOPED_TRACE(points);
        ApplicationFont font(points);
        QTemporaryDir data;
        Form1 form{{QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/"), data.path() + u'/', data.path() + u'/'}};
        form.resize(1366 - 8, 768 - 36);
        form.show();
        QCoreApplication::processEvents();
        const QSize minimum = form.minimumSizeHint();
        EXPECT_LE(minimum.width(), points > 9 ? 1366 - 8 : 1280 - 8);
        EXPECT_LE(minimum.height(), points > 9 ? 768 - 36 : 720 - 36);
        Form1Controls& ui = form.ui;
        for (QAbstractButton* step : std::initializer_list<QAbstractButton*>{
                 ui.ChSHOp, ui.OptZimu, ui.OptGen, ui.ChSHOp, ui.OptMerger, ui.OptEdit, ui.ChSHOp}) {
            SCOPED_TRACE(step->objectName().toStdString());
            step->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(form.minimumSizeHint(), minimum);
            EXPECT_EQ(form.size(), QSize(1366 - 8, 768 - 36));
        }
    }
}

} // namespace
} // namespace vantrel
