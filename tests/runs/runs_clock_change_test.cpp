// Elapsed times when the wall clock is set forward in the middle of a run: the rows' texts count
// on the steady clock. A real Form1 (the scenario driver) runs the real FFmpeg, with a preloaded
// library that moves the driver's wall clock an hour forward every half second.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Cmd;

// The hours of the elapsed time that ends a row's closing text ("Ok！0.2Mb；00:00:04", "Ok!0.2；0:00:04").
int ElapsedHours(const QString& status)
{
    bool number = false;
    const int hours = status.section(QStringLiteral("；"), -1).section(QLatin1Char(':'), 0, 0).toInt(&number);
    return number ? hours : -1;
}

TEST(ClockChangeTest, ElapsedTimesIgnoreTheWallClock)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(QDir().mkpath(work.filePath("in")) && QDir().mkpath(work.filePath("out")));
    ClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.seconds = 3;
    spec.videoBitRate = QStringLiteral("1000k");
    spec.videoFilter = QStringLiteral("noise=alls=30:allf=t");
    ASSERT_TRUE(MakeClip(work.filePath("in/clip.mp4"), spec));

    qputenv("LD_PRELOAD", VANTREL_CLOCK_JUMP_LIBRARY);
    qputenv("VANTREL_CLOCK_JUMP_SECONDS", "3600");
    qputenv("VANTREL_CLOCK_JUMP_EVERY_MS", "500");
    const struct {
        const char* name;
        QStringList options;
    } runs[] = {
        {"frame run", {}},
        {"plain run", {Cmd({"set", "ChCutTime", "1"}), Cmd({"set", "THead", "0.5"}), Cmd({"set", "TEnd", "0"})}},
    };
    QList<test::ScenarioResult> results;
    for (const auto& run : runs) {
        QStringList commands{Cmd({"set", "OptEdit", "1"}), Cmd({"files", work.filePath("in/clip.mp4")}),
                             Cmd({"click", "CmdAdd"}), Cmd({"set", "LOutDir", work.filePath("out/")})};
        commands << run.options << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"})
                 << Cmd({"get", "LTime"}) << Cmd({"dump"});
        results << test::RunScenario(commands, {QString(), work.filePath("data/"), work.path() + QLatin1Char('/')},
                                     120000);
    }
    qunsetenv("LD_PRELOAD");
    qunsetenv("VANTREL_CLOCK_JUMP_SECONDS");
    qunsetenv("VANTREL_CLOCK_JUMP_EVERY_MS");

    for (int i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(runs[i].name);
        const test::ScenarioResult& result = results.at(i);
        ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
        const QString status = test::RowStatusOf(result, 1);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Ok"))) << status.toStdString();
        EXPECT_EQ(ElapsedHours(status), 0) << status.toStdString();
        EXPECT_TRUE(test::ValueOf(result, "LTime").startsWith(QStringLiteral("已耗时：00:00:")))
            << test::ValueOf(result, "LTime").toStdString();
    }
}

} // namespace
} // namespace vantrel
