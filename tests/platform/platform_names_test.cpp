/*
 * Checks how logical program names, which end in ".exe", map to file names and back from running
 * processes. The two table tests work on given strings alone; the last one looks up this very
 * process in the live list.
 */
#include "platform/executable_names.h"
#include "platform/process_list.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantrel {
namespace {

TEST(PlatformExecutableNames, FileOfLogicalName)
{
    // Only one ending is taken off, in any letter case: "a.exe.exe" becomes "a.exe", and an ".exe"
    // inside a name stays.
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
    struct Case {
        QStringList arguments;
        const char* kernelName;
        const char* logicalName;
    };
    // With no arguments the kernel's name is used. For "sh -c DuzEdeda" the kernel's name is "sh",
    // so the last argument is not taken for a script.
    const Case cases[] = {
        {{"/opt/Vantrel/DuzEdeda", "-i", "a.mp4"}, "DuzEdeda", "DuzEdeda.exe"},
        {{"sleep", "5"}, "sleep", "sleep.exe"},
        {{}, "kthreadd", "kthreadd.exe"},
        {{"/path with blanks/视频 工具"}, "视频 工具", "视频 工具.exe"},
        // A program that renamed itself keeps the name it was started as.
        {{"/usr/bin/tool", "x"}, "worker", "tool.exe"},
        // Scripts: named after the script, whose kernel name is cut to 15 bytes.
        {{"/bin/sh", "/t/DuzEdeda", "-y"}, "DuzEdeda", "DuzEdeda.exe"},
        {{"/bin/bash", "-e", "/t/JpgToAvi", "in"}, "JpgToAvi", "JpgToAvi.exe"},
        {{"/bin/sh", "/t/a-very-long-tool-name"}, "a-very-long-too", "a-very-long-tool-name.exe"},
        {{"/bin/sh", "-c", "DuzEdeda"}, "sh", "sh.exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogicalProcessName(c.arguments, c.kernelName), c.logicalName) << c.logicalName;
}

TEST(PlatformProcessList, ListsThisProcessWithItsArguments)
{
    const QList<ProcessInfo> processes = RunningProcesses();
    const auto self = std::find_if(processes.begin(), processes.end(),
                                   [](const ProcessInfo& p) { return p.pid == getpid(); });
    ASSERT_NE(self, processes.end());
    // Derived from the running test binary, so renaming that executable breaks this line.
    EXPECT_EQ(self->logicalName, "platform_names_test.exe");
    EXPECT_EQ(self->parentPid, getppid());
    EXPECT_EQ(self->uid, getuid());
}

} // namespace
} // namespace vantrel
