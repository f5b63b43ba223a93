// The child controls of a window (the descendant X11 windows of x11-window-fixture's window):
// the control list, lookups by class and text, reading, setting and clicking, and the trace.
#include "automation/automation_error.h"
#include "automation/mod_window.h"
#include "automation/window.h"
#include "support/x11_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// One window with these controls, in creation order (c0 .. c9); "inner" is a child of the edit.
class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random part keeps the title apart from windows of other runs, which matters where a
        // test searches by title.
        title = "Dialog " + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
        // The order of these arguments fixes the numbers that c() takes, and the nested label is
        // counted in the same row. A failed start ends SetUp here, before the window handle is
        // read.
        ASSERT_TRUE(fixture.start({"--window", title, "My Dialog",     //
                                   "--child", "Button", "OK",          // c0
                                   "--child", "Button", "Cancel",      // c1
                                   "--child", "Edit", "abc",           // c2
                                   "--nested", "Label", "inner",       // c3
                                   "--child", "Static", "Size (MB) [1.5+] *", // c4
                                   "--child", "Memo", "line one\r\nline two\nthree", // c5
                                   "--child", "ButtonBar", "x",        // c6
                                   "--child", "Static", "50%|done$",   // c7
                                   "--child", "Button", "确定",        // c8
                                   "--child", "", "no class"}));       // c9
        // The handle is set directly, so the tests of the controls do not depend on a window
        // search.
        window.MainHwnd = fixture.topLevel();
    }

    std::int32_t c(int index) const { return fixture.child(index); }

    QString title;
    X11Fixture fixture;
    clsWindow window;
};

// Builds one expected list line of four fields parted by tabs: handle 7 with class "Button" and
// text "OK" gives "7\t0\tButton\tOK\r\n".
QString Line(std::int32_t handle, const QString& className, const QString& text)
{
    return QString::number(handle) + "\t0\t" + className + u'\t' + text + "\r\n";
}

TEST_F(Controls, TheListHasTheWindowThenEveryDescendantDepthFirstOnOneLineEach)
{
    // The label stands right after the edit because it is the edit's child. In the memo's text
    // each line end, CR LF or LF alone, has become one blank, which keeps the control on a single
    // line.
    const QString expected = Line(window.MainHwnd, "MyDialog", title) + Line(c(0), "Button", "OK")
        + Line(c(1), "Button", "Cancel") + Line(c(2), "Edit", "abc") + Line(c(3), "Label", "inner")
        + Line(c(4), "Static", "Size (MB) [1.5+] *") + Line(c(5), "Memo", "line one line two three")
        + Line(c(6), "ButtonBar", "x") + Line(c(7), "Static", "50%|done$")
        + Line(c(8), "Button", "确定") + Line(c(9), "", "no class");
    EXPECT_EQ(ControlsInfo(window.MainHwnd, false), expected);

    // Each call appends one line to strControlInfo in the order of the calls, so c5 comes before
    // c0 here, unlike in the full list.
    window.EnumChildProc(c(5), 0);
    window.EnumChildProc(c(0), 0);
    EXPECT_EQ(window.strControlInfo, Line(c(5), "Memo", "line one line two three") + Line(c(0), "Button", "OK"));
}

TEST_F(Controls, LiteralLookupsMatchWholeNamesIgnoringCaseAndTakeEveryCharacterAsItself)
{
    struct Case {
        const char* name;
        bool byClass;
        int index;
        int expected; // child index, -1 the window itself, -2 none
    };
    // The number counts matches in list order: "button" is c0, c1 and c8 for 1, 2 and 3, and
    // nothing for 4, since "ButtonBar" is another class. A text also matches by its end, but only
    // after a blank: "three" finds the memo, while "done$" follows a "|" and finds nothing. The
    // dot in "S.ze" stands for itself.
    const Case cases[] = {
        {"mydialog", true, 1, -1}, // the window's own line takes part
        {"BUTTON", true, 1, 0},
        {"button", true, 2, 1},
        {"button", true, 3, 8},
        {"button", true, 4, -2},
        {"Butto", true, 1, -2}, // the whole class, not its start
        {"edit", true, 1, 2},
        {"OK", false, 1, 0},
        {"line two three", false, 1, 5}, // the text ends with a blank and the name
        {"three", false, 1, 5},
        {"line", false, 1, -2},
        {"Size (MB) [1.5+] *", false, 1, 4},
        {"[1.5+] *", false, 1, 4},
        {"S.ze (MB) [1.5+] *", false, 1, -2},
        {"50%|done$", false, 1, 7},
        {"done$", false, 1, -2},
        {"确定", false, 1, 8},
        {"no class", false, 1, 9},
    };
    for (const Case& k : cases) {
        const QString name = QString::fromUtf8(k.name);
        const std::int32_t found = k.byClass ? window.GetElementHwndByClassName(name, k.index)
                                             : window.GetElementHwndByText(name, k.index);
        // The two negative marks are resolved first, so c() is called only with a real child
        // number.
        const std::int32_t expected = k.expected == -1 ? window.MainHwnd
                                      : k.expected == -2 ? 0
                                                         : c(k.expected);
        EXPECT_EQ(found, expected) << k.name << " #" << k.index;
    }
}

