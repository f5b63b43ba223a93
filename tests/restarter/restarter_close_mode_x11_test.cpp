// The restarter's close mode on the test display: a window whose title holds the given title is
// seen twice, its program ended; the mode goes on until its stop signal holds text.

#include "platform/settings_store.h"
#include "support/short_pauses.h"
#include "support/x11_fixture.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The close mode's passes and its second look come in short form.
const test::ShortPauses shortPauses;

// The waits below end on an event (the window's program ended, the restarter ended); on a busy
// machine that may take many seconds. Only a hang reaches this bound.
constexpr int kHangMs = 120000;

TEST(CloseMode, ClosesTheWindowAndStopsOnTheSignal)
{
    const QString application = QStringLiteral("CloseModeTest");
    const QString title = QStringLiteral("Report ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    WriteSetting(application, QStringLiteral("Default"), QStringLiteral("CloseExe"),
                 QStringLiteral("left from before"));
    X11Fixture fixture;
    ASSERT_TRUE(fixture.start({QStringLiteral("--window"), title + QStringLiteral(" - viewer"),
                               QStringLiteral("Viewer")}));

    QProcess restarter;
    restarter.setProcessChannelMode(QProcess::ForwardedChannels);
    restarter.start(QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/Rolvane"),
                    {QStringLiteral("close\t") + application + u'\t' + title});
    ASSERT_TRUE(restarter.waitForStarted());

    // Found, found again after three seconds, ended.
    EXPECT_TRUE(fixture.waitForEnd(kHangMs));
    EXPECT_EQ(ReadSetting(application, QStringLiteral("Default"), QStringLiteral("CloseExe")),
              QString()); // emptied at the start
    EXPECT_FALSE(restarter.waitForFinished(2000)); // goes on without a signal

    WriteSetting(application, QStringLiteral("Default"), QStringLiteral("CloseExe"),
                 QStringLiteral("stop"));
    EXPECT_TRUE(restarter.waitForFinished(kHangMs));
    EXPECT_EQ(restarter.exitCode(), 0);
    if (restarter.state() != QProcess::NotRunning)
        restarter.kill();
}

TEST(CloseMode, MissingFieldsOrAnApplicationPathEndAtOnce)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("a/b/config"));
    for (const QString& line :
         {QStringLiteral("close"), QStringLiteral("close\tApp"), QStringLiteral("close\tApp\t"),
          QStringLiteral("close\t../../closepwn\tTitle"), QStringLiteral("close\tsub/App\tTitle")}) {
        QProcess restarter;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        restarter.setProcessEnvironment(environment);
        restarter.start(QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/Rolvane"), {line});
        // It ends by itself: the passes it must not start would go on until a stop signal.
        EXPECT_TRUE(restarter.waitForFinished(kHangMs)) << line.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a")))); // no settings written
}

} // namespace
} // namespace vantrel
