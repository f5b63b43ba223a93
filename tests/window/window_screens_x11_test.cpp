// The real window on screens of the sizes users have, under a window manager (openbox on an Xvfb
// of the screen's size): it opens inside the screen's available area with everything reachable,
// with Qt's scale factor and with a larger desktop font too, and a mode switch or a shown panel
// neither lifts a maximised window out of its state nor pushes anything off-screen.

#include "support/private_x_server.h"
#include "support/scenario.h"

#include <QRect>
#include <gtest/gtest.h>

#include <map>

namespace vantrel {
namespace {

using test::Cmd;
using test::LinesOf;
using test::ScenarioResult;

struct Place {
    QRect rect;
    QString shown;  // a control: whole, cut or hidden; the window: normal or maximized
    QSize minimum;  // the window only
};

struct Screen {
    QRect available;
    std::map<QString, Place> places; // the last place printed for each name
    QList<int> columns;              // view width, one wide character, the eight column widths
};

int Number(const QStringList& fields, int index)
{
    return fields.value(index).toInt();
}

Screen ScreenOf(const ScenarioResult& result)
{
    Screen screen;
    for (const QString& line : LinesOf(result, QStringLiteral("screen"))) {
        const QStringList f = line.split(u'\t');
        screen.available = QRect(Number(f, 1), Number(f, 2), Number(f, 3), Number(f, 4));
    }
    for (const QString& line : LinesOf(result, QStringLiteral("place"))) {
        const QStringList f = line.split(u'\t');
        screen.places[f.at(1)] = {QRect(Number(f, 2), Number(f, 3), Number(f, 4), Number(f, 5)), f.value(6),
                                  QSize(Number(f, 7), Number(f, 8))};
    }
    for (const QString& line : LinesOf(result, QStringLiteral("columns"))) {
        screen.columns.clear();
        for (const QString& field : line.split(u'\t').mid(1))
            screen.columns << field.toInt();
    }
    return screen;
}

// The driver on a display of its own, on the platform users have (xcb, not offscreen).
ScenarioResult RunOnDisplay(const PrivateXServer& server, const QStringList& commands,
                            const QStringList& environment = {}, const QStringList& arguments = {})
{
    test::StartedScenario scenario(commands, {}, arguments,
                                   QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"),
                                               QStringLiteral("DISPLAY=") + server.displayName()}
                                       + environment);
    return scenario.Finish();
}

// What a person must reach in every window, at once or by scrolling the option panel: the status
// bar, the progress row with the elapsed time (the stop button shows in its place during a run),
// the start button, the mode buttons, the edit options and the merge panel.
const char* const kReachable[] = {"Stb", "Pb", "LTime", "CmdDo", "CmdAdd", "OptMerger", "Frame2", "Frame4"};

QStringList PlaceCommands()
{
    QStringList commands{Cmd({"wait", "0.5"}), Cmd({"screen"}), Cmd({"place", "Form1"})};
    for (const char* name : kReachable)
        commands << Cmd({"reveal", name}) << Cmd({"place", name});
    return commands << Cmd({"columns"});
}

void ExpectEverythingReachable(const Screen& screen)
{
    const Place& window = screen.places.at(QStringLiteral("Form1"));
    EXPECT_TRUE(screen.available.contains(window.rect)) << "window frame outside the available area";
    EXPECT_LE(window.minimum.width(), screen.available.width());
    EXPECT_LE(window.minimum.height(), screen.available.height());
    for (const char* name : kReachable) {
        const Place& control = screen.places.at(QLatin1String(name));
        EXPECT_EQ(control.shown, QStringLiteral("whole")) << name;
        EXPECT_TRUE(screen.available.contains(control.rect)) << name;
    }
}

TEST(WindowOnScreens, OpensInsideTheAvailableAreaWithEverythingReachable)
{
    struct Case {
        const char* screen;
        QStringList environment;
        QStringList arguments;
        bool designSizeFits;
    };
    const Case cases[] = {
        {"1280x720", {}, {}, false},
        {"1920x1080", {QStringLiteral("QT_SCALE_FACTOR=1.5")}, {}, false}, // 1280x720 to Qt
        // A desktop font of 12 points, as qt6ct with the Fusion style gives it.
        {"1366x768", {}, {QStringLiteral("--font-points"), QStringLiteral("12"), QStringLiteral("-style"),
                          QStringLiteral("Fusion")}, false},
        {"1920x1080", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.environment.join(u' ').toStdString() + " "
                     + c.arguments.join(u' ').toStdString());
        PrivateXServer server;
        ASSERT_TRUE(server.start(true, QLatin1String(c.screen)));
        const ScenarioResult result = RunOnDisplay(server, PlaceCommands(), c.environment, c.arguments);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const Screen screen = ScreenOf(result);
        ExpectEverythingReachable(screen);
        const QRect window = screen.places.at(QStringLiteral("Form1")).rect;
        if (c.designSizeFits) {
            EXPECT_GT(window.width(), 1366);
            EXPECT_GT(window.height(), 740);
        } else {
            // As large as the area lets it be, less a window manager's frame.
            EXPECT_GE(window.width(), screen.available.width() - 16);
            EXPECT_GE(window.height(), screen.available.height() - 48);
        }
        // The grid keeps room to tell names apart: a file's name, type, path and facts show
        // without scrolling, the name and path six wide characters each at the least.
        ASSERT_EQ(screen.columns.size(), 10);
        const int view = screen.columns.at(0);
        const int wide = screen.columns.at(1);
        EXPECT_GE(screen.columns.at(2), 6 * wide);
        EXPECT_GE(screen.columns.at(4), 6 * wide);
        int file = 0;
        for (int c = 0; c < 7; ++c)
            file += screen.columns.at(2 + c);
        EXPECT_LE(file, view);
    }
}

// Each step ticks the extra settings or switches the mode; the window stays as it was.
QStringList ModeSteps()
{
    QStringList commands;
    for (const QStringList& step : {QStringList{"ChSHOp", "1"}, {"OptZimu", "1"}, {"OptGen", "1"},
                                    {"ChSHOp", "1"}, {"OptMerger", "1"}, {"OptEdit", "1"}, {"ChSHOp", "1"}}) {
        commands << Cmd({"set", step.at(0), step.at(1)}) << Cmd({"wait", "0.3"}) << Cmd({"place", "Form1"})
                 << Cmd({"place", "Stb"});
    }
    return commands;
}

TEST(WindowOnScreens, ModeSwitchesKeepTheWindowStateAndEverythingOnScreen)
{
    PrivateXServer server;
    ASSERT_TRUE(server.start(true, QStringLiteral("1280x720")));
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        QStringList commands{Cmd({"wait", "0.5"}), Cmd({"screen"})};
        if (maximised)
            commands << Cmd({"maximize"});
        commands << Cmd({"place", "Form1"});
        const ScenarioResult result = RunOnDisplay(server, commands + ModeSteps());
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QStringList places = LinesOf(result, QStringLiteral("place"));
        const QString first = places.value(0);
        EXPECT_EQ(first.split(u'\t').value(6), maximised ? QStringLiteral("maximized") : QStringLiteral("normal"));
        const Screen screen = ScreenOf(result);
        for (const QString& line : places) {
            if (line.startsWith(QStringLiteral("place\tForm1\t"))) {
                EXPECT_EQ(line, first); // same frame, same state, same minimum size
            } else {
                EXPECT_TRUE(line.endsWith(QStringLiteral("\twhole"))) << line.toStdString();
            }
        }
        EXPECT_TRUE(screen.available.contains(screen.places.at(QStringLiteral("Form1")).rect));
        EXPECT_TRUE(screen.available.contains(screen.places.at(QStringLiteral("Stb")).rect));
    }
}

} // namespace
} // namespace vantrel
