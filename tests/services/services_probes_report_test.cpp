/*
 * Feeds made-up MediaInfo text to the functions that read sizes, rates, durations and stream
 * layouts out of it, and compares what they find with known values. Most reports come from Report,
 * which lays out sections of label and value in one of two shapes; two tests put the text together
 * by hand where a line may be left out. Many reports carry decoys, such as an overall bit rate or
 * the sound's frame rate, so that a reader which takes its number from the wrong section or label
 * gives a wrong result. No media file or tool is needed.
 */
#include "services/media_report.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace vantrel;

namespace {

// The two report shapes: the older library pads labels to 32 columns and ends lines in CR LF,
// the current one pads to 41 columns and ends lines in LF.
enum class Shape { Old, Current };

using Field = std::pair<const char*, const char*>;

// One block of a report. The fields are a list and not a map because a label may come several
// times and the order counts. Copying a Section copies only the view of its fields, not the fields
// themselves.
struct Section {
    const char* heading;
    std::initializer_list<Field> fields;
};

// Builds the text section by section: the heading, a line for each field, then an empty line, also
// after the last section. In the old shape "Width" with "640 pixels" becomes "Width", 27 spaces,
// ": 640 pixels" and CR LF.
QString Report(Shape shape, std::initializer_list<Section> sections)
{
    const int column = shape == Shape::Old ? 32 : 41;
    const QString end = shape == Shape::Old ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const Section& section : sections) {
        text += QString::fromUtf8(section.heading) + end;
        // A label longer than the column is not cut, since leftJustified only fills up; the colon
        // then simply stands further right.
        for (const auto& [label, value] : section.fields)
            text += QString::fromUtf8(label).leftJustified(column) + QStringLiteral(": ")
                    + QString::fromUtf8(value) + end;
        text += end;
    }
    return text;
}

// Shared general section of the old shape. Its overall bit rate of 1 700 Kbps comes before the
// video's own and differs from every expected value, so a reader that stops at the first bit rate
// fails. Its duration has no clock form, which the duration test relies on.
const Section kOldGeneral{"General",
                          {{"Complete name", "D:\\clips\\a.mp4"},
                           {"Format", "MPEG-4"},
                           {"File size", "11.3 MiB"},
                           {"Duration", "1mn 0s"},
                           {"Overall bit rate mode", "Variable"},
                           {"Overall bit rate", "1 700 Kbps"}}};

// Placed after the video section, so its 128 Kbps shows up when a reader runs past the end of the
// video's lines. Its duration has no clock form either.
const Section kOldAudio{"Audio",
                        {{"ID", "2"},
                         {"Format", "AAC"},
                         {"Duration", "1mn 0s"},
                         {"Bit rate mode", "Constant"},
                         {"Bit rate", "128 Kbps"},
                         {"Sampling rate", "44.1 KHz"}}};

// One report with what the three probes must find in it. Width and height are text because
// VideoInfoInReport gives them as digits, with the thousands separator taken out: "1 920 pixels"
// becomes "1920".
struct VideoCase {
    const char* name;
    QString report;
    QString width, height;
    // Mbps and Mb/s count as 1000 Kbps, so 12.5 becomes 12500. 0 stands for a video section
    // without a bit-rate line.
    std::int32_t kbps; // every bit-rate probe
    // Rounded to the nearest whole number: 29.970 gives 30 and 23.976 gives 24.
    std::int16_t frameRate;
};

} // namespace

