// The frame edit run's geometry and command builders against the argument templates, as tables
// with the worked numbers of the run's rules.

#include "runs/frame/frame_commands.h"
#include "runs/frame/frame_geometry.h"

#include "support/joined_arguments.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Joined;

// Follows one frame item from its geometry to its commands, without running the media tool. The
// geometry tests pass the random number and the sizes in, so every expected value can be worked
// out by hand. The command tests then reuse the crop of the first geometry row, 1234x694 at 23,13,
// through ItemOf. A change to the crop rule therefore shows up both in the geometry table and in
// the filter texts further down.
const QString kRoot = QStringLiteral("/scratch/");

TEST(FrameGeometry, CropDraws)
{
    // r stands in for the random draw. In pixel mode the expected draw is 5 plus the whole part of
    // r x cap, the cap being a quarter of the shorter side: 0.1 x 180 = 18, so 23. In percent mode
    // it is 1 + 9r, so 2.5 / 9 gives 3.5 percent, and the cap stays 0.
    struct Case { int width; int height; bool pixels; double r; std::int64_t cap; const char* drawn;
                  std::int64_t horizontal; std::int64_t vertical; std::int64_t croppedWidth; std::int64_t croppedHeight; };
    // The vertical cut follows from the rounded horizontal one by the aspect ratio, which keeps
    // the picture's shape: 23 x 720 / 1280 = 12.94, so 13. Each cut is taken from both sides: 1280
    // - 2 x 23 = 1234 and 720 - 2 x 13 = 694.
    const Case cases[] = {
        {1280, 720, true, 0.1, 180, "23", 23, 13, 1234, 694},          // the cap is the height's quarter
        {720, 1280, true, 0.1, 180, "23", 23, 41, 674, 1198},          // portrait: the width's quarter
        {1920, 1080, false, 2.5 / 9, 0, "3.5", 67, 38, 1786, 1004},    // 67.2 and 37.69 rounded
        {1920, 1080, false, 0.9999, 0, "10", 192, 108, 1536, 864},     // 8.9991 -> 9 + 1
        {16, 16, true, 0.0, 4, "5", 5, 5, 6, 6},
        {16, 16, true, 0.9999, 4, "8", 7, 7, 2, 2},                    // 8 would leave nothing
        {16, 9, true, 0.9999, 2, "6", 6, 3, 4, 3},                     // 3.375 -> 3, 9 - 2 x 3 = 3
        {854, 480, true, 0.5, 120, "65", 65, 37, 724, 406},            // 36.53 rounded
    };
    for (const Case& c : cases) {
        const CropGeometry crop = DrawCrop(c.width, c.height, c.pixels, c.r);
        EXPECT_EQ(crop.cap, c.cap) << c.width << "x" << c.height << " r=" << c.r;
        // The text keeps the number as drawn, even where the cut itself had to be limited: the
        // 16x16 row says "8" but cuts 7, leaving 16 - 14 = 2 pixels.
        EXPECT_EQ(crop.drawnText, QString::fromUtf8(c.drawn)) << c.width << " r=" << c.r;
        EXPECT_EQ(crop.horizontal, c.horizontal) << c.width << " r=" << c.r;
        EXPECT_EQ(crop.vertical, c.vertical) << c.width << " r=" << c.r;
        EXPECT_EQ(crop.croppedWidth, c.croppedWidth) << c.width << " r=" << c.r;
        EXPECT_EQ(crop.croppedHeight, c.croppedHeight) << c.width << " r=" << c.r;
    }
}

