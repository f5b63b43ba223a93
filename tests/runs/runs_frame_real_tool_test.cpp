// The frame run with the real media tool against a recording host, where a test has to act at a
// precise moment (a stop while item 2 of 3 composes its frames) or the input is one users have
// but the happy path never sees (a source without sound, a tool that writes nothing).

#include "runs/frame/frame_edit.h"
#include "runs/media_tool.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

class FrameRealToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders_.Ready());
        options.scope.mode = RunMode::Edit;
        options.scope.allRows = true;
        options.scope.outputFolder = Path("out/");
    }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    void AddClip(const QString& name, bool audio = true)
    {
        ClipSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.seconds = 2;
        spec.audio = audio;
        ASSERT_TRUE(MakeClip(Path("in/") + name + ".mp4", spec));
        host.AddRow(name, "mp4", Path("in"), "160", "120", "2", "800");
    }

    QString Status(int row) const { return host.RowStatusHistory(row).value(host.RowStatusHistory(row).size() - 1); }

    test::RunFolders folders_;
    RecordingRunHost host{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
    RunSettings options;
};

TEST_F(FrameRealToolTest, StopWhileItemTwoComposesFinishesItemTwoAndSkipsItemThree)
{
    for (const char* name : {"one", "two", "three"})
        AddClip(QString::fromUtf8(name));
    host.onPump = [](RecordingRunHost& h) {
        if (h.grid[2][kColumnStatus].startsWith(QStringLiteral("视频帧编辑中")))
            h.stopRequested = true;
    };
    RunFrameEdit(host, options);

    EXPECT_TRUE(Status(1).startsWith("Ok！")) << Status(1).toStdString();
    // Item 2 still goes through its assembly, waits and verdict.
    EXPECT_TRUE(Status(2).startsWith("Ok！") || Status(2).startsWith("失败！")) << Status(2).toStdString();
    EXPECT_TRUE(host.RowStatusHistory(3).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("out/three.mp4")));
    // One item's progress, then none for the stopped item, and 0 at the run end.
    EXPECT_EQ(host.progressHistory, (QList<float>{100.0F / 3, 0}));
    EXPECT_EQ(host.statusHistory.last(), "状态：处理完毕！");
    EXPECT_FALSE(QFileInfo::exists(Path("scratch/Merg")));
}

TEST_F(FrameRealToolTest, ToolThatWritesNothingIsRetriedThenFails)
{
    QFile tool(Path("silent program/DuzEdeda"));
    ASSERT_TRUE(QDir().mkpath(Path("silent program")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\nexit 0\n");
    tool.close();
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    AddClip("one");
    RecordingRunHost silent(Path("silent program"), Path("data"), Path("scratch"));
    silent.AddRow("one", "mp4", Path("in"), "160", "120", "2", "800");
    RunFrameEdit(silent, options);

    const QStringList history = silent.RowStatusHistory(1);
    EXPECT_TRUE(history.last().startsWith("失败！0Mb；")) << history.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("out/one.mp4")));
    EXPECT_FALSE(QFileInfo::exists(Path("scratch/Merg")));
    EXPECT_TRUE(silent.statusHistory.last().startsWith("状态：处理完毕！")) << silent.statusHistory.last().toStdString();
}

TEST_F(FrameRealToolTest, SourceWithoutSoundGivesAVideoWithASilentTrack)
{
    for (const char* backup : {"0", "1"}) {
        options.alternativeAssembly = QString::fromUtf8(backup) == "1" ? true : false;
        const QString name = QStringLiteral("silent") + QString::fromUtf8(backup);
        AddClip(name, false);
        host.currentRow = host.GridRows() - 1;
        options.scope.allRows = false;
        RunFrameEdit(host, options);
        EXPECT_TRUE(Status(host.currentRow).startsWith("Ok！")) << Status(host.currentRow).toStdString();
        const ProbedMedia media = ProbeMedia(Path("out/") + name + ".mp4");
        EXPECT_NEAR(media.duration, 2, 0.2) << backup;
        EXPECT_TRUE(media.hasVideo() && media.hasAudio()) << backup;
    }
}

} // namespace
} // namespace vantrel