// Runs each report through all three probes, which must agree on the bit rate. The cases differ in
// separators, units, wording and decoy lines.
TEST(MediaReport, ReadsSizeBitRateAndFrameRateFromBothShapes)
{
    // In the case "current shape" the expected 687 stands between an overall 445 before it and a
    // nominal 700 and a maximum of 12.5 Mb/s after it, so neither the first nor the last line that
    // speaks of a bit rate will do. With several video streams the first one counts, and "Video
    // #1" is a video heading just like "Video".
    const VideoCase cases[] = {
        {"old shape, thousands separators",
         Report(Shape::Old, {kOldGeneral,
                             {"Video",
                              {{"ID", "1"},
                               {"Format", "AVC"},
                               {"Duration", "1mn 0s"},
                               {"Bit rate mode", "Variable"},
                               {"Bit rate", "1 580 Kbps"},
                               {"Width", "1 920 pixels"},
                               {"Height", "1 080 pixels"},
                               {"Frame rate mode", "Constant"},
                               {"Frame rate", "29.970 fps"}}},
                             kOldAudio}),
         "1920", "1080", 1580, 30},
        {"old shape, Mbps, no bit-rate-mode line",
         Report(Shape::Old, {kOldGeneral,
                             {"Video",
                              {{"Duration", "1mn 0s"},
                               {"Bit rate", "12.5 Mbps"},
                               {"Width", "1 280 pixels"},
                               {"Height", "720 pixels"},
                               {"Frame rate mode", "Constant"},
                               {"Frame rate", "23.976 fps"}}},
                             kOldAudio}),
         "1280", "720", 12500, 24},
        // The unit test belongs to the bit-rate line alone, not to the lines after it.
        {"Kbps followed by a maximum in Mbps",
         Report(Shape::Old, {kOldGeneral,
                             {"Video",
                              {{"Duration", "1mn 0s"},
                               {"Bit rate mode", "Variable"},
                               {"Bit rate", "980 Kbps"},
                               {"Maximum bit rate", "15.0 Mbps"},
                               {"Width", "640 pixels"},
                               {"Height", "480 pixels"},
                               {"Frame rate", "25.000 fps"}}}}),
         "640", "480", 980, 25},
        // "video" in the path and in the container's name must not stand for the video section.
        {"video in the path and the format name",
         Report(Shape::Old, {{"General",
                              {{"Complete name", "D:\\video\\my video.avi"},
                               {"Format", "AVI"},
                               {"Format/Info", "Audio Video Interleave"},
                               {"Duration", "1mn 0s"},
                               {"Overall bit rate", "907 Kbps"}}},
                             {"Video",
                              {{"Duration", "1mn 0s"},
                               {"Bit rate", "756 Kbps"},
                               {"Width", "160 pixels"},
                               {"Height", "120 pixels"},
                               {"Frame rate", "23.976 fps"}}},
                             kOldAudio}),
         "160", "120", 756, 24},
        // Current wording: "kb/s", "Mb/s", "FPS", a frame rate in the general section and the
        // audio section's own frame rate after the video's.
        {"current shape",
         Report(Shape::Current, {{"General",
                                  {{"Complete name", "/home/u/Videos/片段 1.mp4"},
                                   {"Format", "MPEG-4"},
                                   {"Duration", "2 s 2 ms"},
                                   {"Overall bit rate", "445 kb/s"},
                                   {"Frame rate", "30.000 FPS"}}},
                                 {"Video",
                                  {{"Duration", "2 s 2 ms"},
                                   {"Bit rate", "687 kb/s"},
                                   {"Nominal bit rate", "700 kb/s"},
                                   {"Maximum bit rate", "12.5 Mb/s"},
                                   {"Width", "160 pixels"},
                                   {"Height", "120 pixels"},
                                   {"Frame rate mode", "Constant"},
                                   {"Frame rate", "29.970 (30000/1001) FPS"}}},
                                 {"Audio",
                                  {{"Duration", "2 s 0 ms"},
                                   {"Bit rate", "69.7 kb/s"},
                                   {"Frame rate", "43.066 FPS (1024 SPF)"}}}}),
         "160", "120", 687, 30},
        {"current shape, Mb/s, several video streams",
         Report(Shape::Current, {{"General", {{"Complete name", "/tmp/b.mkv"}}},
                                 {"Video #1",
                                  {{"Bit rate", "12.5 Mb/s"},
                                   {"Width", "1 920 pixels"},
                                   {"Height", "1 080 pixels"},
                                   {"Frame rate", "24.000 FPS"}}},
                                 {"Video #2", {{"Bit rate", "1 000 kb/s"}}}}),
         "1920", "1080", 12500, 24},
        // A stream without its own bit-rate line says nothing about its bit rate.
        {"no bit-rate line in the video section",
         Report(Shape::Current, {{"General", {{"Overall bit rate", "142 kb/s"}}},
                                 {"Video",
                                  {{"Duration", "1 s 0 ms"},
                                   {"Width", "160 pixels"},
                                   {"Height", "120 pixels"},
                                   {"Frame rate", "25.000 FPS"}}},
                                 {"Audio", {{"Bit rate", "128 kb/s"}}}}),
         "160", "120", 0, 25},
    };
    for (const VideoCase& c : cases) {
        // Adds the case's name to each failure in this pass of the loop, as the checks below do
        // not say which report they read.
        SCOPED_TRACE(c.name);
        const auto info = VideoInfoInReport(c.report);
        // The checks below dereference the result, which is undefined for an empty optional.
        // ASSERT leaves the whole test, so later cases do not run after a failure here.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->width, c.width);
        EXPECT_EQ(info->height, c.height);
        EXPECT_EQ(info->bitRate, c.kbps);
        // An empty optional never equals a plain number, so this also checks that there is a
        // result. In the case without a bit-rate line the probe must therefore give a 0, not
        // nothing.
        EXPECT_EQ(VideoBitRateInReport(c.report), c.kbps);
        const auto rateAndBitRate = FrameRateAndBitRateInReport(c.report);
        ASSERT_TRUE(rateAndBitRate.has_value());
        EXPECT_EQ(rateAndBitRate->frameRate, c.frameRate);
        EXPECT_EQ(rateAndBitRate->bitRate, c.kbps);
    }
}

