// Counting live processes by logical name, the form restart mode polls while it ends instances:
// whole names only, letter case ignored, counting stops at the number asked for.

#include "platform/process_list.h"
#include "platform/program_start.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace vantrel {
namespace {

// Sleeps started through a link whose name is unique to this test program, so that processes
// of other tests running at the same time do not count.
class SleepingTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::link("/bin/sleep", dir.filePath(file)));
    }
    // The sleeps are this test's own children: ended and collected, they no longer count.
    void TearDown() override
    {
        for (const pid_t pid : started) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    void StartSleeping()
    {
        const OwnedStart start = StartOwnedProgram(dir.filePath(file), {"30"}, dir.path());
        ASSERT_EQ(start.result, StartResult::Started);
        started.push_back(start.pid);
        // The start returns once the child exists, maybe before it runs as the sleep: wait
        // (boundedly) until it does, so that the cases see it under its name.
        const int expected = static_cast<int>(started.size());
        for (int tries = 0; tries < 500 && CountProcessesNamed(logicalName, expected) < expected; ++tries)
            ::usleep(10000);
    }

    QTemporaryDir dir;
    const QString file = QStringLiteral("DuzEdeda%1").arg(getpid());
    const QString logicalName = file + QStringLiteral(".exe");
    std::vector<pid_t> started;
};

TEST_F(SleepingTool, NameMatchIsWholeAndIgnoresLetterCase)
{
    EXPECT_EQ(CountProcessesNamed(logicalName, 1), 0);
    StartSleeping();

    const std::pair<QString, int> cases[] = {
        {logicalName, 1},
        {logicalName.toLower(), 1},
        {logicalName.toUpper(), 1},
        {file, 0},                         // without its extension
        {logicalName.chopped(1), 0},       // a prefix
        {logicalName.mid(1), 0},           // the end part
        {logicalName + " ", 0},
        {dir.filePath(logicalName), 0},    // no path part
        {file.chopped(1) + "?.exe", 0},    // no wildcard
        {"*", 0},
        {"", 0},
    };
    for (const auto& [name, count] : cases)
        EXPECT_EQ(CountProcessesNamed(name, 1), count) << name.toStdString();
}

TEST_F(SleepingTool, CountsUpToTheNumberAskedFor)
{
    StartSleeping();
    EXPECT_EQ(CountProcessesNamed(logicalName.toLower(), 1), 1);
    EXPECT_EQ(CountProcessesNamed(logicalName.toLower(), 2), 1);

    StartSleeping();
    EXPECT_EQ(CountProcessesNamed(logicalName.toLower(), 2), 2);
    EXPECT_EQ(CountProcessesNamed(logicalName.toLower(), 1), 1);
}

} // namespace
} // namespace vantrel
