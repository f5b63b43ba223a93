// The background and watermark passes' rules and command builders against their templates.

#include "runs/direct/background_pass.h"
#include "runs/watermark_passes.h"

#include "support/joined_arguments.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::Joined;

// The foreground takes four fifths of each video side and sits a tenth of that side in from the
// left and top edges. Sizes must come out even, while offsets may be odd: 854 gives 683.2, which
// becomes 684, but its offset 85.4 becomes 85.
TEST(BackgroundPass, GeometryLoopsAndStills)
{
    const struct {
        int width, height;
        const char* size;
        int offsetX, offsetY;
    } geometries[] = {
        {1280, 720, "-s|1024:576", 128, 72},
        {854, 480, "-s|684:384", 85, 48}, // 683.2 rounds to 683, which is odd
        {1080, 1920, "-s|864:1536", 108, 192},
        {3840, 2160, "-s|3072:1728", 384, 216},
        {162, 90, "-s|130:72", 16, 9}, // 129.6 rounds to 130; 16.2 and 9
    };
    for (const auto& g : geometries) {
        const BackgroundGeometry geometry = BackgroundGeometryFor(g.width, g.height);
        EXPECT_EQ(Joined(SizeFragment(geometry)), QString::fromUtf8(g.size)) << g.width;
        EXPECT_EQ(geometry.offsetX, g.offsetX) << g.width;
        EXPECT_EQ(geometry.offsetY, g.offsetY) << g.width;
    }
    // One loop is 125 stills at 25 a second, so 5 s. The counts fit length / 5 + 0.5 rounded with
    // halves to even: 10 s gives 2.5 and so 2, 15 s gives 3.5 and so 4, 12 s gives 2.9 and so 3.
    // The loops therefore cover the length, sometimes with a spare one, and zero length needs
    // none.
    const struct {
        double length;
        int loops;
    } loops[] = {{10, 2}, {12, 3}, {15, 4}, {5, 2}, {4.2, 1}, {2, 1}, {0, 0}};
    for (const auto& l : loops)
        EXPECT_EQ(LoopCount(l.length), l.loops) << l.length;
    // Six digits with leading zeros, counted from 1. The names must match the %06d.jpg pattern
    // that StillVideoCommand hands to the image reader.
    EXPECT_EQ(StillFileName(1), QStringLiteral("000001.jpg"));
    EXPECT_EQ(StillFileName(kBackgroundStills), QStringLiteral("000125.jpg"));
}

TEST(BackgroundPass, Commands)
{
    // The cut is split around the input: -ss goes before -i and seeks in the source, -t goes after
    // it and limits the output. The path with a space and quotes stays one argument, with no shell
    // quoting added.
    EXPECT_EQ(Joined(BackgroundAudioCommand({"-ss", "1", "-t", "8"}, "/in/a 'b'.mp4", "/s/Merg/Tmp.mp3")),
              "-ss|1|-i|/in/a 'b'.mp4|-t|8|-y|-q:a|0|-vn|-af|aresample=async=1:first_pts=0|-f|mp3|-b:a|192k|-ac|2|-ar|44100|/s/Merg/Tmp.mp3");
    EXPECT_EQ(Joined(StillVideoCommand("/s/Merg/Images/", "1580", "/s/Merg/Back.mp4")),
              "-f|image2|-i|/s/Merg/Images/%06d.jpg|-y|-q:v|0|-b:v|1580k|-r|25|-vcodec|mpeg4|/s/Merg/Back.mp4");
    // The concat reader refuses absolute paths in its list unless -safe is 0. Streams are copied,
    // so looping costs no second encoding.
    EXPECT_EQ(Joined(LoopCommand("/s/Merg/List.txt", "/s/Merg/M.mp4")),
              "-f|concat|-safe|0|-i|/s/Merg/List.txt|-y|-q:v|0|-c|copy|/s/Merg/M.mp4");
    // Here both -ss and -t stand before -i, so they limit what is read from the looped file.
    EXPECT_EQ(Joined(TrimCommand("8.5", "/s/Merg/M.mp4", "/s/Merg/Back.mp4")),
              "-ss|0|-t|8.5|-i|/s/Merg/M.mp4|-y|-q:v|0|-c|copy|/s/Merg/Back.mp4");

    OverlayInput overlay;
    overlay.mp3Path = "/s/Merg/Tmp.mp3";
    overlay.backgroundPath = "/s/Merg/Back.mp4";
    overlay.foregroundPath = "/s/Merg/For.mp4";
    // 1280x720 yields the 1024:576 scale and the 128,72 overlay position expected in the graph
    // below.
    overlay.geometry = BackgroundGeometryFor(1280, 720);
    overlay.bitRate = "800";
    overlay.compression = {"-preset", "fast", "-crf:v", "20"};
    overlay.outputPath = "/out/a.mp4";
    EXPECT_EQ(Joined(OverlayCommand(overlay)),
              "-i|/s/Merg/Tmp.mp3|-i|/s/Merg/Back.mp4|-i|/s/Merg/For.mp4|-filter_complex|"
              "[2:v]scale=1024:576[fg];[1:v][fg]overlay=x=128:y=72,fps=source_fps|-y|"
              "-q:v|0|-q:a|0|-acodec|copy|-b:v|800k|-preset|fast|-crf:v|20|-pix_fmt|yuv420p|/out/a.mp4");
    // Without the MP3 the remaining inputs move up by one, so the graph must name the background
    // [0:v] instead of [1:v] and the foreground [1:v] instead of [2:v]. A stale index would pick
    // the wrong input.
    overlay.mp3Path.clear(); // a source without sound
    overlay.compression.clear();
    EXPECT_EQ(Joined(OverlayCommand(overlay)),
              "-i|/s/Merg/Back.mp4|-i|/s/Merg/For.mp4|-filter_complex|[1:v]scale=1024:576[fg];[0:v][fg]overlay=x=128:y=72,"
              "fps=source_fps|-y|"
              "-q:v|0|-q:a|0|-acodec|copy|-b:v|800k|-pix_fmt|yuv420p|/out/a.mp4");
    // The yuv420p output halves the colour planes in both directions, so an odd side is cropped to
    // even after the overlay. Index 5 is the graph: two -i pairs and -filter_complex come before
    // it.
    overlay.oddSide = true;
    EXPECT_EQ(OverlayCommand(overlay)[5],
              "[1:v]scale=1024:576[fg];[0:v][fg]overlay=x=128:y=72,crop=trunc(iw/2)*2:trunc(ih/2)*2,fps=source_fps");
}

