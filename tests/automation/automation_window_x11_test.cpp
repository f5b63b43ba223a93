// clsWindow on the test command's Xvfb display, which runs no window manager: top-level windows
// are the mapped children of the root window. The windows are x11-window-fixture's.
#include "automation/automation_error.h"
#include "automation/window.h"
#include "support/empty_window_values.h"
#include "support/x11_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace vantrel {
namespace {

// A title no other test's window carries.
QString UniqueTitle(const QString& stem)
{
    // The first eight characters of a random UUID are hex digits, so the stem "tag" gives
    // something like "tag 1a2b3c4d". The space matters to the command line test, which expects a
    // title with a space to be quoted.
    return stem + u' ' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// The test's own view of the server, independent of the code under test.
class ServerView {
public:
    // A null name makes Xlib take the display from DISPLAY. This is a second connection, so it
    // sees a change only once the server has carried out the request made on the library's own
    // connection.
    ServerView() : display_(XOpenDisplay(nullptr)) {}
    ~ServerView()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    bool isMapped(std::int32_t window)
    {
        XWindowAttributes attributes{};
        // IsViewable asks that the window and its ancestors are all mapped; for a child of the
        // root that comes down to the window itself.
        return XGetWindowAttributes(display_, Window(window), &attributes)
            && attributes.map_state == IsViewable;
    }
    // The position of the window among the root's children, bottom first.
    int stackingPosition(std::int32_t window) { return int(rootChildren().indexOf(Window(window))); }
    // The root's children come bottom first, so the top window has the last index. A window that
    // is not a child of the root gets position -1 and equals neither end of a filled list.
    int topPosition() { return int(rootChildren().size()) - 1; }
    std::int32_t focus()
    {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display_, &focused, &revert);
        // The server may also answer 0 (None) or 1 (PointerRoot) here, which are not window ids
        // and so never equal a fixture window.
        return std::int32_t(focused);
    }

private:
    QList<Window> rootChildren()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
        // The ids are copied into the list before XFree releases Xlib's array. With no children
        // the pointer is null and the count 0, which gives an empty list.
        QList<Window> list(children, children + count);
        if (children)
            XFree(children);
        return list;
    }

    Display* display_;
};

qint64 MillisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

// The count passed to the search is the number of repeats after the first try: 1 means two tries
// with one 500 ms pause, 0 means one try and no pause.
TEST(WindowTitleSearch, ExactTitleFindsOnlyTheWholeTitleAndPacesItsTries)
{
    const QString tag = UniqueTitle(QStringLiteral("tag"));
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", "DuzEdeda.exe " + tag, "Tool"}));
    clsWindow window;

    // A title that merely contains the text is not found: two tries, one 500 ms wait.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // At 50 ms a tick, a 500 ms pause leaves room for about ten; asking for six allows for a busy
    // machine, yet fails if the pause blocks the event loop.
    ticker.start(50);
    const qint64 missed = MillisecondsOf([&] { EXPECT_EQ(window.GetWindowHwndByTitle(tag, 1), 0); });
    EXPECT_GE(missed, 500);
    EXPECT_LT(missed, 900);
    EXPECT_GE(ticks, 6) << "the caller's events run during the search";
    EXPECT_EQ(window.MainHwnd, 0);

    EXPECT_LT(MillisecondsOf([&] { EXPECT_EQ(window.GetWindowHwndByTitle(tag, 0), 0); }), 200);
    EXPECT_LT(MillisecondsOf([&] { EXPECT_EQ(window.GetWindowHwndByTitle(tag, -3), 0); }), 200);

    EXPECT_EQ(window.GetWindowHwndByTitle("DuzEdeda.exe " + tag, 1), fixture.topLevel());
    EXPECT_EQ(window.MainHwnd, fixture.topLevel());
}

TEST(WindowTitleSearch, ExactTitleFindsAWindowThatAppearsDuringTheSearch)
{
    const QString title = UniqueTitle(QStringLiteral("late"));
    X11Fixture fixture;
    // The timer can fire only while the search below runs the event loop. The tries at about 0 and
    // 500 ms come too early; a count of 5 leaves some 2.5 s of pauses for the window to turn up.
    QTimer::singleShot(700, [&] { fixture.start({"--window", title, "Late"}); });
    clsWindow window;
    EXPECT_GT(window.GetWindowHwndByTitle(title, 5), 0);
    EXPECT_EQ(window.MainHwnd, fixture.topLevel());
}