TEST(FrameGeometry, ForegroundSizeAndOffset)
{
    // With blank false the margin is a percentage of the whole size, so 20 leaves 80 percent:
    // 1024x576. With blank true it is pixels on each side: 1280 - 2 x 20 = 1240, and the height
    // follows by the aspect ratio.
    struct Case { int width; int height; bool back; bool blank; const char* margin; int pads;
                  QSize foreground; QPoint offset; };
    // Placement 0 centres the foreground. The others move it along one axis to a fifth or four
    // fifths of the free space and leave the other axis centred. With 1280 - 1024 = 256 free,
    // placement 1 gives 51.2, so 51, and placement 2 gives 204.8, so 205. Placements 3 and 4 do
    // the same with the 144 free rows: 115 and 29.
    const Case cases[] = {
        {1280, 720, true, false, "20", 0, {1024, 576}, {128, 72}},
        {1280, 720, true, false, "20", 1, {1024, 576}, {51, 72}},
        {1280, 720, true, false, "20", 2, {1024, 576}, {205, 72}},
        {1280, 720, true, false, "20", 3, {1024, 576}, {128, 115}},
        {1280, 720, true, false, "20", 4, {1024, 576}, {128, 29}},
        {1280, 720, true, true, "20", 0, {1240, 698}, {20, 11}},    // 697.5 to even, both even
        {854, 480, true, false, "20", 0, {684, 384}, {85, 48}},    // 683.2 -> 683, made even
        {853, 481, true, true, "10", 0, {834, 470}, {10, 6}},       // 833 and 469.7: odd made even
        {1280, 720, false, false, "20", 3, {1280, 720}, {0, 0}},  // no background: pads unused
    };
    for (const Case& c : cases) {
        RunSettings options;
        options.background.on = c.back;
        options.background.margin = c.blank;
        // Despite its name, this field holds the typed number in either unit; the flag set above
        // decides whether it counts as pixels or percent.
        options.background.marginPixels = ReadNumber(QString::fromUtf8(c.margin));
        options.background.placement = c.pads;
        const QSize foreground = ForegroundSize(c.width, c.height, options);
        EXPECT_EQ(foreground, c.foreground) << c.width << " pads " << c.pads;
        // The offset is worked out from the size just returned, so a wrong size makes this check
        // fail as well. Halves go to the even number: (853 - 834) / 2 = 9.5 becomes 10.
        EXPECT_EQ(ForegroundOffset({c.width, c.height}, foreground, options), c.offset) << c.width << " pads " << c.pads;
    }
}

TEST(FrameGeometry, WatermarkSizeAndPlace)
{
    struct Case { double width; double height; QSize foreground; bool zoom; double newWidth; double newHeight; bool scaled; };
    // The limits are taken from the foreground's width: 0.3 x 1024 = 307.2 and 0.1 x 1280 = 128.
    // The height follows the mark's own shape, so 400x200 at width 128 is 64 high. Sizes stay
    // fractional here; rounding waits until the position is worked out.
    const Case cases[] = {
        {500, 500, {1024, 576}, true, 307.2, 307.2, true},  // above 30 % of the foreground
        {50, 50, {1280, 720}, true, 128, 128, true},        // below 10 %
        {400, 200, {1280, 720}, true, 128, 64, true},       // the aspect ratio is kept
        {300, 300, {1024, 576}, true, 300, 300, false},     // between: as probed
        {500, 500, {1024, 576}, false, 500, 500, false},    // no zoom
        {0, 0, {1024, 576}, true, 0, 0, false},             // an unreadable picture keeps nothing
    };
    for (const Case& c : cases) {
        const WatermarkSize size = FitWatermark(c.width, c.height, c.foreground, c.zoom);
        EXPECT_DOUBLE_EQ(size.width, c.newWidth) << c.width;
        EXPECT_DOUBLE_EQ(size.height, c.newHeight) << c.width;
        EXPECT_EQ(size.scaled, c.scaled) << c.width;
    }

    // The index is the place code: top right, bottom right, top left, bottom left, bottom centre,
    // top centre. A mark keeps 10 pixels from the edges it touches: 1024 - 307.2 - 10 = 706.8, so
    // 707, and 576 - 307.2 - 10 = 258.8, so 259. Centred, it stands at (1024 - 307.2) / 2 = 358.4,
    // so 358.
    const QPoint places[] = {{707, 10}, {707, 259}, {10, 10}, {10, 259}, {358, 259}, {358, 10}};
    for (int place = 0; place < 6; ++place)
        EXPECT_EQ(WatermarkPosition(place, {1024, 576}, 307.2, 307.2), places[place]) << place;
}

