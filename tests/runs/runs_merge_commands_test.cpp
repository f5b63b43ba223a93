/*
 * Checks the building blocks of a merge one by one, on made-up paths: how a group's text becomes
 * source paths, when a merge compresses, which arguments make a part and join the parts, which
 * layouts may be joined by stream copy, and how names and status texts read. Expected arguments
 * are written out in full and in order, so a dropped, added or moved argument fails the test.
 */
#include "runs/direct/merge_commands.h"

#include "support/joined_arguments.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Joined;

// The tick and the typed text go through ReadCompressionCrf, so the cases exercise its reading
// too. Size and bit rate are fixed; they come back in the re-encoding cases as 640:360 and 900k.
RunSettings MergeOptions(bool comp, const QString& tcomp)
{
    RunSettings options;
    options.compression.crf = ReadCompressionCrf(comp, tcomp);
    options.size.width = ReadTypedNumber("640");
    options.size.height = ReadTypedNumber("360");
    options.merge.bitRateTyped = "900";
    return options;
}

TEST(MergeGroupSources, SplitsAtTheTabsAndDropsThePieceAfterTheLast)
{
    // Three tabs cut this text into four pieces, the last of them empty; that piece must not
    // become a source. An empty text likewise gives no source, rather than one with an empty path.
    EXPECT_EQ(MergeGroupSources("/a b.mp4\t/c.mp4\t/d.mp4\t"),
              (QStringList{"/a b.mp4", "/c.mp4", "/d.mp4"}));
    EXPECT_TRUE(MergeGroupSources("").isEmpty());
}

// The typed text counts by the number it starts with: " 7.5x" compresses, "abc" and "0" do not. A
// fast merge copies its streams, so it overrules even a valid tick.
TEST(MergeCompresses, OnlyWhenTickedAboveZeroAndReencoding)
{
    const struct {
        bool comp;
        QString tcomp;
        bool fast;
        bool compresses;
    } cases[] = {
        {true, "16", false, true},  {true, "16", true, false},
        {false, "16", false, false}, {true, "0", false, false},
        {true, "abc", false, false}, {true, " 7.5x", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergeCompresses(MergeOptions(c.comp, c.tcomp), c.fast), c.compresses)
            << c.tcomp.toStdString() << " fast " << c.fast;
}

// Part and join are checked as a pair. In the facts, a false second value brings in the generated
// silence, and the third is the length given to -t, which is left out at 0.
TEST(MergeCommands, PartAndJoinArgumentsFollowTheTemplates)
{
    // The space, the apostrophe and the quotes must arrive unescaped, because each argument is an
    // element of its own and no shell reads it.
    const QString src = "/in/it's a \"clip\".mov";
    const QString part = "/w/Merg/0.mp4";
    const QString list = "/w/Merg/List.txt";
    const QString out = "/out dir/0000.mp4";
    // Pixels are made square first, then the picture is fitted and centred. A 320x240 source with
    // square pixels becomes 480x360 and gets bars of (640-480)/2 = 80 pixels left and right.
    const QString frame = "scale=trunc(iw*sar/2)*2:ih,setsar=1,scale=640:360:force_original_aspect_ratio=decrease,"
                          "pad=640:360:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25";
    const struct {
        const char* name;
        RunSettings options;
        bool fast;
        MergeSourceFacts facts;
        QString part;
        QString join;
    } cases[] = {
        // Every part at one video time scale: the join reads them all in the first part's.
        {"fast, compression ignored", MergeOptions(true, "16"), true, {true, true, 4},
         "-i|" + src + "|-y|-q:v|0|-q:a|0|-c|copy|-video_track_timescale|90000|" + part,
         "-f|concat|-safe|0|-i|" + list + "|-y|-c|copy|-q:v|0|-q:a|0|" + out},
        {"fast, PCM sound", MergeOptions(false, ""), true, {false, true, 4},
         "-i|" + src + "|-y|-q:v|0|-q:a|0|-c|copy|-acodec|aac|-b:a|192k|-video_track_timescale|90000|" + part,
         "-f|concat|-safe|0|-i|" + list + "|-y|-c|copy|-q:v|0|-q:a|0|" + out},
        // No "-q:a 0": the AAC encoder would take it for its variable quality and ignore 192k.
        // The picture in its own shape inside TW x TH; the sound from the picture's start, padded
        // or cut to the picture's length.
        {"re-encode", MergeOptions(false, "16"), false, {true, true, 4.5},
         "-i|" + src + "|-filter_complex|[0:v]" + frame + "[v];[0:a]aresample=async=1:first_pts=0,apad[a]"
             "|-map|[v]|-map|[a]|-t|4.5|-y|-q:v|0|-b:v|900k|-b:a|192k|-ar|44100|-ac|2|-r|25|-pix_fmt|yuv420p|"
             + part,
         "-f|concat|-safe|0|-i|" + list + "|-y|-c|copy|-q:v|0|-q:a|0|" + out},
        // A clip without sound gets silence, so the join keeps the others' sound.
        {"re-encode, compressed, no sound", MergeOptions(true, "018"), false, {false, false, 0},
         "-i|" + src + "|-f|lavfi|-i|anullsrc=r=44100:cl=stereo|-filter_complex|[0:v]" + frame
             + "[v];[1:a]anull[a]|-map|[v]|-map|[a]|-y|-q:v|0|-b:v|900k|-b:a|192k|-ar|44100|-ac|2|-r|25|-pix_fmt|yuv420p|"
             + part,
         "-f|concat|-safe|0|-i|" + list + "|-y|-q:v|0|-q:a|0|-preset|fast|-crf:v|18|" + out},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Joined(MergePartArguments(c.options, c.fast, src, part, c.facts)), c.part) << c.name;
        EXPECT_EQ(Joined(MergeJoinArguments(c.options, c.fast, list, out)), c.join) << c.name;
    }
}

