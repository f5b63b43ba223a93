// A frame run whose tool is busy when the editor ends: closed with its close box, ended by SIGTERM
// or killed by SIGKILL. A real Form1 (the scenario driver, ending as the editor does) runs the
// real FFmpeg through the fault tool, whose frame extraction writes a little and then stalls.
// Judged by what is left: no process of the run, no work files (where the editor could still
// remove them) and no result under its final name.

#include "support/fault_tool.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"
#include "support/within.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace vantrel {
namespace {

using test::Cmd;
using test::Within;

// Processes whose command line names the folder: the run's tools, which get their paths from it.
QList<pid_t> ProcessesNaming(const QString& folder)
{
    QList<pid_t> found;
    const QByteArray needle = QFile::encodeName(folder);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile commandLine(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (number && pid != ::getpid() && commandLine.open(QIODevice::ReadOnly)
            && commandLine.readAll().contains(needle))
            found << pid;
    }
    return found;
}

class EditorEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        for (const char* folder : {"in", "out", "program"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
        ClipSpec spec;
        spec.seconds = 4;
        ASSERT_TRUE(MakeClip(Path("in/clip.mp4"), spec));
        // The frame extraction (the only job writing numbered frames) writes 300 KB and stalls.
        ASSERT_TRUE(InstallFaultTool(Path("program"), QStringLiteral("stall"), QStringLiteral("%06d")));
        ASSERT_TRUE(QFile::link(QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/JpgToAvi"), Path("program/JpgToAvi")));
    }

    QString Path(const QString& relative) const { return work.filePath(relative); }

    // The frame run started in a window that ends as the editor does; `more` come before the
    // start button (a timed close).
    std::unique_ptr<test::StartedScenario> StartRun(const QStringList& more = {})
    {
        QStringList commands{Cmd({"set", "OptEdit", "1"}), Cmd({"files", Path("in/clip.mp4")}),
                             Cmd({"click", "CmdAdd"}), Cmd({"set", "LOutDir", Path("out/")}),
                             // No counted option: the start warns first; then the close question.
                             Cmd({"answer", "ok"}), Cmd({"answer", "ok"})};
        commands << more << Cmd({"click", "CmdDo"}) << Cmd({"wait", "60"});
        return std::make_unique<test::StartedScenario>(
            commands, test::ScenarioFolders{Path("program"), Path("data/"), Path("scratch/")},
            QStringList{QStringLiteral("--as-editor")});
    }

    // Waits until the stalled extraction has written its part.
    bool Stalled() const
    {
        return Within(60000, [this] {
            return QFileInfo::exists(Path("scratch/Merg/Images/%06d.jpg")) && !ProcessesNaming(Path("scratch")).isEmpty();
        });
    }

    // `closed`: the editor ran its closing sequence, which also removes the results' work files;
    // after a kill only those hidden work files may stay, never a file under a final name.
    void ExpectNothingOfTheRunGoesOn(bool closed) const
    {
        EXPECT_TRUE(Within(5000, [this] { return ProcessesNaming(work.path()).isEmpty(); }))
            << "left running: " << ProcessesNaming(work.path()).size();
        const QDir::Filters files = closed ? QDir::Files | QDir::Hidden : QDir::Files;
        EXPECT_EQ(QDir(Path("out")).entryList(files), QStringList());
    }

    QTemporaryDir work;
};

TEST_F(EditorEndTest, ClosingMidRunEndsTheToolAndRemovesTheWorkFiles)
{
    auto run = StartRun({Cmd({"after", "3", "close"})});
    ASSERT_TRUE(run->Started());
    const test::ScenarioResult result = run->Finish(90000);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(result.lines.join('\n').contains(QStringLiteral("关闭程序？")));
    ExpectNothingOfTheRunGoesOn(true);
    EXPECT_FALSE(QFileInfo::exists(Path("scratch/Merg")));
}

// SIGTERM runs the closing sequence; after SIGKILL nothing of the editor runs, so its work files
// stay until the next start, but its tool must not.
TEST_F(EditorEndTest, SignalledEditorTakesItsToolAlong)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        auto run = StartRun();
        ASSERT_TRUE(run->Started());
        ASSERT_TRUE(Stalled());
        ASSERT_EQ(::kill(static_cast<pid_t>(run->Driver().processId()), signal), 0);
        const test::ScenarioResult result = run->Finish(30000);
        ExpectNothingOfTheRunGoesOn(signal == SIGTERM);
        if (signal == SIGTERM) {
            EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
            EXPECT_FALSE(QFileInfo::exists(Path("scratch/Merg")));
        }
    }
    // The next start removes the hidden work file that the killed editor left.
    ASSERT_FALSE(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    const test::ScenarioResult restart =
        test::RunScenario({Cmd({"dump"})}, {Path("program"), Path("data/"), Path("scratch/")});
    EXPECT_EQ(restart.exitCode, 0) << restart.errors.toStdString();
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
} // namespace vantrel
