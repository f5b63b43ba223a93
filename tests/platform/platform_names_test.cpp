#include "platform/executable_names.h"
#include "platform/process_list.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantrel {
namespace {

TEST(PlatformExecutableNames, FileOfLogicalName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DuzEdeda.exe", "DuzEdeda"}, {"JpgToAvi.EXE", "JpgToAvi"}, {"Tool.Exe", "Tool"},
        {"Vantrel", "Vantrel"},       {"a.exe.exe", "a.exe"},       {".exe", ""},
        {"archive.exe.rar", "archive.exe.rar"},
    };
    for (const auto& [logical, file] : cases)
        EXPECT_EQ(ExecutableFileName(logical), QString(file)) << logical;
}

TEST(PlatformExecutableNames, LogicalNameOfProcess)
{
    EXPECT_EQ(LogicalProcessName("/opt/Vantrel/DuzEdeda", "ffmpeg"), "DuzEdeda.exe");
    EXPECT_EQ(LogicalProcessName("sleep", "sleep"), "sleep.exe");
    EXPECT_EQ(LogicalProcessName("", "kthreadd"), "kthreadd.exe");
    EXPECT_EQ(LogicalProcessName("/path with blanks/视频 工具", "x"), "视频 工具.exe");
}

TEST(PlatformProcessList, ListsThisProcessWithItsArguments)
{
    const QList<ProcessInfo> processes = RunningProcesses();
    const auto self = std::find_if(processes.begin(), processes.end(),
                                   [](const ProcessInfo& p) { return p.pid == getpid(); });
    ASSERT_NE(self, processes.end());
    EXPECT_EQ(self->logicalName, "platform_names_test.exe");
    EXPECT_EQ(self->parentPid, getppid());
    EXPECT_EQ(self->uid, getuid());
    EXPECT_TRUE(RunningProcessNames().contains("platform_names_test.exe"));
}

} // namespace
} // namespace vantrel
