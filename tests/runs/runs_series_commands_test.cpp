/*
 * Checks the steps that build a randomised copy of a video by moving a short clip of it to another
 * place. The source is first re-encoded so that it can be cut at any frame, then a clip length and
 * time points are derived from random fractions. Stretches are cut from that copy, either as they
 * are or slightly cropped, and joined through a list file. The random fractions are passed in as
 * plain numbers, so the results are repeatable, and commands are compared as text joined with
 * bars.
 */
#include "runs/direct/random_series_commands.h"

#include "support/joined_arguments.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Joined;

// Goes through ReadFixedClipSeconds, so the cases below cover the reading of the typed text as
// well as the length rule.
RunSettings SeriesOptions(bool fix, const QString& tl)
{
    RunSettings options;
    options.series.fixedClipSeconds = ReadFixedClipSeconds(fix, tl);
    return options;
}

TEST(SeriesClipLength, FixedFromTlOrDrawnAndNeverAboveOneAndAHalf)
{
    // A fixed "500" means 0.5 s and "2000" is capped at 1.5 s. The drawn lengths fit 0.5 + r,
    // rounded to milliseconds: 0.2345 gives 0.7345 and so 0.734.
    const struct {
        bool fix;
        QString tl;
        double r;
        double length;
    } cases[] = {
        {true, "500", 0.9, 0.5},    {true, "1234", 0.0, 1.234},
        {true, "2000", 0.0, 1.5},   {false, "500", 0.0, 0.5},
        {false, "500", 0.2345, 0.734}, {false, "500", 0.99999, 1.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SeriesClipLength(SeriesOptions(c.fix, c.tl), c.r), c.length)
            << c.tl.toStdString() << " r " << c.r;
}

TEST(SeriesTimePoint, RoundsToMillisecondsAndFitsOnlyBeforeTheClipEnd)
{
    EXPECT_DOUBLE_EQ(SeriesTimePoint(10, 0.12345), 1.234); // halves to even
    EXPECT_DOUBLE_EQ(SeriesTimePoint(10, 0.00004), 0);
    EXPECT_DOUBLE_EQ(SeriesTimePoint(3, 0.25), 0.75);
    // The clip must end strictly before the source does: 2.499 + 0.5 is below 3, but 2.5 + 0.5
    // reaches it.
    EXPECT_TRUE(SeriesPointFits(3, 0.5, 2.499));
    EXPECT_FALSE(SeriesPointFits(3, 0.5, 2.5));
    EXPECT_FALSE(SeriesPointFits(1.5, 1.5, 0)); // a source no longer than the clip never fits
}

TEST(SeriesCropFor, KeepsThePictureProportionsAndTakesTheWidthAsBitRate)
{
    // The left margin fits 5 + 25 * r cut to a whole number, here 10, and is taken off both sides:
    // 1280 - 20 = 1260. The top margin is 10 * 720 / 1280 = 5.625, cut to 5, so the height is 710.
    // The size arguments then scale back to the full picture.
    const SeriesCrop crop = SeriesCropFor(ReadTypedNumber("1280"), ReadTypedNumber("720"), 0.2); // cx = 10
    EXPECT_EQ(Joined(crop.cropArguments), "-vf|crop=1260:710:10:5|-b:v|1280k|-y|-q:v|0|-q:a|0|-c:a|copy|-pix_fmt|yuv420p");
    EXPECT_EQ(Joined(crop.sizeArguments), "-s|1280:720|-aspect|1280:720");
    EXPECT_EQ(SeriesCropFor(ReadTypedNumber("160"), ReadTypedNumber("120"), 0.99).cropArguments[1], "crop=102:78:29:21");
    EXPECT_EQ(SeriesCropFor(ReadTypedNumber(""), ReadTypedNumber("120"), 0).cropArguments[1], "crop=-10:120:5:0");
    // An odd side: the intra copy lost its last column or row, and the encoder takes no odd side.
    const SeriesCrop odd = SeriesCropFor(ReadTypedNumber("481"), ReadTypedNumber("361"), 0.2);
    EXPECT_EQ(odd.cropArguments[1], "crop=460:346:10:7");
    EXPECT_EQ(Joined(odd.sizeArguments), "-s|480:360|-aspect|480:360");
}

TEST(SeriesCommands, PreparationCutsAndJoinFollowTheTemplates)
{
    const QString src = "/w/Merg/Src.mp4";
    const SeriesCrop crop = SeriesCropFor(ReadTypedNumber("1280"), ReadTypedNumber("720"), 0.2);
    const QString cropped = "-vf|crop=1260:710:10:5|-b:v|1280k|-y|-q:v|0|-q:a|0|-c:a|copy|-pix_fmt|yuv420p|-s|1280:720|-aspect|1280:720|";
    EXPECT_EQ(Joined(SeriesPreparationArguments("/in/it's 1.mp4", src)),
              "-i|/in/it's 1.mp4|-q:v|0|-q:a|0|-g|1|-y|-vf|scale=trunc(iw*sar/2)*2:ih,setsar=1,"
              "crop=trunc(iw/2)*2:trunc(ih/2)*2,fps=source_fps"
              "|-af|aresample=async=1:first_pts=0|-pix_fmt|yuv420p|" + src);
    // No length leaves out -t, so the cut runs to the end of the source. No crop copies the
    // streams, which works at any frame because the preparation's -g 1 makes every frame a
    // keyframe; a crop has to encode the picture again.
    const struct {
        const char* name;
        double start;
        std::optional<double> length;
        std::optional<SeriesCrop> crop;
        QString arguments;
    } cases[] = {
        {"clip copy", 0.25, 0.5, std::nullopt,
         "-ss|0.25|-t|0.5|-i|" + src + "|-y|-c|copy|/t.mp4"},
        {"clip cropped", 12.5, 1.5, crop, "-ss|12.5|-t|1.5|-i|" + src + "|" + cropped + "/t.mp4"},
        {"begin copy", 0, 3.25, std::nullopt, "-ss|0|-t|3.25|-i|" + src + "|-y|-c|copy|/t.mp4"},
        {"end cropped", 3.25, std::nullopt, crop, "-ss|3.25|-i|" + src + "|" + cropped + "/t.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(SeriesCutArguments(src, c.start, c.length, c.crop, "/t.mp4")),
                  c.arguments)
            << c.name;
    // Joining by stream copy needs parts whose streams have matching parameters.
    EXPECT_EQ(Joined(SeriesJoinArguments("/w/Merg/List.txt", "/out/a b_2.mp4")),
              "-f|concat|-safe|0|-i|/w/Merg/List.txt|-y|-c|copy|/out/a b_2.mp4");
}

TEST(SeriesTexts, OutputNamesAndStatusTexts)
{
    EXPECT_EQ(SeriesOutputPath("/out/", "clip", 3), "/out/clip_3.mp4");
    // Megabytes are counted as 1024 * 1024 bytes: 548405 / 1048576 is 0.523 to three places.
    EXPECT_EQ(SeriesPreparationSizeStatus(548405), "状态：源视频预处理中...0.523mb");
    EXPECT_EQ(SeriesCopyStatus(2, "3"), "状态：视频随机生成中...2/3");
}

} // namespace
} // namespace vantrel
