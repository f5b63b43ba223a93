/*
 * Checks that opening a target, or the folder of a file, passes the desktop opener exactly one
 * absolute argument. A recording opener is set up for each test in a temporary folder; the tests
 * make a call and then compare what the recorder received.
 */
#include "platform/desktop_open.h"
#include "support/recording_opener.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

class DesktopOpen : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Must stay below dir: members are built in the order they are declared, and this one needs
    // dir's path.
    test::RecordingOpener opener{dir.path()};
};

TEST_F(DesktopOpen, TargetsArriveAsOneAbsoluteArgument)
{
    ASSERT_TRUE(opener.Installed());
    struct Case {
        QString target;
        QString expected;
    };
    const QString cwd = QDir::currentPath();
    const Case cases[] = {
        {"https://example.org/downs/?a=1&b=2", "https://example.org/downs/?a=1&b=2"},
        {"/out put/视频 1.mp4", "/out put/视频 1.mp4"},
        {"--help", cwd + "/--help"},                    // never read as an option
        {"ChangeAVRate.mp4", cwd + "/ChangeAVRate.mp4"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenWithDesktop(c.target)) << c.target.toStdString();
        EXPECT_EQ(opener.Calls(1), QStringList{c.expected}) << c.target.toStdString();
        // Clears the record, so that the next case compares only its own call.
        opener.Forget();
    }
    EXPECT_FALSE(OpenWithDesktop(""));
}

TEST_F(DesktopOpen, SelectingAFileOpensItsFolder)
{
    ASSERT_TRUE(opener.Installed());
    ASSERT_TRUE(ShowInFolder("/videos/out 1/result.mp4"));
    EXPECT_EQ(opener.Calls(1), QStringList{"/videos/out 1"});
}

} // namespace
} // namespace vantrel