// The exact rate as the media tool takes it; a camcorder's H.264 MPEG-TS, whose quick reading has
// no frame rate line, gives none rather than 0.
TEST(MediaReport, ExactFrameRates)
{
    // Reports round to three decimals, so 29.970 has to be led back to 30000/1001, which is
    // 29.97003. Whole rates lose their decimals, other fractions such as 12.5 stay decimal, and 0,
    // an unknown rate, gives an empty text.
    const struct { double rate; const char* text; } rates[] = {
        {23.976, "24000/1001"}, {29.970, "30000/1001"}, {59.940, "60000/1001"}, {119.880, "120000/1001"},
        {25, "25"},           {24, "24"},             {30, "30"},             {12.5, "12.5"},
        {20.5, "20.5"},       {0, ""}};
    for (const auto& c : rates)
        EXPECT_EQ(ExactFrameRateText(c.rate), QString::fromUtf8(c.text)) << c.rate;

    // The only frame rate with a number is the sound's 31.250, which must not be lent to the
    // video. "Frame rate mode" begins like the wanted label but holds a word.
    const QString camcorder = Report(Shape::Current, {{"General", {{"Format", "MPEG-TS"}}},
                                                      {"Video", {{"Format", "AVC"}, {"Width", "1 920 pixels"},
                                                                 {"Height", "1 080 pixels"},
                                                                 {"Frame rate mode", "Variable"}}},
                                                      {"Audio", {{"Frame rate", "31.250 FPS (1536 SPF)"}}}});
    // The size lines are there, so the probe succeeds; the missing rate shows only in the 0 and
    // the empty text. A caller has to tell this from a failed probe, which gives no value at all.
    const auto facts = FrameRateAndBitRateInReport(camcorder);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->frameRate, 0);
    EXPECT_TRUE(facts->exactFrameRate.isEmpty());
    // The same line feeds both results: the whole number is rounded to 24 while the exact text
    // keeps the film rate apart from a true 24.
    const auto film = FrameRateAndBitRateInReport(
        Report(Shape::Current, {{"General", {}},
                                {"Video", {{"Width", "320 pixels"}, {"Height", "240 pixels"},
                                           {"Frame rate", "23.976 (24000/1001) FPS"}}}}));
    ASSERT_TRUE(film.has_value());
    EXPECT_EQ(film->frameRate, 24);
    EXPECT_EQ(film->exactFrameRate, QStringLiteral("24000/1001"));
}

