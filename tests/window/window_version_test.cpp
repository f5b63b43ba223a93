// The version test of start-up against a loopback update server: which published versions flag
// the update button, and that the version file never stays in the data folder.

#include "platform/settings_store.h"
#include "platform/scripted_dialogs.h"
#include "services/update_server.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"
#include "support/recording_lifecycle.h"
#include "window/form1.h"
#include "window/version_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(VersionTest, FlagsTheUpdateButtonOnlyForAnotherPublishedVersion)
{
    QTemporaryDir dir;
    const QString dataDir = dir.filePath(QStringLiteral("data")) + u'/';
    ASSERT_TRUE(QDir().mkpath(dataDir));
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                 QStringLiteral("UpdateBaseUrl"), server.Url(QStringLiteral("/downs/")));
    ScopedScriptedDialogs scripted;
    test::ScopedLifecycle recorded;

    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool flagged;
    };
    const Case cases[] = {
        {"same version", 200, "0031\r\n", false},
        {"same version between blanks", 200, "  0031  \r\nnotes\r\n", false},
        {"same version without line end", 200, "0031", false},
        {"newer version", 200, "0032\r\n", true},
        {"number without leading zeros", 200, "31\r\n", true},
        {"decimal form", 200, "0031.0\r\n", true},
        {"tab is not a blank", 200, "\t0031\r\n", true},
        {"empty file", 200, "", false},
        {"only a line end", 200, "\r\n", false},
        {"no version file", 404, "", false},
    };
    for (const Case& c : cases) {
        server.Serve("/downs/Vantrel.txt", {c.status, c.body, {}, -1});
        QFile stale(dataDir + QStringLiteral("Vantrel.txt")); // left by an earlier start
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("0032\r\n");
        stale.close();
        Form1 form({dir.filePath(QStringLiteral("Vantrel")) + u'/', dataDir,
                    dir.filePath(QStringLiteral("scratch")) + u'/'});
        form.Start();
        EXPECT_EQ(form.ui.CmdUpdate->isEnabled(), c.flagged) << c.name;
        EXPECT_EQ(form.ui.CmdUpdate->BackColor() == ColorFromValue(kUpdateWaitingColor), c.flagged)
            << c.name;
        EXPECT_TRUE(QDir(dataDir).isEmpty()) << c.name;
    }
    EXPECT_EQ(server.RequestCount("/downs/Vantrel.txt"), std::size(cases));
    EXPECT_TRUE(scripted.dialogs.messages.isEmpty());
}

} // namespace
} // namespace vantrel
