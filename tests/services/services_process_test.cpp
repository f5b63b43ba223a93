#include "platform/process_end.h"
#include "platform/process_list.h"
#include "services/process_test.h"
#include "services/tool_jobs.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

namespace vantrel {
namespace {

// A folder with a tool linked to sleep. Its name is unique to this test program, so that media
// tools of other tests running at the same time do not count.
class SleepingTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::link("/bin/sleep", dir.filePath(file)));
    }
    void TearDown() override
    {
        for (const ProcessInfo& process : RunningProcesses()) {
            if (process.arguments.value(0).startsWith(dir.path()))
                EndProcess(process.pid);
        }
        // The next test's tool has the same name: an ended one still dying would count twice.
        WaitForCount(0);
    }
    void StartSleeping()
    {
        ASSERT_EQ(jobs.StartToolJob(logicalName, {"30"}, dir.path()), 42);
    }
    int CountOurs()
    {
        int count = 0;
        for (const ProcessInfo& process : RunningProcesses())
            count += process.arguments.value(0).startsWith(dir.path()) ? 1 : 0;
        return count;
    }
    void WaitForCount(int count)
    {
        QDeadlineTimer deadline(5000);
        while (CountOurs() != count && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_EQ(CountOurs(), count);
    }

    QTemporaryDir dir;
    const QString file = QStringLiteral("DuzEdeda%1").arg(getpid());
    const QString logicalName = file + QStringLiteral(".exe");
    ToolJobGroup jobs;
};

TEST_F(SleepingTool, NameMatchIsWholeAndIgnoresLetterCase)
{
    EXPECT_FALSE(IsProcessRunning(logicalName));
    StartSleeping();
    WaitForCount(1);

    const std::pair<QString, bool> cases[] = {
        {logicalName, true},
        {logicalName.toLower(), true},
        {logicalName.toUpper(), true},
        {file, false},                         // without its extension
        {logicalName.chopped(1), false},       // a prefix
        {logicalName.mid(1), false},           // the end part
        {logicalName + " ", false},
        {dir.filePath(logicalName), false},    // no path part
        {file.chopped(1) + "?.exe", false},    // no wildcard
        {"*", false},
        {"", false},
    };
    for (const auto& [name, running] : cases)
        EXPECT_EQ(IsProcessRunning(name), running) << name.toStdString();
}

TEST_F(SleepingTool, MoreThanOneNeedsTwoProcesses)
{
    StartSleeping();
    WaitForCount(1);
    EXPECT_TRUE(IsProcessRunning(logicalName.toLower(), false));
    EXPECT_FALSE(IsProcessRunning(logicalName.toLower(), true));

    StartSleeping();
    WaitForCount(2);
    EXPECT_TRUE(IsProcessRunning(logicalName.toLower(), true));
}

} // namespace
} // namespace vantrel