// Frames that come unsteadily have no rate to write: a screen recording's mean of 1.3 frames per
// second, whose stills last up to 3 s. A phone's rate that wavers around 29.97, and a camcorder's
// MPEG-TS, which MediaInfo also calls "Variable", keep theirs.
TEST(MediaReport, UnsteadyFramesHaveNoExactRate)
{
    // What decides is how far the minimum falls below the mean, not the mode, which is "Variable"
    // in all four. 0.338 is about a quarter of 1.299 and gives no rate; 12.5 is half of 25 and
    // still gives one. The phone's 29970/1000 comes out as 30000/1001, so the fraction in brackets
    // is not simply copied.
    const struct { const char* name; const char* mean; const char* minimum; const char* exact; } cases[] = {
        {"screen recording", "1.299 FPS", "0.338 FPS", ""},
        {"phone", "29.970 (29970/1000) FPS", "29.412 FPS", "30000/1001"},
        {"a frame dropped", "25.000 FPS", "12.500 FPS", "25"},
        {"no minimum told", "29.970 FPS", nullptr, "30000/1001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A growing list instead of Report, whose initializer lists cannot be added to: the
        // minimum line is there only in some cases.
        QList<Field> fields{{"Width", "320 pixels"}, {"Height", "240 pixels"}, {"Frame rate mode", "Variable"},
                            {"Frame rate", c.mean}};
        if (c.minimum)
            fields << Field{"Minimum frame rate", c.minimum};
        // Must keep the layout that Report gives for the current shape: labels padded to 41
        // columns, LF, and an empty line after the section.
        QString video = QStringLiteral("Video\n");
        for (const auto& [label, value] : fields)
            video += QString::fromUtf8(label).leftJustified(41) + QStringLiteral(": ") + QString::fromUtf8(value) + '\n';
        const auto facts = FrameRateAndBitRateInReport(QStringLiteral("General\n\n") + video + '\n');
        ASSERT_TRUE(facts.has_value());
        // The facts themselves are present in every case; an empty text is how an unsteady rate is
        // told.
        EXPECT_EQ(facts->exactFrameRate, QString::fromUtf8(c.exact));
    }
}

// The watermark picture's size: an image section, and one pixel worded in the singular.
TEST(MediaReport, APictureGivesItsSize)
{
    // The first of each pair is the text of both size lines, the second the digits expected for
    // both. "1 pixel" fails if the reader insists on the plural.
    for (const auto& [width, height] : {std::pair{"1 pixel", "1"}, std::pair{"200 pixels", "200"}}) {
        const auto info = VideoInfoInReport(Report(
            Shape::Current, {{"General", {{"Format", "PNG"}}},
                             {"Image", {{"Format", "PNG"}, {"Width", width}, {"Height", width}}}}));
        ASSERT_TRUE(info.has_value()) << width;
        EXPECT_EQ(info->width, QString::fromUtf8(height));
        EXPECT_EQ(info->height, QString::fromUtf8(height));
    }
}

// Every probe needs both a width and a height, even the one that only gives the bit rate. A report
// lacking either yields an empty optional, not zeros.
TEST(MediaReport, FailsWithoutSizeLinesOrVideoSection)
{
    const QString audioOnly = Report(Shape::Current, {{"General", {{"Complete name", "/t/a.m4a"}}},
                                                      {"Audio", {{"Bit rate", "70.3 kb/s"}}}});
    // The bit rate here can be read well enough, yet VideoBitRateInReport must still give nothing
    // because the height is missing.
    const QString noHeight = Report(Shape::Old, {kOldGeneral,
                                                 {"Video",
                                                  {{"Bit rate", "1 580 Kbps"},
                                                   {"Width", "1 920 pixels"}}}});
    // Digits without the word "pixels" do not count as a size, so these two lines are as good as
    // absent.
    const QString widthWithoutUnit = Report(Shape::Old, {kOldGeneral,
                                                         {"Video",
                                                          {{"Bit rate", "1 580 Kbps"},
                                                           {"Width", "1 920"},
                                                           {"Height", "1 080"}}}});
    // The empty QString stands for a report with no text at all. On failure the whole report is
    // printed, as these cases have no names.
    for (const QString& report : {QString(), audioOnly, noHeight, widthWithoutUnit}) {
        EXPECT_FALSE(VideoInfoInReport(report).has_value()) << report.toStdString();
        EXPECT_FALSE(VideoBitRateInReport(report).has_value()) << report.toStdString();
        EXPECT_FALSE(FrameRateAndBitRateInReport(report).has_value()) << report.toStdString();
    }

    // Sizes but no video section (a picture): the size is read, the bit rate is 0, and the
    // probes that need the video stream fail.
    const QString picture = Report(Shape::Current, {{"General", {{"Format", "PNG"}}},
                                                    {"Image",
                                                     {{"Width", "1 024 pixels"},
                                                      {"Height", "768 pixels"}}}});
    const auto info = VideoInfoInReport(picture);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, "1024");
    EXPECT_EQ(info->height, "768");
    EXPECT_EQ(info->bitRate, 0);
    // Fails although the size was read: 0 is kept for a video stream that tells no bit rate, and
    // here there is no such stream.
    EXPECT_FALSE(VideoBitRateInReport(picture).has_value());
    EXPECT_FALSE(FrameRateAndBitRateInReport(picture).has_value());
}