TEST(WatermarkPasses, PictureSizingRule)
{
    // Small pictures are sized from the reference width, large ones from the video width, and the
    // height keeps the picture's proportions. 800x600 on 1280 gives 384 wide and 384 * 600 / 800 =
    // 288 high. With a 1024 wide reference a small 200x100 becomes 102.4x51.2, yet a large one
    // still gets 384, not 307.2. A size of 0x0 yields no value, so nothing divides by zero.
    const struct {
        const char* name;
        int pictureWidth, pictureHeight, referenceWidth, referenceHeight, videoWidth;
        std::optional<PictureSize> expected;
    } cases[] = {
        {"small: a tenth of the reference width", 200, 200, 1280, 720, 1280, PictureSize{128, 128}},
        {"large: three tenths of the video width", 800, 600, 1280, 720, 1280, PictureSize{384, 288}},
        {"between: no new size", 400, 300, 1280, 720, 1280, std::nullopt},
        {"background: small against the foreground", 200, 100, 1024, 576, 1280, PictureSize{102.4, 51.2}},
        {"background: large still against the video", 800, 600, 1024, 576, 1280, PictureSize{384, 288}},
        {"tiny", 1, 1, 1280, 720, 1280, PictureSize{128, 128}},
        {"huge", 8000, 8000, 160, 120, 160, PictureSize{48, 48}},
        {"unreadable picture", 0, 0, 1280, 720, 1280, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto size = NewWatermarkSize(c.pictureWidth, c.pictureHeight, c.referenceWidth, c.referenceHeight,
                                           c.videoWidth);
        // This has to stop the test on a mismatch, because the checks below dereference both
        // optionals.
        ASSERT_EQ(size.has_value(), c.expected.has_value()) << c.name;
        if (size) {
            EXPECT_DOUBLE_EQ(size->width, c.expected->width) << c.name;
            EXPECT_DOUBLE_EQ(size->height, c.expected->height) << c.name;
        }
    }
}

TEST(WatermarkPasses, PictureCommands)
{
    // The fragment is two arguments, -vf and its graph. It is kept for the commands below, which
    // extend the graph instead of adding a second -vf.
    const QStringList fragment = WatermarkFragment("png.png", "main_w-overlay_w-10:10");
    EXPECT_EQ(Joined(fragment), "-vf|movie=png.png[watermark];[in][watermark] overlay=main_w-overlay_w-10:10");
    EXPECT_EQ(Joined(WatermarkFragment("png.jpg", "10:10", true)),
              "-vf|movie=png.jpg[watermark];[in][watermark] overlay=10:10,crop=trunc(iw/2)*2:trunc(ih/2)*2");
    // The working copy keeps the picture's own extension, in lower case and free of graph syntax.
    for (const auto& [picture, extension] : {std::pair{"/p/Logo.JPG", ".jpg"}, {"/p/a.b/logo.png", ".png"},
                                            {"/p/logo", ".png"}, {"/p/logo.p[n]g", ".png"}}) {
        EXPECT_EQ(WatermarkCopyExtension(picture), extension) << picture;
    }
    // The frame rate filter is appended inside the fragment's graph, after the overlay. The size
    // arguments come before the compression, and empty lists, as in the next case, leave no trace
    // in the command.
    EXPECT_EQ(Joined(PictureWatermarkCommand("/out/a.mp4", true, fragment, "800", {"-s", "1024:576"},
                                             {"-preset", "fast", "-crf:v", "20"}, "/s/Merg/SY.mp4")),
              "-i|/out/a.mp4|-y|-q:v|0|-q:a|0|-acodec|copy|-vf|movie=png.png[watermark];[in][watermark] "
              "overlay=main_w-overlay_w-10:10,fps=source_fps|-b:v|800k|-s|1024:576|-preset|fast|-crf:v|20|-pix_fmt|yuv420p|"
              "/s/Merg/SY.mp4");
    // Sound that an MP4 cannot hold (a camera's PCM) is encoded.
    EXPECT_EQ(Joined(PictureWatermarkCommand("/in/cam.mov", false, fragment, "800", {}, {}, "/out/cam.mp4")),
              "-i|/in/cam.mov|-y|-q:v|0|-q:a|0|-acodec|aac|-b:a|192k|-vf|movie=png.png[watermark];[in][watermark] "
              "overlay=main_w-overlay_w-10:10,fps=source_fps|-b:v|800k|-pix_fmt|yuv420p|/out/cam.mp4");
}

TEST(WatermarkPasses, TextPositionsAndCommand)
{
    // Even positions up to 3 are at the top, odd ones at the bottom; 4 is bottom centre and 5 top
    // centre. Right is 1280 - 301 = 979, bottom is 720 - 144 = 576, and the centre is 979 / 2 =
    // 489.5, kept as a fraction.
    const struct {
        int index;
        double x, y;
    } positions[] = {{0, 979, 0}, {1, 979, 576}, {2, 0, 0}, {3, 0, 576}, {4, 489.5, 576}, {5, 489.5, 0}};
    for (const auto& p : positions) {
        const TextPoint point = TextPosition(p.index, 1280, 720, 301, 144);
        EXPECT_DOUBLE_EQ(point.x, p.x) << p.index;
        EXPECT_DOUBLE_EQ(point.y, p.y) << p.index;
    }
    // A label larger than the video puts the text partly outside the frame.
    EXPECT_DOUBLE_EQ(TextPosition(1, 160, 120, 200, 150).y, -30);

    TextWatermarkInput input;
    input.inputPath = "/s/Merg/Zimu.mp4";
    input.fontFile = "/fonts/wqy:micro'hei.ttc";
    // The text holds an apostrophe, spaces, a percent sign and a colon, which need escaping in a
    // drawtext graph, next to characters that must pass unchanged.
    input.text = "it's 50%: 水印";
    input.position = TextPosition(4, 1280, 720, 301, 144);
    input.fontSize = 42;
    input.colourName = "white";
    input.bitRate = "800";
    input.outputPath = "/out/a.mp4";
    // Escapes are undone in stages: by the graph parser, by the option parser and, for the text,
    // by drawtext's own expansion of %. That is why a colon takes two backslashes, an apostrophe
    // three and a percent sign four. Scaling to square pixels comes first, so the text is placed
    // on the picture as it is displayed.
    const QString drawtext = R"(scale=trunc(iw*sar/2)*2:ih,setsar=1,drawtext=fontfile=/fonts/wqy\\:micro\\\'hei.ttc:text=it\\\'s\\ 50\\\\%\\:\\ 水印)"
                             ":x=489.5:y=576:fontsize=42:fontcolor=white:shadowy=0,fps=source_fps";
    // H.264 at the row's bit rate: the last pass, so it carries the compression.
    input.compression = {"-preset", "fast", "-crf:v", "16"};
    EXPECT_EQ(TextWatermarkCommand(input),
              QStringList({"-y", "-i", "/s/Merg/Zimu.mp4", "-acodec", "copy", "-vcodec", "libx264", "-x264opts",
                           "keyint=150:min-keyint=15", "-vf", drawtext, "-q:v", "0", "-q:a", "0", "-b:v", "800k",
                           "-preset", "fast", "-crf:v", "16", "-pix_fmt", "yuv420p", "/out/a.mp4"}));
    // As in the audio command, the cut's -ss lands before -i and its -t after it.
    input.cut = {"-ss", "0.5", "-t", "8.5"};
    input.inputPath = "/in/a.mov";
    input.soundCopies = false;
    const QStringList withCut = TextWatermarkCommand(input);
    // The first eleven arguments end with the sound options, which is where the cut and the
    // encoded sound show.
    EXPECT_EQ(withCut.mid(0, 11), QStringList({"-y", "-ss", "0.5", "-i", "/in/a.mov", "-t", "8.5", "-acodec", "aac",
                                               "-b:a", "192k"}));
}

} // namespace
} // namespace vantrel
