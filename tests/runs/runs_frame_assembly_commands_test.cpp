// The commands that put an item's frames and audio back together, and the texts of the frame
// run's later stages, as tables.

#include "runs/frame/frame_assembly_commands.h"
#include "runs/frame/frame_progress_texts.h"
#include "support/joined_arguments.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Joined;

// Checks the argument lists of the assembly stage and the texts shown while it runs, comparing
// strings only, so no tool is started and no file under the scratch root has to exist. The
// expected rows also fix how the steps hand files on: the intro joins write M.avi and M.mp3, which
// the mux with an intro reads, while a mux without one takes Main.avi and Tmp.mp3 directly.
// Renaming a file in one builder therefore means changing its reader too.
const QString kRoot = QStringLiteral("/scratch/");
const AssemblyCells kCells{QStringLiteral("1280"), QStringLiteral("720"), QStringLiteral("1580")};
// The space and the non-ASCII letters show that a path stays a single argument, unlike the codec
// text, which is split at its spaces.
const QString kOutput = QStringLiteral("/out/my clip 输出.mp4");

TEST(FrameAssemblyCommands, EveryCommandAsTheAssemblyStartsIt)
{
    // List.txt is read by both the AVI join and the join of the encoded MP4 parts, so its content
    // has to match the join that follows. Both copy the streams without encoding, which is why the
    // intro encode scales and pads its pictures to the 1280x720 of the main part first.
    const struct { QStringList command; const char* expected; } cases[] = {
        {SilentAudioCommand(4.08, "/scratch/Merg/Tmp.mp3"),
         "-f|lavfi|-i|anullsrc=r=44100:cl=stereo|-t|4.08|-y|-q:a|0|-b:a|192k|/scratch/Merg/Tmp.mp3"},
        {MainAviCommand(kRoot, 102, kCells),
         "/scratch/Merg/Images/|102|250|1280|720|/scratch/Merg/Main.avi"},
        {IntroVideoJoinCommand(kRoot),
         "-f|concat|-safe|0|-i|/scratch/Merg/List.txt|-y|-q:v|0|-c|copy|/scratch/Merg/M.avi"},
        {IntroAudioJoinCommand(kRoot),
         "-f|concat|-safe|0|-i|/scratch/Merg/List2.txt|-y|-q:a|0|-c|copy|/scratch/Merg/M.mp3"},
        {MuxCommand(kRoot, true, kCells, " -vcodec libx264 ", kOutput),
         "-i|/scratch/Merg/M.mp3|-i|/scratch/Merg/M.avi|-q:v|0|-q:a|0|-y|-b:v|1580k|-acodec|copy|-vcodec|libx264|"
         "-pix_fmt|yuv420p|/out/my clip 输出.mp4"},
        {MuxCommand(kRoot, false, kCells, " -vcodec mpeg4 ", kOutput),
         "-i|/scratch/Merg/Tmp.mp3|-i|/scratch/Merg/Main.avi|-q:v|0|-q:a|0|-y|-b:v|1580k|-acodec|copy|-vcodec|mpeg4|"
         "-pix_fmt|yuv420p|/out/my clip 输出.mp4"},
        {IntroEncodeCommand(kRoot, kCells, " -vcodec libx264 "),
         "-i|/scratch/Merg/HeadA.mp3|-f|image2|-i|/scratch/Merg/Head/%06d.jpg|-y|-q:v|0|-q:a|0|-r|25|-acodec|copy|"
         "-b:v|1580k|-vf|scale=trunc(iw*sar/2)*2:ih,setsar=1,scale=1280:720:force_original_aspect_ratio=decrease,"
         "pad=1280:720:(ow-iw)/2:(oh-ih)/2,setsar=1|-vcodec|libx264|-pix_fmt|yuv420p|/scratch/Merg/Head.mp4"},
        {MainEncodeCommand(kRoot, kCells, " -vcodec libx264 "),
         "-i|/scratch/Merg/Tmp.mp3|-f|image2|-i|/scratch/Merg/Images/%06d.jpg|-y|-q:v|0|-q:a|0|-r|25|-acodec|copy|"
         "-b:v|1580k|-vcodec|libx264|-pix_fmt|yuv420p|/scratch/Merg/Main.mp4"},
        {EncodedPartsJoinCommand(kRoot, kOutput),
         "-f|concat|-safe|0|-i|/scratch/Merg/List.txt|-y|-q:v|0|-c|copy|/out/my clip 输出.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(c.command), QString::fromUtf8(c.expected));
}

TEST(FrameAssemblyCommands, JoinListsNameTheIntroFirst)
{
    // Video and audio lists must keep the same order, or the intro's sound would play under the
    // main part's pictures.
    EXPECT_EQ(IntroVideoJoinParts(kRoot), QStringList({"/scratch/Merg/Head.avi", "/scratch/Merg/Main.avi"}));
    EXPECT_EQ(IntroAudioJoinParts(kRoot), QStringList({"/scratch/Merg/HeadA.mp3", "/scratch/Merg/Tmp.mp3"}));
    EXPECT_EQ(EncodedParts(kRoot), QStringList({"/scratch/Merg/Head.mp4", "/scratch/Merg/Main.mp4"}));
}

TEST(FrameProgressTexts, StagesVerdictsAndClosingTexts)
{
    const ItemPosition item{2, 3};
    // The position {2, 3} ends a panel text as "2/3", and 75 seconds read 0:01:15. A frame count
    // above the total is shown as it is: 102/101. The flag of ClosingText decides only about the
    // zero before the point, .523 or 0.523; a whole 3 has none to drop.
    const struct { QString text; const char* expected; } cases[] = {
        {ComposingCellText(2, 100, 75), "视频帧编辑中2/100；耗时：0:01:15"},
        {ComposingPanelText(102, 101, item), "状态：视频帧编辑中...102/101之2/3"},
        {MainAviCellText(3), "主视频预处理中...耗时：0:00:03"},
        {MainAviPanelText(3), "状态：主视频预处理中.耗时：0:00:03"},
        {IntroJoinCellText(3), "片头、主视频预处理中...耗时：0:00:03"},
        {IntroJoinPanelText(3), "状态：片头、主视频预处理中.耗时：0:00:03"},
        {MuxCellText(0.523, 4), "视频生成中...0.523Mb；耗时：0:00:04"},
        {MuxPanelText(0, 4, item), "状态：视频生成中...0Mb；0:00:04之2/3"},
        {MuxDoneCellText(5), "视频生成中...耗时：0:00:05"},
        {MuxDonePanelText(5), "状态：视频生成中...耗时：0:00:05"},
        {EncodesCellText(6), "视频预处理中...耗时：0:00:06"},
        {EncodesPanelText(item), "状态：视频预处理中...2/3"},
        {FinalWaitCellText(1.431, 7), "视频编辑中...1.431Mb；耗时：0:00:07"},
        {FinalWaitPanelText(1.5, item), "状态：视频编辑中...1.5Mb之2/3"},
        {VerdictText(false, 0.05, 8), "失败！0.05Mb；0:00:08"},
        {VerdictText(true, 0.1, 8), "Ok！0.1Mb；0:00:08"},
        {SpeedCellText(0.2, 9), "视频变速中...0.2Mb；耗时：0:00:09"},
        {SpeedPanelText(0.2, item), "状态：视频变速中...0.2Mb之2/3"},
        {ClosingText(0.523, 10, false), "Ok！.523Mb；耗时：0:00:10"},
        {ClosingText(0.523, 10, true), "Ok！0.523Mb；耗时：0:00:10"},
        {ClosingText(3, 10, false), "Ok！3Mb；耗时：0:00:10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

} // namespace
} // namespace vantrel
