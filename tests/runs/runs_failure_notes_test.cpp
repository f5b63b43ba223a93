// The notes of a run's failed rows: what the status bar shows at once and in the closing text.

#include "runs/failure_cause.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(FailureNotesTest, TheLastKnownCauseClosesTheRunWithTheCount)
{
    RecordingRunHost host("/p", "/d", "/s");
    FailureNotes notes;
    EXPECT_EQ(notes.ClosingText("状态：处理完毕！"), "状态：处理完毕！");
    notes.Note(host, RowLabel(2), QString()); // a cause not known: nothing to say
    EXPECT_TRUE(host.statusHistory.isEmpty());
    notes.Note(host, RowLabel(2), "输出文件夹不存在：/o");
    EXPECT_EQ(host.statusText, "状态：第2行失败：输出文件夹不存在：/o");
    EXPECT_EQ(notes.ClosingText("状态：处理完毕！"), "状态：处理完毕！第2行失败：输出文件夹不存在：/o");
    // A cause given as a status text is not shown with a second "状态：".
    notes.Note(host, RowLabel(3), "状态：结果不是可播放的视频，已删除");
    EXPECT_EQ(host.statusText, "状态：第3行失败：结果不是可播放的视频，已删除");
    EXPECT_EQ(notes.ClosingText("状态：处理完毕！"), "状态：处理完毕！第3行失败：结果不是可播放的视频，已删除（共2项失败）");
}

} // namespace
} // namespace vantrel