// A phone's portrait clip is stored on its side with the turn beside it.
TEST(MediaReport, ARotatedStreamGivesItsDisplayedSize)
{
    // Quarter turns swap width and height, whether written as 90°, 270° or -90.000; a half turn
    // leaves them. A null rotation means a report without that line, which is read as not turned.
    const struct { const char* rotation; const char* width; const char* height; } cases[] = {
        {"90°", "1080", "1920"}, {"270°", "1080", "1920"}, {"-90.000", "1080", "1920"},
        {"180°", "1920", "1080"}, {nullptr, "1920", "1080"}};
    for (const auto& c : cases) {
        // Two reports, because a null value handed to Report would still write a "Rotation" line
        // with nothing after the colon.
        const QString report =
            c.rotation ? Report(Shape::Current, {{"General", {{"Format", "MPEG-4"}}},
                                                 {"Video",
                                                  {{"Width", "1 920 pixels"},
                                                   {"Height", "1 080 pixels"},
                                                   {"Rotation", c.rotation}}}})
                       : Report(Shape::Current, {{"General", {{"Format", "MPEG-4"}}},
                                                 {"Video", {{"Width", "1 920 pixels"}, {"Height", "1 080 pixels"}}}});
        const auto info = VideoInfoInReport(report);
        ASSERT_TRUE(info.has_value()) << (c.rotation ? c.rotation : "none");
        EXPECT_EQ(info->width, QString::fromUtf8(c.width)) << (c.rotation ? c.rotation : "none");
        EXPECT_EQ(info->height, QString::fromUtf8(c.height)) << (c.rotation ? c.rotation : "none");
        // The layout must hold the turned size too, or a portrait clip stored on its side would
        // look like a landscape one. The bars on both sides make the size match as a whole field.
        EXPECT_TRUE(StreamLayoutInReport(report).contains(QStringLiteral("|%1x%2|").arg(c.width, c.height)));
    }
}

// Covers two questions put to the same kind of report: whether the sound can go into an MP4 as it
// is, and whether the streams of two clips are alike.
TEST(MediaReport, SoundThatAnMp4HoldsAndTheLayoutOfTheStreams)
{
    // Only the sound's format and the video's frame rate vary, so any difference between two of
    // these reports comes from the arguments.
    const auto withAudio = [](const char* format, const char* rate) {
        return Report(Shape::Current,
                      {{"General", {{"Format", "MPEG-4"}}},
                       {"Video", {{"Format", "AVC"}, {"Format profile", "High@L4"}, {"Width", "1 920 pixels"},
                                  {"Height", "1 080 pixels"}, {"Frame rate", rate}, {"Bit rate", "16.1 Mb/s"}}},
                       {"Audio", {{"Format", format}, {"Channel(s)", "2 channels"}, {"Sampling rate", "48.0 kHz"}}}});
    };
    // The format is compared as a known name, not by its beginning: "AAC LC" and "AAC" pass while
    // "AAC-like" does not.
    const struct { const char* format; bool copies; } sounds[] = {
        {"AAC LC", true}, {"AAC", true}, {"MPEG Audio", true}, {"AC-3", true}, {"Opus", true},
        {"PCM", false}, {"FLAC", false}, {"Vorbis", false}, {"AAC-like", false}};
    for (const auto& c : sounds)
        EXPECT_EQ(SoundCopiesIntoMp4InReport(withAudio(c.format, "25.000 FPS")), c.copies) << c.format;
    // Without an audio section there is no sound that could stand in the way, so the answer is
    // true.
    EXPECT_TRUE(SoundCopiesIntoMp4InReport(Report(Shape::Current, {{"General", {{"Format", "MPEG-4"}}}})));

    // The clip that the layouts below are compared with; each comparison changes one fact of it.
    const QString clip = withAudio("AAC LC", "25.000 FPS");
    // One line per stream, without a line break at the end, and the general section leaves no
    // trace. Facts that the report does not tell keep their place as empty fields, here the two
    // between "High@L4" and the size, so that the later fields do not shift. "25.000 FPS" is
    // shortened to 25.
    EXPECT_EQ(StreamLayoutInReport(clip),
              "video|AVC|High@L4|||1920x1080|25\naudio|AAC LC|2 channels|48.0 kHz");
    // The bit rate does not keep a copy join from working; the frame rate and the sound do.
    EXPECT_EQ(StreamLayoutInReport(QString(clip).replace("16.1 Mb/s", "8 Mb/s")), StreamLayoutInReport(clip));
    EXPECT_NE(StreamLayoutInReport(withAudio("AAC LC", "29.970 FPS")), StreamLayoutInReport(clip));
    // 23.976 and 24 round alike; joined by stream copy, one of them would play at the other's rate.
    EXPECT_NE(StreamLayoutInReport(withAudio("AAC LC", "23.976 FPS")),
              StreamLayoutInReport(withAudio("AAC LC", "24.000 FPS")));
    // The video lines are the same here; the sound's format alone has to make the layouts differ.
    EXPECT_NE(StreamLayoutInReport(withAudio("PCM", "25.000 FPS")), StreamLayoutInReport(clip));
    // Nothing read gives an empty layout, so two empty reports compare as equal.
    EXPECT_TRUE(StreamLayoutInReport(QString()).isEmpty());
}