TEST(FrameGeometry, TextPlaces)
{
    // The place codes are those of the watermark, but text touches the edge without a gap: 1024 -
    // 200 = 824. The label's height is separate from the text's because it can be larger. In the
    // last row 720 - 100 = 620 would let a label of 130.5 run past the video's 720 rows, so y
    // becomes 589.5, rounded to 590.
    struct Case { int place; QSize foreground; QSize text; double labelHeight; QPoint expected; };
    const Case cases[] = {
        {4, {1280, 720}, {1030, 120}, 120, {125, 600}},
        {1, {1024, 576}, {200, 50}, 50, {824, 526}},
        {0, {1024, 576}, {200, 50}, 50, {824, 0}},
        {2, {1024, 576}, {200, 50}, 50, {0, 0}},
        {3, {1024, 576}, {200, 50}, 50, {0, 526}},
        {5, {1024, 576}, {201, 50}, 50, {412, 0}},      // 411.5 to even
        {0, {1024, 576}, {1100, 50}, 50, {0, 0}},       // wider than the foreground: never negative
        {1, {1280, 720}, {200, 100}, 130.5, {1080, 590}}, // the label must end inside the video
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextPosition(c.place, c.foreground, c.text, 720, c.labelHeight), c.expected) << c.place;
}

// Builds the item the command tests share. Pixels count as square unless a test sets the flag, and
// the crop is drawn for the same 1280x720 given as the video size, since a crop from another size
// would not fit the filter.
FrameItem ItemOf(const char* source, const char* output)
{
    FrameItem item;
    item.source.sourcePath = QString::fromUtf8(source);
    item.source.outputPath = QString::fromUtf8(output);
    item.source.videoWidth = 1280;
    item.source.videoHeight = 720;
    item.crop = DrawCrop(1280, 720, true, 0.1);
    return item;
}

TEST(FrameCommands, CropOnlyJob)
{
    const FrameItem item = ItemOf("/in/a b.mp4", "/out/a b.mp4");
    // The crop filter takes width, height, left and top in that order. The -s after it brings the
    // 1234x694 cutout back to the full 1280x720.
    EXPECT_EQ(Joined(CropOnlyCommand(item.source, item.crop, {})),
              "-i|/in/a b.mp4|-vf|crop=1234:694:23:13,fps=source_fps|-b:v|1280k|-y|-q:v|0|-q:a|0|-s|1280:720|-aspect|1280:720"
              "|-pix_fmt|yuv420p|/out/a b.mp4");
    // Extra encoder arguments go in before the pixel format and the output path, because FFmpeg
    // applies output options to the file named after them.
    EXPECT_EQ(Joined(CropOnlyCommand(item.source, item.crop, {"-preset", "fast", "-crf:v", "16"})),
              "-i|/in/a b.mp4|-vf|crop=1234:694:23:13,fps=source_fps|-b:v|1280k|-y|-q:v|0|-q:a|0|-s|1280:720|-aspect|1280:720"
              "|-preset|fast|-crf:v|16|-pix_fmt|yuv420p|/out/a b.mp4");
    // Non-square pixels: the crop is drawn for the displayed picture, which the filter makes first.
    FrameItem wide = ItemOf("/in/a b.mp4", "/out/a b.mp4");
    wide.source.nonSquarePixels = true;
    EXPECT_EQ(Joined(CropOnlyCommand(wide.source, wide.crop, {})),
              "-i|/in/a b.mp4|-vf|scale=1280:720,setsar=1,crop=1234:694:23:13,fps=source_fps|-b:v|1280k|-y|-q:v|0|-q:a|0|-s|1280:720"
              "|-aspect|1280:720|-pix_fmt|yuv420p|/out/a b.mp4");
}