TEST_F(Controls, PatternLookupsTestTheFieldAndGiveTheLastMatchWhenThereAreFewer)
{
    const bool regExp = true;
    // The matches are c0, c1 and c8, so number 2 is c1 and number 3 is c8. Numbers 7 and 0 have no
    // match of their own and give the last one.
    EXPECT_EQ(window.GetElementHwndByClassName("^button$", 2, regExp), c(1));
    EXPECT_EQ(window.GetElementHwndByClassName("^button$", 3, regExp), c(8));
    EXPECT_EQ(window.GetElementHwndByClassName("^button$", 7, regExp), c(8));
    EXPECT_EQ(window.GetElementHwndByClassName("^button$", 0, regExp), c(8));
    // Without the closing anchor "ButtonBar" matches too. The row is then c0, c1, c6, c8, and the
    // third is c6.
    EXPECT_EQ(window.GetElementHwndByClassName("^butt", 3, regExp), c(6));
    // The anchors hold at the ends of the text field, not of the whole list line, which begins
    // with the handle.
    EXPECT_EQ(window.GetElementHwndByText(R"(^\w+cel$)", 1, regExp), c(1));
    // Falling back to the last match needs at least one match; with none the result is 0.
    EXPECT_EQ(window.GetElementHwndByText("^nothing$", 1, regExp), 0);
    EXPECT_EQ(window.GetElementTextByText("^ab", 1, regExp), "abc");
    try {
        window.GetElementHwndByText("(unclosed", 1, regExp);
        // Reached only when nothing was thrown. The error is caught by hand because its number is
        // checked, not just its type.
        ADD_FAILURE() << "an invalid pattern was taken";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), AutomationError::BadPattern);
    }
}

TEST_F(Controls, ALiteralLookupHasNoMatchNumberBelowOne)
{
    // In a pattern lookup 0 gives the last match; in a literal one it is an error, even though
    // buttons exist.
    for (std::int32_t index : {0, -1}) {
        try {
            window.GetElementHwndByClassName("button", index);
            ADD_FAILURE() << index << " was taken";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.number(), AutomationError::InvalidArgument);
        }
        // The number is refused for a click as well, although a control with the text "OK" is
        // there.
        EXPECT_THROW(window.ClickElementByText("OK", index), AutomationError);
    }
}

TEST_F(Controls, TextsAreReadSetAndControlsClicked)
{
    EXPECT_EQ(window.GetElementTextByClassName("Edit"), "abc");
    EXPECT_EQ(window.GetElementTextByText("cancel"), "Cancel");
    // A lookup that finds no control gives an empty text and does not throw.
    EXPECT_EQ(window.GetElementTextByClassName("Nope"), QString());

    EXPECT_TRUE(window.SetElementTextByClassName("edit", "新的 text"));
    EXPECT_EQ(window.GetElementTextByClassName("Edit"), "新的 text");
    EXPECT_TRUE(window.SetElementTextByText("OK", "Yes"));
    // The new text is found at the same handle, so the control was changed in place. Its old name
    // "OK" then matches nothing, which is why the next call returns false.
    EXPECT_EQ(window.GetElementHwndByText("Yes"), c(0));
    EXPECT_FALSE(window.SetElementTextByText("OK", "again"));
    EXPECT_FALSE(window.SetElementTextByClassName("Nope", "x"));

    EXPECT_NE(window.ClickElementByText("Cancel"), 0);
    // A 40x20 control, clicked at its centre by a sent event.
    EXPECT_EQ(fixture.waitForLine("press").section(u' ', 1, 4), QStringLiteral("%1 20 10 1").arg(c(1)));
    // section() counts from 0, so field 1 is the second word of the line, compared here with the
    // handle of the clicked control.
    EXPECT_EQ(fixture.waitForLine("release").section(u' ', 1, 1), QString::number(c(1)));
    // The label lies inside the edit; the press must arrive at the label itself and not at its
    // parent.
    EXPECT_NE(window.ClickElementByClassName("label"), 0);
    EXPECT_EQ(fixture.waitForLine("press").section(u' ', 1, 1), QString::number(c(3)));
    EXPECT_EQ(window.ClickElementByClassName("Nope"), 0);
    EXPECT_EQ(window.ClickElementByText("Nope"), 0);
}