// The two layouts differ only in their frame rate, 25 against 30, and that is enough to refuse the
// copy. Equality alone does not suffice: two empty layouts are equal and still refused.
TEST(MergeCommands, OnlyEqualReadableLayoutsJoinByCopy)
{
    const QString clip = "video|AVC|High@L3|4:2:0|8 bits|1280x720|25\naudio|AAC LC|2 channels|44.1 kHz";
    const QString ntsc = "video|AVC|High@L3|4:2:0|8 bits|1280x720|30\naudio|AAC LC|2 channels|44.1 kHz";
    EXPECT_TRUE(LayoutsJoinByCopy({clip, clip, clip}));
    EXPECT_FALSE(LayoutsJoinByCopy({clip, ntsc}));
    EXPECT_FALSE(LayoutsJoinByCopy({"", ""})); // unreadable sources
    EXPECT_FALSE(LayoutsJoinByCopy({}));
}

TEST(MergeTexts, OutputNamesAndStatusTexts)
{
    // The index counts from zero and is padded to at least four digits; a longer one is kept
    // whole.
    EXPECT_EQ(MergeOutputPath("/out/", 0), "/out/0000.mp4");
    EXPECT_EQ(MergeOutputPath("/out/", 12), "/out/0012.mp4");
    EXPECT_EQ(MergeOutputPath("/out/", 12345), "/out/12345.mp4");
    EXPECT_EQ(MergePartStatus(2, 3, 1, 3), "状态：视频合并预处理中...2/3之1/3");
    // In binary floating point 0.1 + 0.2 is slightly more than 0.3, so this fails if the size is
    // shown unrounded.
    EXPECT_EQ(MergePartSizeStatus(0.1 + 0.2, 2, 2), "状态：视频合并预处理中...0.3Mb之2/2");
    EXPECT_EQ(MergePartSizeStatus(1.5, 1, 1), "状态：视频合并预处理中...1.5Mb之1/1");
    // The join's text takes bytes where the part's takes megabytes: 1572864 / 1048576 = 1.5.
    EXPECT_EQ(MergeJoinStatus(1572864, 1, 3), "状态：视频合并中...1.5Mb之1/3");
    EXPECT_EQ(MergeJoinStatus(0, 1, 1), "状态：视频合并中...0Mb之1/1");
}

} // namespace
} // namespace vantrel