TEST(WindowTitleSearch, ContainedTitleKeepsLetterCaseSkipsOneWindowAndWalksTwiceWhenFruitless)
{
    const QString tag = UniqueTitle(QStringLiteral("Player"));
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", "first " + tag, "A", "--window", "second " + tag, "B"}));
    clsWindow window;
    // Front first: the window mapped last is on top.
    EXPECT_EQ(window.GetWindowHwndByTitleEx(tag, 1), fixture.topLevel(1));
    // The last argument names a window to pass over. With the front window skipped, the search
    // goes on to the one below it, which carries the tag too.
    EXPECT_EQ(window.GetWindowHwndByTitleEx(tag, 1, {}, fixture.topLevel(1)), fixture.topLevel(0));
    EXPECT_EQ(window.MainHwnd, fixture.topLevel(0));
    EXPECT_EQ(window.GetWindowHwndByTitleEx("first " + tag, 0, QString::number(fixture.pid())),
              fixture.topLevel(0));

    // The tag holds "Player", so its upper case form matches no title. The same count of 1 costs
    // the exact search about 500 ms, but here at least 1000 ms, because a fruitless search walks
    // the windows twice.
    const qint64 missed = MillisecondsOf([&] {
        EXPECT_EQ(window.GetWindowHwndByTitleEx(tag.toUpper(), 1), 0);
    });
    EXPECT_GE(missed, 1000);
    EXPECT_LT(missed, 1500);
    // The earlier searches left a found window in MainHwnd. A miss has to clear it, or later calls
    // would act on the old target.
    EXPECT_EQ(window.MainHwnd, 0);
    EXPECT_LT(MillisecondsOf([&] { EXPECT_EQ(window.GetWindowHwndByTitleEx(tag, -1), 0); }), 100);
    // A process filter that no window matches finds nothing, not another process's window.
    EXPECT_EQ(window.GetWindowHwndByTitleEx(tag, 0, QStringLiteral("1")), 0);
    EXPECT_EQ(window.MainHwnd, 0);
}

TEST(WindowTitleSearch, TitlesInChineseAndPatternsWork)
{
    const QString tag = UniqueTitle(QStringLiteral("视频"));
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", "转换 " + tag, "Zh", "--window", "旧式 " + tag, "Old",
                               "--legacy-title"}));
    clsWindow window;
    EXPECT_EQ(window.GetWindowHwndByTitle("转换 " + tag, 0), fixture.topLevel(0));
    // WM_NAME alone, as older programs set it (compound text for these characters).
    EXPECT_EQ(window.GetWindowHwndByTitle("旧式 " + tag, 0), fixture.topLevel(1));
    EXPECT_EQ(window.Caption(), "旧式 " + tag);
    // The dot stands for 换 and \s for the space after it. The tag is escaped so that its
    // characters are taken literally.
    EXPECT_EQ(window.GetWindowHwndByTitleRegExp("^转.\\s" + QRegularExpression::escape(tag) + "$", 0),
              fixture.topLevel(0));
    EXPECT_THROW(window.GetWindowHwndByTitleRegExp(QStringLiteral("([unclosed"), 0), AutomationError);
}

// The size asked for is the inside: 200 by 100 plus a 1-pixel border on both sides reads as 202 by
// 102.
TEST(WindowGeometry, ReadsAndMovesTheOuterRectangle)
{
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", UniqueTitle("geometry"), "G", "--geometry", "30", "40",
                               "200", "100"}));
    clsWindow window;
    window.MainHwnd = fixture.topLevel();
    // The fixture's windows have a 1-pixel border, which the outer rectangle includes.
    EXPECT_EQ(window.Left(), 30);
    EXPECT_EQ(window.Top(), 40);
    EXPECT_EQ(window.Width(), 202);
    EXPECT_EQ(window.Height(), 102);

    // Both halves go to the even neighbour: 100.5 becomes 100 and 121.5 becomes 122. Rounding
    // halves up would give 101 for the first.
    EXPECT_NE(window.Move(100.5, 121.5, 302, 152), 0); // halves to even
    EXPECT_EQ(window.Left(), 100);
    EXPECT_EQ(window.Top(), 122);
    EXPECT_EQ(window.Width(), 302);
    EXPECT_EQ(window.Height(), 152);
    // Setting one value has to leave the others as the last Move put them: Top stays 122 and Width
    // 302.
    window.Left(5);
    window.Height(52);
    EXPECT_EQ(window.Left(), 5);
    EXPECT_EQ(window.Top(), 122);
    EXPECT_EQ(window.Height(), 52);
    EXPECT_EQ(window.Width(), 302);

    try {
        // 3e9 is above 2147483647, the largest 32-bit position. The error has to come before the
        // window is touched, so Left still reads 5 afterwards.
        window.Move(3e9);
        ADD_FAILURE() << "a position beyond 32 bits was taken";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), AutomationError::Overflow);
    }
    EXPECT_EQ(window.Left(), 5);
}