TEST_F(Controls, AWindowThatIsGoneListsOnlyItsOwnEmptyLineAndFindsNothing)
{
    window.MainHwnd = fixture.topLevel();
    ASSERT_EQ(window.CloseWindow(), 1);
    // MainHwnd keeps its number after the window has closed, so the list still has one line with
    // that handle, and its class and text are empty.
    EXPECT_EQ(ControlsInfo(window.MainHwnd, false), QString::number(window.MainHwnd) + "\t0\t\t\r\n");
    EXPECT_EQ(window.GetElementHwndByClassName("Button"), 0);
    EXPECT_EQ(window.GetElementTextByText("OK"), QString());
    EXPECT_FALSE(window.SetElementTextByText("OK", "x"));
    EXPECT_EQ(window.ClickElementByText("OK"), 0);
}

TEST_F(Controls, WithDebugMeLookupsAndSearchesAppendTraceEntriesAndDumpTheList)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The trace and the dump are opened below by bare file names, so the test works in a temporary
    // folder. The current folder belongs to the whole process and is set back at the end.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    window.DebugMe = true;

    EXPECT_EQ(window.GetElementHwndByClassName("Edit", 1), c(2));
    QFile trace("DEBUG.txt");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString entries = QString::fromUtf8(trace.readAll());
    trace.close();
    // Counts entries by their time stamp, at the start of the text or after a line end. The
    // further lines of an entry, such as the one with the parameters, have no stamp and are not
    // counted.
    static const QRegularExpression entryStart(QStringLiteral(R"((^|\r\n)\d{4}/\d{1,2}/\d{1,2} \d{1,2}:\d{2}:\d{2} 函数)"));
    EXPECT_EQ(entries.count(entryStart), 5) << entries.toStdString();
    EXPECT_TRUE(entries.contains(" 函数GetElementHwndByClassName被调用\r\n参数为 strClassName：Edit\t intIndex：1\r\n"));
    EXPECT_TRUE(entries.contains(" 函数GetElementHwndByClassName中调用函数getMatchHwndFromWindow\r\n"));
    EXPECT_TRUE(entries.contains(" 函数getMatchHwndFromWindow中调用函数ControlsInfo，参数为 MainHwnd："
                                 + QString::number(window.MainHwnd) + "\r\n"));
    EXPECT_TRUE(entries.endsWith(" 函数getMatchHwndFromWindow执行完毕\r\n匹配数量为：1\r\n"));

    QFile dump("controls.txt");
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // The last list line already ends in CR LF, and the dump has one more after it.
    EXPECT_EQ(QString::fromUtf8(dump.readAll()), ControlsInfo(window.MainHwnd, false) + "\r\n");
    dump.close();

    // The dump is rewritten, the trace grows.
    window.GetElementTextByClassName("Edit");
    window.GetWindowHwndByTitle(title, 0);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString more = QString::fromUtf8(trace.readAll());
    // The trace is read again from its start: the five entries of the first lookup and six more
    // from the two calls above, the title search's being the last.
    EXPECT_EQ(more.count(entryStart), 11);
    EXPECT_TRUE(more.endsWith(" 函数GetWindowHwndByTitle被调用\r\n参数为 strTitle：" + title + "\t intWaitSeconds：0\r\n"));
    EXPECT_EQ(QFileInfo("controls.txt").size(), dump.size());

    window.DebugMe = false;
    window.GetElementHwndByClassName("Edit", 1);
    EXPECT_EQ(QFileInfo("DEBUG.txt").size(), trace.size());
    // Done while the temporary folder still exists; it is deleted when `folder` goes out of scope.
    ASSERT_TRUE(QDir::setCurrent(previous));
}

TEST(WriteToFile, WritesOrAppendsOneLineAndFailsWithoutCrashing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("out.txt");
    EXPECT_TRUE(writeToFile(path, "one"));
    // With false as the third argument the text is added after the first line. The line end inside
    // it stays, and one is added after it, which makes three lines.
    EXPECT_TRUE(writeToFile(path, "two\r\nthree", false));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "one\r\ntwo\r\nthree\r\n");
    file.close();
    // The member function replaces the contents by default: the three earlier lines are gone.
    EXPECT_TRUE(clsWindow().writeToFile(path, "new"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new\r\n");

    // A folder cannot be opened as a file, and a missing parent folder is not created; both show
    // up as false.
    EXPECT_FALSE(writeToFile(folder.path(), "a folder"));
    EXPECT_FALSE(writeToFile(folder.filePath("missing/out.txt"), "no folder", false));
}

} // namespace
} // namespace vantrel