TEST(FrameCommands, ExtractionFragments)
{
    const FrameItem item = ItemOf("/in/a.mp4", "/out/a.mp4");
    struct Case { bool back; bool cut; QSize foreground; const char* scale; const char* filter; };
    // Cropping changes the picture's size, so its fragment carries a -s: back to the video size
    // without a background, down to the foreground size with one. A background without a crop
    // needs the scale alone, and with neither both fragments stay empty.
    const Case cases[] = {
        {false, false, {1280, 720}, "", ""},
        {false, true, {1280, 720}, "", "-vf|crop=1234:694:23:13|-s|1280:720"},
        {true, true, {1024, 576}, "-s|1024:576", "-vf|crop=1234:694:23:13|-s|1024:576"},
        {true, false, {1024, 576}, "-s|1024:576", ""},
    };
    for (const Case& c : cases) {
        RunSettings options;
        options.background.on = c.back;
        options.crop.on = c.cut;
        EXPECT_EQ(Joined(ForegroundScaleFragment(item.source, c.foreground, options)), c.scale);
        EXPECT_EQ(Joined(CropFilterFragment(item.source, item.crop, c.foreground, options)), c.filter);
    }
    RunSettings options;
    // FFmpeg evaluates this expression when it draws: 10 pixels from the left, and the mark's
    // lower edge 10 pixels above the picture's.
    options.derived.overlayPosition = QStringLiteral("10:main_h-overlay_h-10");
    EXPECT_EQ(Joined(OverlayFragment(options, "png.png", item.source)), "-vf|movie=png.png[watermark];[in][watermark] overlay=10:main_h-overlay_h-10");
    EXPECT_EQ(Joined(OverlayFragment(options, "png.jpg", item.source)), "-vf|movie=png.jpg[watermark];[in][watermark] overlay=10:main_h-overlay_h-10");

    // Non-square pixels: crop and watermark work on the displayed picture (the item's video size).
    FrameItem wide = ItemOf("/in/a.mp4", "/out/a.mp4");
    wide.source.nonSquarePixels = true;
    options.crop.on = true;
    EXPECT_EQ(Joined(CropFilterFragment(wide.source, wide.crop, {1280, 720}, options)),
              "-vf|scale=1280:720,setsar=1,crop=1234:694:23:13|-s|1280:720");
    // Here the foreground equals the video size and no background is set, yet a -s is still
    // needed: the stored picture has another shape than the displayed one. With square pixels the
    // same call returns nothing.
    EXPECT_EQ(Joined(ForegroundScaleFragment(wide.source, {1280, 720}, options)), "-s|1280:720");
    EXPECT_EQ(Joined(OverlayFragment(options, "png.png", wide.source)),
              "-vf|movie=png.png[watermark];[in]scale=1280:720,setsar=1[shown];[shown][watermark] overlay=10:main_h-overlay_h-10");
}

TEST(FrameCommands, ExtractionJobs)
{
    const FrameItem item = ItemOf("/in/a'b.mkv", "/out/a'b.mp4");
    ItemTrim trim;
    ExtractionFilters filters;
    RunSettings options;
    // An empty trim and empty filters add no arguments, so the frame rate gets a -vf of its own.
    // When a crop filter is present, as below, fps=25 is appended to that filter instead.
    EXPECT_EQ(Joined(FrameExtractionCommand(item.source, trim, filters, kRoot, options)),
              "-i|/in/a'b.mkv|-q:v|0|-an|-f|image2|-y|-r|25|-vf|fps=25|/scratch/Merg/Images/%06d.jpg");
    // The resampler starts the sound at time zero and fills gaps with silence, so a track that
    // begins late stays in step with the numbered frames.
    EXPECT_EQ(Joined(AudioExtractionCommand(item.source, trim, kRoot)),
              "-i|/in/a'b.mkv|-q:a|0|-vn|-af|aresample=async=1:first_pts=0|-f|mp3|-y|-b:a|192k|-ar|44100|-ac|2|/scratch/Merg/Tmp.mp3");

    // Trim, overlay, crop and background together: the foreground's size stands twice.
    trim.fragment = {"-ss", "1", "-t", "6.5"};
    filters.overlay = {"-vf", "movie=png.png[watermark];[in][watermark] overlay=main_w-overlay_w-10:10"};
    filters.crop = {"-vf", "crop=1234:694:23:13", "-s", "1024:576"};
    filters.foregroundScale = {"-s", "1024:576"};
    options.alternativeAssembly = true;
    // The trim fragment is split around the input: -ss before -i seeks in the source, while -t
    // after it limits what is written, here 6.5 seconds from second 1. The alternative assembly
    // also numbers its frames with nine digits instead of six.
    EXPECT_EQ(Joined(FrameExtractionCommand(item.source, trim, filters, kRoot, options)),
              "-ss|1|-i|/in/a'b.mkv|-t|6.5|-vf|movie=png.png[watermark];[in][watermark] overlay=main_w-overlay_w-10:10"
              "|-vf|crop=1234:694:23:13,fps=25|-s|1024:576|-s|1024:576|-q:v|0|-an|-f|image2|-y|-r|25"
              "|/scratch/Merg/Images/%09d.jpg");
    // The sound takes the same trim as the frames; otherwise the two would cover different
    // stretches of the source.
    EXPECT_EQ(Joined(AudioExtractionCommand(item.source, trim, kRoot)),
              "-ss|1|-i|/in/a'b.mkv|-t|6.5|-q:a|0|-vn|-af|aresample=async=1:first_pts=0|-f|mp3|-y|-b:a|192k|-ar|44100|-ac|2|/scratch/Merg/Tmp.mp3");
}