TEST(WindowStates, StackingAndShowStatesActOnTheTargetWindow)
{
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", UniqueTitle("states"), "S"}));
    ServerView server;
    clsWindow window;
    window.MainHwnd = fixture.topLevel();

    // ServerView asks on its own connection, and the server keeps no order between two
    // connections. These members therefore have to wait until the server has handled their request
    // before they return.
    EXPECT_NE(window.SetPosBottom(), 0);
    EXPECT_EQ(server.stackingPosition(window.MainHwnd), 0);
    EXPECT_NE(window.SetPosFront(), 0);
    EXPECT_EQ(server.stackingPosition(window.MainHwnd), server.topPosition());
    EXPECT_NE(window.SetPosNormal(), 0);

    EXPECT_NE(window.Hide(), 0);
    EXPECT_FALSE(server.isMapped(window.MainHwnd));
    // The search gets an object of its own because a miss sets MainHwnd to 0, which would lose the
    // target of the steps that follow.
    clsWindow search;
    EXPECT_EQ(search.GetWindowHwndByTitle(window.Caption(), 0), 0) << "hidden windows are not listed";
    EXPECT_NE(window.Show(), 0);
    EXPECT_TRUE(server.isMapped(window.MainHwnd));
    // Hidden again first, so that Normal has a window to map and the check after it proves
    // something.
    window.Hide();
    EXPECT_NE(window.Normal(), 0);
    EXPECT_TRUE(server.isMapped(window.MainHwnd));
    // No window manager runs on this display to act on these two, so just their return values are
    // checked.
    EXPECT_NE(window.Maximized(), 0);
    EXPECT_NE(window.Minimized(), 0);

    // X gives the focus only to a viewable window, so the window has to be viewable again, or
    // still, after the call to Minimized.
    window.Focus();
    EXPECT_EQ(server.focus(), window.MainHwnd);
}

TEST(WindowStates, WithoutATargetGuardedMembersGiveTheirEmptyValueAndChangeNothing)
{
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", UniqueTitle("untouched"), "U"}));
    ServerView server;
    // Zero and a negative handle both count as no target. AppName and AppCommandLine give empty
    // text here, whereas for a window that has closed they throw.
    for (std::int32_t handle : {0, -5}) {
        clsWindow window;
        window.MainHwnd = handle;
        ExpectEmptyValues(window);
        EXPECT_EQ(window.AppName(), QString());
        EXPECT_EQ(window.AppCommandLine(), QString());
    }
    // The bystander is still mapped, so a missing target was not taken to mean some other window.
    EXPECT_TRUE(server.isMapped(fixture.topLevel()));
}

TEST(WindowProcess, NamesTheOwnersProgramAndEveryCommandLineOfIt)
{
    const QString title = UniqueTitle(QStringLiteral("owner"));
    X11Fixture first;
    X11Fixture second;
    ASSERT_TRUE(first.start({"--window", title, "P"}));
    // A second process of the same program under another title: AppCommandLine has to list both,
    // although the target window belongs to the first.
    ASSERT_TRUE(second.start({"--window", "other window", "Q"}));
    clsWindow window;
    ASSERT_GT(window.GetWindowHwndByTitle(title, 0), 0);

    EXPECT_EQ(window.ProcessID(), first.pid());
    // AppPath gives the path with symbolic links resolved, while the command lines below start
    // with the path as it was used to launch the program.
    EXPECT_EQ(window.AppPath(), QFileInfo(QStringLiteral(VANTREL_X11_FIXTURE_PROGRAM)).canonicalFilePath());
    EXPECT_EQ(window.AppName(), QStringLiteral("x11-window-fixture"));
    const QString program = QStringLiteral(VANTREL_X11_FIXTURE_PROGRAM);
    QStringList lines = window.AppCommandLine().split(QStringLiteral("\r\n"));
    // Each line ends in \r\n, the last included, so the split leaves one empty piece at the end.
    // It is taken off here to keep the loop below to real lines.
    EXPECT_EQ(lines.takeLast(), QString()); // every line ended
    // An argument with a space in it comes back in quotes, one without, like P, does not.
    EXPECT_TRUE(lines.contains(program + " --window \"" + title + "\" P"));
    EXPECT_TRUE(lines.contains(program + " --window \"other window\" Q"));
    // Other tests beside this one may run the fixture too: every line is one of its command lines.
    for (const QString& line : lines)
        EXPECT_TRUE(line.section(QLatin1Char(' '), 0, 0).endsWith(QStringLiteral("/x11-window-fixture")))
            << line.toStdString();
}

