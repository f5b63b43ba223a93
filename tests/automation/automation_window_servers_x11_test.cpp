// clsWindow where the display differs from the test command's bare Xvfb: a server with a window
// manager (openbox), no display at all, and a display that goes away while it is used.
#include "automation/mod_window.h"
#include "automation/window.h"
#include "support/empty_window_values.h"
#include "support/private_x_server.h"
#include "support/within.h"
#include "support/x11_fixture.h"
#include "automation/x11_windows.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace vantrel {
namespace {

// Points the automation library at another display for one test.
class DisplayVariable {
public:
    explicit DisplayVariable(const QString& display) : saved_(qgetenv("DISPLAY"))
    {
        if (display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display.toLatin1());
    }
    ~DisplayVariable() { qputenv("DISPLAY", saved_); }

private:
    QByteArray saved_;
};

// Without a display every member gives its empty value, the searches and clicks included.
void ExpectEmptyValuesWithoutDisplay(clsWindow& window)
{
    ExpectEmptyValues(window);
    EXPECT_EQ(window.GetElementHwndByClassName(QStringLiteral("Button")), 0);
    EXPECT_EQ(window.GetElementTextByText(QStringLiteral("OK")), QString());
    EXPECT_FALSE(window.SetElementTextByClassName(QStringLiteral("Edit"), QStringLiteral("x")));
    EXPECT_EQ(window.ClickElementByText(QStringLiteral("OK")), 0);
    EXPECT_TRUE(window.EnumChildProc(77, 0));
    EXPECT_EQ(window.strControlInfo, QStringLiteral("77\t0\t\t\r\n"));
    EXPECT_EQ(ControlsInfo(window.MainHwnd, false), QString::number(window.MainHwnd) + "\t0\t\t\r\n");
    window.ClickPoint(10, 10, 2);
    EXPECT_EQ(window.GetWindowHwndByTitleEx(QStringLiteral("a"), 0), 0);
    EXPECT_EQ(window.GetWindowHwndByTitle(QStringLiteral("a"), 0), 0);
    EXPECT_EQ(window.MainHwnd, 0);
}

TEST(WindowWithWindowManager, TitleSearchesAndCloseWindowWorkOnManagedWindows)
{
    PrivateXServer server;
    ASSERT_TRUE(server.start(true));
    DisplayVariable display(server.displayName());
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", "DuzEdeda.exe", "Tool", "--window",
                               "Rolvane update - DuzEdeda.exe", "Other"}));
    clsWindow window;
    // The window manager lists the client windows; searches give those, not its frames.
    EXPECT_EQ(window.GetWindowHwndByTitle("DuzEdeda.exe", 1), fixture.topLevel(0));
    EXPECT_EQ(window.GetWindowHwndByTitleEx("update", 1), fixture.topLevel(1));
    EXPECT_EQ(window.GetWindowHwndByTitleEx("DuzEdeda.exe", 1, {}, fixture.topLevel(1)),
              fixture.topLevel(0));
    EXPECT_GT(window.Width(), 0);

    EXPECT_EQ(window.CloseWindow(), 1);
    EXPECT_EQ(fixture.waitForLine("close"), QStringLiteral("close %1").arg(fixture.topLevel(0)));
    EXPECT_EQ(window.GetWindowHwndByTitle("DuzEdeda.exe", 0), 0);
    EXPECT_EQ(window.GetWindowHwndByTitleEx("DuzEdeda.exe", 0), fixture.topLevel(1));
    // The restarter's way: end the process, then send the close request.
    EXPECT_EQ(window.CloseApp(), 1);
    EXPECT_TRUE(fixture.waitForEnd());
    window.CloseWindow();
    EXPECT_EQ(window.GetWindowHwndByTitleEx("DuzEdeda.exe", 0), 0);
}

// Any client may set the root window's client lists. A list not made of 32-bit items is not
// read as windows: the other list, or the root's children, serve instead.
TEST(WindowWithWindowManager, ClientListsOfAnotherFormatAreNotReadAsWindows)
{
    PrivateXServer server;
    ASSERT_TRUE(server.start(true));
    DisplayVariable display(server.displayName());
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", "Listed", "Tool"}));
    // The connection is asked for each time: an earlier test's server on the same display
    // number leaves a dead one behind that the first request replaces.
    const auto windows = [] { return x11::TopLevelWindows(x11::Connection()); };
    const x11::Window listed = x11::WindowOf(fixture.topLevel());
    // The window manager lists a new window a moment after it is mapped (many seconds on a busy
    // machine; only a hang reaches the bound).
    ASSERT_TRUE(test::Within(120000, [&] { return windows().contains(listed); }));
    x11::Display* connection = x11::Connection();
    const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The stacking list first (the plain list still serves), then both.
    for (const char* name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"}) {
        for (int format : {8, 16}) {
            XChangeProperty(connection, DefaultRootWindow(connection),
                            x11::AtomNamed(connection, name), XA_WINDOW, format, PropModeReplace,
                            bytes, 3);
            XSync(connection, False);
            const QList<x11::Window> found = windows();
            EXPECT_TRUE(found.contains(listed)) << name << " " << format;
            for (x11::Window window : found)
                EXPECT_TRUE(x11::Exists(connection, window)) << name << " " << format;
        }
    }
}

TEST(WindowWithoutDisplay, EveryMemberGivesItsEmptyValueAndSearchesKeepTheirPace)
{
    DisplayVariable display(QString{});
    clsWindow window;
    window.MainHwnd = 4194305;
    ExpectEmptyValuesWithoutDisplay(window);
    // A caller's loop around a search must not spin: the tries keep their 500 ms apart.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(window.GetWindowHwndByTitle(QStringLiteral("DuzEdeda.exe"), 1), 0);
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_LT(clock.elapsed(), 5000); // one pause, with room for a busy machine
}

TEST(WindowWithoutDisplay, ADisplayThatWentAwayGivesEmptyValuesAndALaterDisplayIsUsedAgain)
{
    const QByteArray sharedDisplay = qgetenv("DISPLAY");
    {
        PrivateXServer server;
        ASSERT_TRUE(server.start(false));
        DisplayVariable display(server.displayName());
        X11Fixture fixture;
        ASSERT_TRUE(fixture.start({"--window", "Going away", "Gone", "--child", "Button", "OK"}));
        clsWindow window;
        ASSERT_EQ(window.GetWindowHwndByTitle("Going away", 0), fixture.topLevel());
        ASSERT_EQ(window.GetElementHwndByText("OK"), fixture.child(0));
        server.kill();
        window.MainHwnd = fixture.topLevel();
        ExpectEmptyValuesWithoutDisplay(window);
    }
    ASSERT_EQ(qgetenv("DISPLAY"), sharedDisplay);
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({"--window", "Back again 9f3c", "Back"}));
    clsWindow window;
    EXPECT_EQ(window.GetWindowHwndByTitle("Back again 9f3c", 1), fixture.topLevel());
}

} // namespace
} // namespace vantrel
