// The version test of start-up against a loopback update server: which published versions flag
// the update button, that the version file never stays in the data folder, and that a slow
// server does not hold start-up.

#include "platform/settings_store.h"
#include "support/scripted_dialogs.h"
#include "services/update_server.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"
#include "support/recording_lifecycle.h"
#include "support/signing_key.h"
#include "support/update_release.h"
#include "window/form1.h"
#include "window/version_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Checks the version comparison alone, then the whole start-up path: each form finds the loopback
// server through the UpdateBaseUrl setting, asks it for Vantrel.txt during Start(), and is judged
// by its update button, its data folder and the time taken. The setting has to be written before
// Start(). It lives in a settings file outside the temporary folder, so both start-up tests remove
// that file at their end.
TEST(VersionTest, OnlyAWellFormedNewerVersionCounts)
{
    struct Case {
        const char* published;
        bool newer;
    };
    // Leading zeros do not matter, so "32" and "0032" both beat "0031", and "31" equals it. The
    // limit is on digits: "000000100" has nine and counts as 100, while the ten of "1000000000"
    // are refused although the number is larger.
    const Case cases[] = {
        {"0032", true},  {"32", true},     {"000000100", true}, {"0031", false},
        {"31", false},   {"0030", false},  {"0032.0", false},   {"-1", false},
        {"abc", false},  {"", false},      {"+32", false},      {"0032 beta", false},
        {"1000000000", false}, // longer than a version is
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(c.published), u"0031"_qs), c.newer) << c.published;
}

TEST(VersionTest, FlagsTheUpdateButtonOnlyForASignedNewerVersion)
{
    QTemporaryDir dir;
    const QString dataDir = dir.filePath(QStringLiteral("data")) + u'/';
    ASSERT_TRUE(QDir().mkpath(dataDir));
    test::SigningKey key;
    key.Install();
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                 QStringLiteral("UpdateBaseUrl"), server.Url(QStringLiteral("/downs/")));
    ScopedScriptedDialogs scripted;
    test::ScopedLifecycle recorded;

    const QByteArray newer = test::ManifestText("0032", {});
    using Reply = LoopbackHttpServer::Reply;
    // The signature is made over signedText, not over the served text, so a row can pair a valid
    // signature with the wrong text.
    struct Case {
        const char* name;
        Reply text;
        QByteArray signedText;
        bool flagged;
    };
    // Only the first row is both newer and correctly signed. The signature file is served with
    // status 200 in each row, even where the version file itself answers 404.
    const Case cases[] = {
        {"newer, signed", {200, newer, {}, -1}, newer, true},
        {"same version between blanks", {200, "  0031  \r\n", {}, -1}, "  0031  \r\n", false},
        {"older version replayed", {200, "0030\r\n", {}, -1}, "0030\r\n", false},
        {"\"-1\", signed", {200, "-1\r\n", {}, -1}, "-1\r\n", false},
        {"newer, signature of another text", {200, newer, {}, -1}, "0031\r\n", false},
        {"portal page", {200, "<html><body>Log in</body></html>", {}, -1}, {}, false},
        {"empty file", {200, "", {}, -1}, "", false},
        {"a line of 1 GB", {.status = 200, .paddingBytes = 1LL << 30}, {}, false},
        {"no version file", {404, "", {}, -1}, {}, false},
    };
    for (const Case& c : cases) {
        server.Serve("/downs/Vantrel.txt", c.text);
        server.Serve("/downs/Vantrel.txt.sig", {200, key.Sign(c.signedText), {}, -1});
        // It names the newer 0032, so a start that read this leftover instead of the server's
        // answer would flag the button in rows that expect it off.
        QFile stale(dataDir + QStringLiteral("Vantrel.txt")); // left by an earlier start
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("0032\r\n");
        // Closing flushes the buffered text to disk before the form starts.
        stale.close();
        // A new form for each row keeps a button flagged by one row from showing in the next.
        Form1 form({dir.filePath(QStringLiteral("Vantrel")) + u'/', dataDir,
                    dir.filePath(QStringLiteral("scratch")) + u'/'});
        QElapsedTimer started;
        started.start();
        form.Start();
        EXPECT_LT(started.elapsed(), kVersionTestDeadlineSeconds * 1000) << c.name;
        EXPECT_EQ(form.ui.CmdUpdate->isEnabled(), c.flagged) << c.name;
        EXPECT_EQ(form.ui.CmdUpdate->BackColor() == ColorFromValue(kUpdateWaitingColor), c.flagged)
            << c.name;
        // Holds for the 404 row too: the stale file has to go even when nothing replaces it.
        EXPECT_TRUE(QDir(dataDir).isEmpty()) << c.name;
    }
    // Checked once for all rows: a failed version test stays silent, with no message box.
    EXPECT_TRUE(scripted.dialogs.messages.isEmpty());
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
}

TEST(VersionTest, ATricklingServerHoldsStartUpNoLongerThanTheDeadline)
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    server.Serve("/downs/Vantrel.txt", {.status = 200, .body = "0032\r\n", .trickleDelayMs = 2000});
    ASSERT_TRUE(server.Start());
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                 QStringLiteral("UpdateBaseUrl"), server.Url(QStringLiteral("/downs/")));
    ScopedScriptedDialogs scripted;
    test::ScopedLifecycle recorded;
    const QString dataDir = dir.filePath(u"data/"_qs);
    ASSERT_TRUE(QDir().mkpath(dataDir));
    Form1 form({dir.filePath(u"Vantrel/"_qs), dataDir, dir.filePath(u"s/"_qs)});
    QElapsedTimer started;
    started.start();
    form.Start();
    // Three seconds of slack cover the rest of start-up on top of the deadline.
    EXPECT_LT(started.elapsed(), (kVersionTestDeadlineSeconds + 3) * 1000);
    // Shows that the form really asked, and asked once; without it, a start that skipped the
    // version test would pass the other checks.
    EXPECT_EQ(server.RequestCount("/downs/Vantrel.txt"), 1);
    EXPECT_FALSE(form.ui.CmdUpdate->isEnabled());
    EXPECT_TRUE(QDir(dataDir).isEmpty());
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
}

} // namespace
} // namespace vantrel