TEST(WindowClose, CloseWindowAsksTheWindowAndWaitsUntilItIsGone)
{
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", UniqueTitle("close"), "C"}));
    clsWindow window;
    window.MainHwnd = fixture.topLevel();
    EXPECT_EQ(window.CloseWindow(), 1);
    EXPECT_EQ(fixture.waitForLine("close"), QStringLiteral("close %1").arg(fixture.topLevel()));
    EXPECT_TRUE(fixture.waitForEnd());
    // The window is gone now: every member gives its empty value.
    EXPECT_EQ(window.CloseWindow(), 0);
    // The target still holds the old id: had it been cleared to 0, AppName below would give empty
    // text instead of throwing. Left uses -1 as its empty value, since 0 is a real position.
    EXPECT_EQ(window.Left(), -1);
    EXPECT_EQ(window.Caption(), QString());
    EXPECT_EQ(window.ProcessID(), 0);
    EXPECT_EQ(window.Show(), 0);
    // Its program can no longer be named: an error to the caller.
    EXPECT_THROW(window.AppName(), AutomationError);
    EXPECT_THROW(window.AppCommandLine(), AutomationError);
}

TEST(WindowClose, AWindowWithoutTheCloseProtocolIsDestroyedAndOneThatRefusesIsWaitedForABoundedTime)
{
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", UniqueTitle("plain"), "N", "--no-delete-protocol",
                               "--window", UniqueTitle("stubborn"), "R", "--ignore-close"}));
    ServerView server;
    clsWindow window;
    window.MainHwnd = fixture.topLevel(0);
    // Only this window may go: the next steps need the second one, which belongs to the same
    // fixture process.
    EXPECT_EQ(window.CloseWindow(), 1);
    EXPECT_FALSE(server.isMapped(fixture.topLevel(0)));

    window.MainHwnd = fixture.topLevel(1);
    // The request arrives but the window stays, so CloseWindow gives up after about 3 s and
    // returns 0 instead of waiting forever.
    const qint64 waited = MillisecondsOf([&] { EXPECT_EQ(window.CloseWindow(), 0); });
    EXPECT_FALSE(fixture.waitForLine("close-ignored").isEmpty());
    EXPECT_GE(waited, 3000);
    EXPECT_LT(waited, 4500);
    EXPECT_TRUE(server.isMapped(fixture.topLevel(1)));
}

TEST(WindowClose, TheHangGuardEndsTheProcessThenClosesItsWindowAtOnce)
{
    const QString title = UniqueTitle(QStringLiteral("hung"));
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", title, "H", "--ignore-close"}));
    clsWindow window;
    ASSERT_GT(window.GetWindowHwndByTitle(title, 1), 0);
    EXPECT_EQ(window.CloseApp(), 1);
    EXPECT_TRUE(fixture.waitForEnd());
    // The server destroys a client's windows when its connection ends, so nothing is left to wait
    // for. Under 1000 ms shows that the 3 s wait for a stubborn window is not used up.
    EXPECT_LT(MillisecondsOf([&] { window.CloseWindow(); }), 1000);
    clsWindow search;
    EXPECT_EQ(search.GetWindowHwndByTitle(title, 0), 0);
}

TEST(WindowClick, ClickPointClicksThereAsOftenAsAsked)
{
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", UniqueTitle("click"), "K", "--geometry", "300", "300",
                               "200", "100"}));
    clsWindow window;
    window.MainHwnd = fixture.topLevel();
    // A pointer click goes to whatever window is on top at that point, so the target is raised
    // above windows other tests may have left there.
    window.SetPosFront();
    // The window's inside starts after its 1-pixel border.
    window.ClickPoint(300 + 1 + 20, 300 + 1 + 30, 2);
    for (int click = 0; click < 2; ++click) {
        // The line is split into six fields, of which the window id, x, y and the sent-event flag
        // are checked. Screen point 321, 331 less the origin 300 and the border 1 gives 20, 30.
        const QStringList press = fixture.waitForLine("press").split(u' ');
        ASSERT_EQ(press.size(), 6);
        EXPECT_EQ(press[1].toInt(), fixture.topLevel());
        EXPECT_EQ(press[2], "20");
        EXPECT_EQ(press[3], "30");
        EXPECT_EQ(press[4], "0") << "a real pointer event, not a sent one";
        EXPECT_FALSE(fixture.waitForLine("release").isEmpty());
    }
    // The point lies inside the window, so a click made by mistake would show up as a press line;
    // 300 ms of silence means that counts of 0 and -1 click nothing.
    window.ClickPoint(310, 310, 0);
    window.ClickPoint(310, 310, -1);
    EXPECT_EQ(fixture.waitForLine("press", 300), QString());
}

} // namespace
} // namespace vantrel