// Several lines carry the same label, and only the form with hours, minutes, seconds and a decimal
// part is read. The general section is passed over in favour of the first stream after it.
TEST(MediaReport, DurationIsTheFirstStreamsClockLine)
{
    // In the old shape "01:02:03.500" is 3600 + 120 + 3.5 = 3723.5 seconds, while the general
    // section and the sound say 20 ms more. In the current shape "00:00:01;29" comes before the
    // wanted "00:00:01.960" and must be skipped, as must the negative time under
    // "Source_Duration_LastFrame". A report whose only clock line is in the general section gives
    // nothing.
    const struct { const char* name; QString report; std::optional<double> seconds; } cases[] = {
        // Old complete report: five Duration lines per section, the video's fifth in clock form
        // and a sixth with frames.
        {"old shape",
         Report(Shape::Old, {{"General",
                              {{"Complete name", "D:\\video\\a.mp4"},
                               {"Duration", "3723520"},
                               {"Duration", "1h 2mn"},
                               {"Duration", "1h 2mn 3s 520ms"},
                               {"Duration", "1h 2mn"},
                               {"Duration", "01:02:03.520"}}},
                             {"Video",
                              {{"Duration", "3723500"},
                               {"Duration", "1h 2mn"},
                               {"Duration", "1h 2mn 3s 500ms"},
                               {"Duration", "1h 2mn"},
                               {"Duration", "01:02:03.500"},
                               {"Duration", "01:02:03:12"}}},
                             {"Audio", {{"Duration", "01:02:03.520"}}}}),
         3723.5},
        // Current complete report: seven lines per section, and other labels that hold
        // "Duration".
        {"current shape",
         Report(Shape::Current, {{"General",
                                  {{"Duration", "2002"},
                                   {"Duration", "2 s 2 ms"},
                                   {"Duration", "2 s 2 ms"},
                                   {"Duration", "2 s 2 ms"},
                                   {"Duration", "00:00:02.002"},
                                   {"Duration", "00:00:02;00"},
                                   {"Duration", "00:00:02.002 (00:00:02;00)"}}},
                                 {"Video",
                                  {{"Source_Duration_LastFrame", "-00:00:00.020"},
                                   {"Duration", "1960"},
                                   {"Duration", "1 s 960 ms"},
                                   {"Duration", "00:00:01;29"},
                                   {"Duration", "00:00:01.960"},
                                   {"Duration", "00:00:01.960 (00:00:01;29)"}}}}),
         1.96},
        {"audio only: the audio stream's",
         Report(Shape::Current, {{"General", {{"Duration", "00:00:02.050"}}},
                                 {"Audio",
                                  {{"Duration", "2 s 0 ms"},
                                   {"Duration", "00:00:02.000"}}}}),
         2.0},
        {"no clock form", Report(Shape::Old, {kOldGeneral, kOldAudio}), std::nullopt},
        {"only a general section",
         Report(Shape::Current, {{"General", {{"Duration", "00:00:02.050"}}}}), std::nullopt},
        {"empty report", QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares two optionals, so an expected std::nullopt matches only an empty result, not a
        // duration of 0. There is no tolerance: the parsed number must be the very double of the
        // literal.
        EXPECT_EQ(DurationInReport(c.report), c.seconds);
    }
}

// MP4 and MOV count an empty edit in front of a late track into its "Duration": when every track
// starts late, the time in front of the first one plays nothing and is no part of any length. A
// time code's "Delay" (a camera MOV) and a track that starts late beside one that does not are
// no such time.
TEST(MediaReport, LengthsCountFromWhereTheFilePlays)
{
    // Its 4 seconds must not turn up as a result by themselves: the cases that expect 3.0 or 3.04
    // would show that.
    const Section general{"General", {{"Duration", "00:00:04.000"}}};
    // An initializer list lives only as long as its full expression: each section is written out.
    const Section lateVideo{"Video", {{"Duration", "00:00:04.000"}, {"Source_Delay", "1000"}, {"Source_Delay_Source", "Container"}}};
    // Source_Delay is in milliseconds. With the video at 1000 and the sound at 976, the file
    // begins to play at the smaller one, so 0.976 comes off both lengths: 4.000 - 0.976 = 3.024.
    // Taking off each track's own delay would give 3.000 for the video.
    const Section lateSound{"Audio", {{"Duration", "00:00:04.000"}, {"Source_Delay", "976"}, {"Source_Delay_Source", "Container"}}};
    // Paired with a video that has no delay. The earliest track then starts at 0, nothing is taken
    // off, and the sound keeps its 4.019.
    const Section onlySoundLate{"Audio", {{"Duration", "00:00:04.019"}, {"Source_Delay", "976"}, {"Source_Delay_Source", "Container"}}};
    // A negative delay is no late start. Neither length may grow or shrink by these 23 ms.
    const Section primedSound{"Audio", {{"Duration", "00:00:03.042"}, {"Source_Delay", "-23"}, {"Source_Delay_Source", "Container"}}};
    // "Delay" is another label than "Source_Delay". Taken for a late start, its 3600000 ms, an
    // hour, would leave a length far below zero.
    const Section timeCodeVideo{"Video", {{"Duration", "00:00:03.000"}, {"Delay", "3600000"}, {"Delay_Source", "Container"}}};
    const Section timeCodeSound{"Audio", {{"Duration", "00:00:03.000"}, {"Delay", "3600000"}}};
    // Goes into the first report given to StreamFactsInReports, while the durations and delays
    // stand in the complete one. The width and rate checked below are found only here.
    const Section video{"Video", {{"Width", "160 pixels"}, {"Height", "90 pixels"}, {"Frame rate", "25.000 FPS"}}};
    const struct {
        const char* name;
        QString complete;
        std::optional<double> duration; // DurationInReport and VideoDurationInReport
        std::optional<double> sound;
    } cases[] = {
        {"every track late", Report(Shape::Current, {general, lateVideo, lateSound}), 3.024, 3.024},
        {"only the sound late", Report(Shape::Current, {general, {"Video", {{"Duration", "00:00:04.000"}}}, onlySoundLate}),
         4.0, 4.019},
        {"sound primed in front", Report(Shape::Current, {general, {"Video", {{"Duration", "00:00:03.040"}}}, primedSound}),
         3.04, 3.042},
        {"a time code", Report(Shape::Current, {general, timeCodeVideo, timeCodeSound}), 3.0, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT returns only from the function it stands in, so a missing value ends this
        // lambda and the checks after it still run. The small tolerance is for the subtraction, as
        // 4.000 - 0.976 need not give exactly the double 3.024.
        const auto near = [](std::optional<double> value, std::optional<double> expected) {
            ASSERT_EQ(value.has_value(), expected.has_value());
            if (expected) {
                EXPECT_NEAR(*value, *expected, 1e-9);
            }
        };
        near(DurationInReport(c.complete), c.duration);
        near(VideoDurationInReport(c.complete), c.duration);
        // The combined facts must apply the same correction as the two single probes, and to the
        // sound's length as well.
        const StreamFacts facts = StreamFactsInReports(Report(Shape::Current, {general, video}), c.complete);
        near(facts.videoSeconds, c.duration);
        near(facts.soundSeconds, c.sound);
        EXPECT_EQ(facts.width, 160);
        EXPECT_EQ(facts.framesPerSecond, 25);
    }
}

TEST(MediaReport, StreamFactsTellTheFrameRateAndItsMode)
{
    const Section general{"General", {{"Duration", "00:00:06.000"}}};
    // Soft telecine counts as variable although its mode line says "Constant": the original rate
    // of 23.976 differs from the told 29.970. With no rate line at all the rate is 0 and not
    // variable.
    const struct { const char* name; Section video; double rate; bool variable; } cases[] = {
        {"constant", {"Video", {{"Width", "160 pixels"}, {"Height", "90 pixels"}, {"Frame rate mode", "Constant"},
                                {"Frame rate", "23.976 (24000/1001) FPS"}}}, 23.976, false},
        {"variable", {"Video", {{"Width", "160 pixels"}, {"Height", "90 pixels"}, {"Frame rate mode", "Variable"},
                                {"Frame rate", "0.667 FPS"}, {"Minimum frame rate", "0.500 FPS"}}}, 0.667, true},
        {"soft telecine", {"Video", {{"Width", "720 pixels"}, {"Height", "480 pixels"}, {"Frame rate mode", "Constant"},
                                     {"Frame rate", "29.970 (30000/1001) FPS"}, {"Original frame rate", "23.976 (24000/1001) FPS"}}},
         29.97, true},
        {"none told", {"Video", {{"Width", "160 pixels"}, {"Height", "90 pixels"}}}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The complete report is left empty, so the rate and the mode have to come from the first
        // report alone.
        const StreamFacts facts = StreamFactsInReports(Report(Shape::Current, {general, c.video}), QString());
        EXPECT_DOUBLE_EQ(facts.framesPerSecond, c.rate);
        EXPECT_EQ(facts.variableFrameRate, c.variable);
    }
}

// An MP4 cut by stream copy at 1.3 s keeps the frames from its key frame at 1 s, hidden by its
// edit list: the video's source duration (every frame) is longer than what it shows. A late
// start (an empty edit) shows longer than its frames last; sound hides its encoder's priming.
TEST(MediaReport, FramesHiddenByAnEditList)
{
    // A null stored length leaves out the video's source duration lines. The sound's is always
    // written, and in each case built here it differs from the 3.700 that the sound shows, so it
    // must not be taken for the video's.
    const auto report = [](const char* shown, const char* stored, const char* storedSound) {
        // The plain 3700 here and the 4000 below stay the same whatever the clock lines say.
        // Reading them would call the late start and the millisecond of rounding hidden, so the
        // clock lines have to decide.
        QList<Field> video{{"Duration", "3700"}, {"Duration", shown}};
        if (stored)
            video << Field{"Source duration", "4000"} << Field{"Source duration", stored};
        QString text = QStringLiteral("General\nDuration : 00:00:03.700\n\nVideo\n");
        for (const auto& [label, value] : video)
            text += QString::fromUtf8(label).leftJustified(41) + QStringLiteral(": ") + QString::fromUtf8(value) + '\n';
        return text + QStringLiteral("\nAudio\nDuration : 00:00:03.700\nSource duration : ") + QString::fromUtf8(storedSound)
               + QStringLiteral("\n\n");
    };
    // Frames are hidden when the stored length exceeds the shown one by more than rounding: 4.000
    // against 3.700 hides 0.3 s, while 3.701 against 3.700 hides nothing. A stored length below
    // the shown one, as with the late start, is not hidden either. Without a video section the
    // answer is false, even with a longer source duration in the sound.
    const struct { const char* name; QString report; bool hidden; } cases[] = {
        {"cut at a frame that is no key frame", report("00:00:03.700", "00:00:04.000", "00:00:04.094"), true},
        {"every frame shown", report("00:00:03.700", nullptr, "00:00:03.723"), false},
        {"late start", report("00:00:04.000", "00:00:03.000", "00:00:03.023"), false},
        {"a millisecond of rounding", report("00:00:03.700", "00:00:03.701", "00:00:03.723"), false},
        {"no video", QStringLiteral("General\n\nAudio\nDuration : 00:00:02.000\nSource duration : 00:00:03.000\n"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FramesHiddenByEditListInReport(c.report), c.hidden) << c.name;
}

// Unlike DurationInReport, this probe does not fall back on the sound: a report with only an audio
// stream gives nothing.
TEST(MediaReport, VideoDurationIsTheVideoSectionsClockLine)
{
    const Section general{"General", {{"Duration", "00:00:09.000"}}};
    const Section audio{"Audio", {{"Duration", "00:00:08.000"}}};
    const Section video{"Video", {{"Duration", "4 s 0 ms"}, {"Duration", "00:00:04.000"}}};
    // In the first case the audio section comes before the video's, so the first stream's 8
    // seconds and the general 9 are both wrong answers. The video's "4 s 0 ms" is passed over for
    // its clock line.
    const struct { const char* name; QString report; std::optional<double> seconds; } cases[] = {
        {"sound before the picture", Report(Shape::Current, {general, audio, video}), 4.0},
        {"sound only", Report(Shape::Current, {general, audio}), std::nullopt},
        {"empty report", QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoDurationInReport(c.report), c.seconds);
    }
}