TEST(FrameCommands, IntroJobs)
{
    RunSettings options;
    // The scale turns non-square pixels into square ones and keeps the width even: 1440 wide at a
    // pixel ratio of 4/3 becomes 1920. The rate is forced to 25, the same as the main frames.
    EXPECT_EQ(Joined(IntroFramesCommand("/in/intro 1.mov", kRoot, options)),
              "-i|/in/intro 1.mov|-y|-f|image2|-q:v|0|-sn|-an|-r|25|-vf|scale=trunc(iw*sar/2)*2:ih,setsar=1,fps=25"
              "|/scratch/Merg/Head/%06d.jpg");
    options.alternativeAssembly = true;
    EXPECT_EQ(Joined(IntroFramesCommand("/in/intro 1.mov", kRoot, options)),
              "-i|/in/intro 1.mov|-y|-f|image2|-q:v|0|-sn|-an|-r|25|-vf|scale=trunc(iw*sar/2)*2:ih,setsar=1,fps=25"
              "|/scratch/Merg/Head/%09d.jpg");
    // Bit rate, sample rate and channels equal those of the main audio, because the two MP3 files
    // are later joined by copying, without another encode.
    EXPECT_EQ(Joined(IntroAudioCommand("/in/intro 1.mov", kRoot)),
              "-i|/in/intro 1.mov|-y|-f|mp3|-q:a|0|-vn|-af|aresample=async=1:first_pts=0|-f|mp3|-b:a|192k|-ar|44100|-ac|2|/scratch/Merg/HeadA.mp3");
    // The picture size comes from the item and not from the intro, so that the intro's AVI can be
    // joined to the main one.
    EXPECT_EQ(Joined(IntroAviArguments(ItemOf("/in/a.mp4", "/out/a.mp4").source, kRoot, 250)),
              "/scratch/Merg/Head/|250|250|1280|720|/scratch/Merg/Head.avi");
}

TEST(FrameCommands, AssemblyTargetAndDirectAssembly)
{
    struct Case { bool backup; bool head; const char* target; };
    // The alternative assembly decides first, with or without an intro. Otherwise an intro sends
    // the result to Main.mp4, an intermediate still to be joined, and only a run with neither
    // writes straight to the output path.
    const Case cases[] = {
        {true, false, "/scratch/Merg/Main.avi"},
        {true, true, "/scratch/Merg/Main.avi"},
        {false, true, "/scratch/Merg/Main.mp4"},
        {false, false, "/out/a b.mp4"},
    };
    for (const Case& c : cases) {
        RunSettings options;
        options.alternativeAssembly = c.backup;
        options.intro.on = c.head;
        EXPECT_EQ(AssemblyTarget(options, kRoot, "/out/a b.mp4"), QString::fromUtf8(c.target));
    }

    const QString target = QStringLiteral("/out/a b.mp4");
    // The direct assembly asks for one and a half times the given bit rate and keeps the fraction:
    // 1001 x 1.5 = 1501.5k, and 1580 below gives 2370k. The sound is copied, as Tmp.mp3 is already
    // encoded.
    EXPECT_EQ(Joined(DirectAssemblyCommand(target, kRoot, {}, 1001)),
              "-i|/scratch/Merg/Tmp.mp3|-f|image2|-i|/scratch/Merg/Images/%06d.jpg|-q:v|0|-q:a|0|-acodec|copy|-y"
              "|-r|25|-b:v|1501.5k|-pix_fmt|yuv420p|/out/a b.mp4");
    // The encoder arguments stand after both inputs; placed before one, FFmpeg would read them as
    // options for that input.
    EXPECT_EQ(Joined(DirectAssemblyCommand(target, kRoot, {"-preset", "fast", "-crf:v", "16"}, 1580)),
              "-i|/scratch/Merg/Tmp.mp3|-f|image2|-i|/scratch/Merg/Images/%06d.jpg|-preset|fast|-crf:v|16|-q:v|0"
              "|-q:a|0|-acodec|copy|-y|-r|25|-b:v|2370k|-pix_fmt|yuv420p|/out/a b.mp4");
}

} // namespace
} // namespace vantrel
