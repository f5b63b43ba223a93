// The pure pieces of the subtitle burn-in: the subtitle file of a row, the merge of the first two
// entries, the timing of gap and text parts, the drawtext filter and the commands.

#include "platform/numbers.h"
#include "runs/direct/filter_text.h"
#include "runs/direct/subtitle_commands.h"
#include "runs/drawn_text.h"
#include "runs/fitted_picture.h"
#include "services/font_family.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// An entry is start, end and text, separated by tabs. Times are clipped to the video first, and
// what has no length left is dropped: with a 10 s video 8 to 60 becomes 8 to 10, while 10 to 12
// disappears. Equal starts keep their order, so the sort must be stable.
TEST(SubtitleCommandsTest, UsableEntriesComeInTimeOrderWithinTheVideo)
{
    const struct {
        const char* what;
        QStringList entries;
        QStringList expected;
    } cases[] = {
        {"appended out of order", {"0.5\t1.5\tA", "4\t5\tB", "2\t3\tC"}, {"0.5\t1.5\tA", "2\t3\tC", "4\t5\tB"}},
        {"the same start keeps the file's order", {"2\t3\tB", "1\t2\tA", "2\t4\tC"}, {"1\t2\tA", "2\t3\tB", "2\t4\tC"}},
        {"an end before its start, or at it", {"3\t2\tX", "1\t1\tY", "4\t5\tB"}, {"4\t5\tB"}},
        {"a negative start from 0", {"-1.5\t1\tN", "-3\t-1\tX"}, {"0\t1\tN"}},
        {"an end past the video at its end", {"8\t60\tE", "10\t12\tX"}, {"8\t10\tE"}},
        {"the times as written when they fit", {"0.50\t1.250\tA"}, {"0.50\t1.250\tA"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsableEntriesInTimeOrder(c.entries, 10), c.expected) << c.what;
}

// After a merge the first entry stays as it was, and the second is replaced by one that spans both
// from the first's start to the later end. So 1 to 3 "A" and 2 to 4 "B" give 1 to 3 "A" and 1 to 4
// "A", line break, "B".
TEST(SubtitleCommandsTest, FirstTwoEntriesMergeWhenTheSecondStartsWhileTheFirstIsShown)
{
    struct Case {
        const char* what;
        QStringList entries;
        // The expected return value: 1 when the two were merged, which is also the index of the
        // merged entry, and 0 when the list is left alone.
        int first;
        QStringList expected;
    };
    // The second has to start no earlier than the first starts and no later than it ends; both
    // bounds count as inside. The ends 9.8 and 12.5 guard against comparing text, where "9.8"
    // would be the greater.
    const Case cases[] = {
        {"overlap", {"1\t3\tA", "2\t4\tB", "5\t6\tC"}, 1, {"1\t3\tA", "1\t4\tA\r\nB", "5\t6\tC"}},
        {"the first ends later", {"1\t12.5\tA", "2\t9.8\tB"}, 1, {"1\t12.5\tA", "1\t12.5\tA\r\nB"}},
        {"the later end by number, not as text", {"1\t9.8\tA", "2\t12.5\tB"}, 1, {"1\t9.8\tA", "1\t12.5\tA\r\nB"}},
        {"the second starts as the first ends", {"1\t2\tA", "2\t3\tB"}, 1, {"1\t2\tA", "1\t3\tA\r\nB"}},
        {"apart", {"0.5\t2\tA", "5\t7\tB"}, 0, {"0.5\t2\tA", "5\t7\tB"}},
        {"the second starts first", {"3\t4\tA", "2\t5\tB"}, 0, {"3\t4\tA", "2\t5\tB"}},
        {"one entry", {"1\t2\tA"}, 0, {"1\t2\tA"}},
        {"none", {}, 0, {}},
    };
    for (const Case& c : cases) {
        // The merge changes the list in place, so it works on a copy of the const case.
        QStringList entries = c.entries;
        EXPECT_EQ(MergeFirstTwoEntries(entries), c.first) << c.what;
        EXPECT_EQ(entries, c.expected) << c.what;
    }
}

// An entry yields up to two parts: a gap without text from the previous end to its start, then the
// text itself. Either can be missing, and the returned end is the point where the next entry's
// parts begin.
TEST(SubtitleCommandsTest, EntryPartsCoverTheVideoInOrderAndNeverRunBackwards)
{
    struct Case {
        const char* what;
        const char* previousEnd;
        SubtitleEntry entry;
        std::optional<PartTiming> gap;
        std::optional<PartTiming> text;
        const char* end;
    };
    // A PartTiming is start, length and end. In the overlap case the previous end is 4 and the
    // entry runs from 3 to 6, so its text starts at 4 and lasts 2. An entry from 1 to 3 lies
    // wholly before 4, gives no part and leaves the end at 4.
    const Case cases[] = {
        {"first entry", "0", {"0.5", "2", "A"}, PartTiming{"0", "0.5", "0.5"}, PartTiming{"0.5", "1.5", "2"}, "2"},
        {"next entry", "2", {"5", "7", "B"}, PartTiming{"2", "3", "5"}, PartTiming{"5", "2", "7"}, "7"},
        {"starts where the previous ends: no gap", "2", {"2", "3.04", "C"}, std::nullopt, PartTiming{"2", "1.04", "3.04"}, "3.04"},
        {"starts at 0", "0", {"0", "1", "D"}, std::nullopt, PartTiming{"0", "1", "1"}, "1"},
        {"overlaps the previous: shown from its end", "4", {"3", "6", "E"}, std::nullopt, PartTiming{"4", "2", "6"}, "6"},
        {"inside the previous: nothing", "4", {"1", "3", "F"}, std::nullopt, std::nullopt, "4"},
        {"ends where it starts: only the gap", "1", {"2", "2", "G"}, PartTiming{"1", "1", "2"}, std::nullopt, "2"},
    };
    for (const Case& c : cases) {
        const EntryParts parts = PlanEntryParts(QString::fromLatin1(c.previousEnd), c.entry);
        EXPECT_EQ(parts.gap.has_value(), c.gap.has_value()) << c.what;
        // A mismatch was already reported above without stopping the test, so both sides are
        // checked before they are read.
        if (parts.gap && c.gap) {
            EXPECT_EQ(parts.gap->start, c.gap->start) << c.what;
            EXPECT_EQ(parts.gap->length, c.gap->length) << c.what;
            EXPECT_EQ(parts.gap->end, c.gap->end) << c.what;
        }
        EXPECT_EQ(parts.text.has_value(), c.text.has_value()) << c.what;
        if (parts.text && c.text) {
            EXPECT_EQ(parts.text->start, c.text->start) << c.what;
            EXPECT_EQ(parts.text->length, c.text->length) << c.what;
            EXPECT_EQ(parts.text->end, c.text->end) << c.what;
        }
        // This end is handed to the next call as its previous end; if it ran backwards, part of
        // the picture would be shown twice.
        EXPECT_EQ(parts.end, QString::fromLatin1(c.end)) << c.what;
    }
}

// With a known frame rate, times become frame numbers and "-frames:v" replaces "-t". The open last
// part shows the seek at 25 fps: 14.52 s is frame 363, and half a frame before it is 362.5 / 25 =
// 14.5.
TEST(SubtitleCommandsTest, PartAndJoinCommands)
{
    // Parts carry the picture alone, in square pixels (the text is placed in displayed pixels); the
    // join takes the source's sound whole, so it stays in sync.
    const QString square = QStringLiteral("scale=trunc(iw*sar/2)*2:ih,setsar=1,");
    const QString filter = DrawnTextFilter(QStringLiteral("/f/font.ttc"), QStringLiteral("Hi"), 489.5, 576, 48,
                                           QStringLiteral("white"));
    EXPECT_EQ(filter, square + QStringLiteral("drawtext=fontfile=/f/font.ttc:text=Hi:x=489.5:y=576:fontsize=48:fontcolor=white:shadowy=0"));
    // On the source's frame grid (29.97 fps): from frame 15 (sought half a frame before it) to
    // frame 60, 45 frames, timed from the first of them, at the source's rate (runs/picture_timing.h).
    const QString rate = QStringLiteral(",fps=source_fps");
    // 0.5 s × 29.97 is 14.985, so frame 15, and 2 s gives 59.94, so frame 60. The seek goes to
    // 14.5 / 29.97 = 0.483817 s, midway between frames 14 and 15, where a small rounding of the
    // time can't pick the wrong frame.
    EXPECT_EQ(SubtitlePartCommand({"0.5", "1.5", "2"}, {"/in/a b.mp4", 30000.0 / 1001, false}, filter, QStringLiteral("800"),
                                  QStringLiteral("/s/Merg/1.mp4")),
              (QStringList{"-ss", "0.483817", "-y", "-i", "/in/a b.mp4", "-frames:v", "45", "-movie_timescale", "90000", "-an", "-vcodec", "libx264",
                           "-x264opts", "keyint=150:min-keyint=15", "-vf", "setpts=PTS-STARTPTS," + filter + rate, "-q:v", "0",
                           "-b:v", "800k", "-pix_fmt", "yuv420p", "/s/Merg/1.mp4"}));
    // An MPEG-TS is decoded from its beginning; the part starts at its first frame's number.
    EXPECT_EQ(SubtitlePartCommand({"0.5", "1.5", "2"}, {"/in/cam.mts", 30000.0 / 1001, true}, filter,
                                  QStringLiteral("800"), QStringLiteral("/s/Merg/1.mp4"))
                  .mid(0, 13),
              (QStringList{"-y", "-i", "/in/cam.mts", "-frames:v", "45", "-movie_timescale", "90000", "-an", "-vcodec",
                           "libx264", "-x264opts", "keyint=150:min-keyint=15", "-vf"}));
    // Index 13 is the value after "-vf". With no seek, the trim in front of the other filters
    // drops frames 0 to 14 instead.
    EXPECT_EQ(SubtitlePartCommand({"0.5", "1.5", "2"}, {"/in/cam.mts", 30000.0 / 1001, true}, filter,
                                  QStringLiteral("800"), QStringLiteral("/s/Merg/1.mp4"))
                  .at(13),
              "trim=start_frame=15,setpts=PTS-STARTPTS," + filter + rate);
    // A source that tells no frame rate is cut by its times.
    EXPECT_EQ(SubtitlePartCommand({"0.5", "1.5", "2"}, {"/in/a b.mp4", 0, false}, filter, QStringLiteral("800"),
                                  QStringLiteral("/s/Merg/1.mp4")),
              (QStringList{"-ss", "0.5", "-y", "-i", "/in/a b.mp4", "-t", "1.5", "-an", "-vcodec", "libx264",
                           "-x264opts", "keyint=150:min-keyint=15", "-vf", filter + rate, "-q:v", "0", "-b:v", "800k",
                           "-pix_fmt", "yuv420p", "/s/Merg/1.mp4"}));
    // The part after the last entry runs to the end of the video.
    for (const double rate : {0.0, 25.0})
        EXPECT_EQ(SubtitlePartCommand({"14.52", "", ""}, {"/in/a.mp4", rate, false}, filter, QStringLiteral("800"),
                                      QStringLiteral("/s/Merg/9.mp4"))
                      .mid(0, 5),
                  (QStringList{"-ss", rate > 0 ? "14.5" : "14.52", "-y", "-i", "/in/a.mp4"}));
    // The picture comes from the joined parts and the sound from the source, the second input. The
    // question mark in "1:a?" lets a source without sound pass.
    EXPECT_EQ(SubtitleJoinCommand(QStringLiteral("/s/Merg/List.txt"), QStringLiteral("/in/a b.mp4"), true,
                                  QStringLiteral("/out/a.mp4")),
              (QStringList{"-f", "concat", "-safe", "0", "-i", "/s/Merg/List.txt", "-i", "/in/a b.mp4", "-y", "-map",
                           "0:v", "-map", "1:a?", "-c:v", "copy", "-acodec", "copy", "/out/a.mp4"}));
    // The third argument decides whether the sound is copied; when it is false, the sound is
    // encoded to AAC. Index 15 is where the audio options start.
    EXPECT_EQ(SubtitleJoinCommand(QStringLiteral("/s/Merg/List.txt"), QStringLiteral("/in/cam.mov"), false,
                                  QStringLiteral("/out/cam.mp4"))
                  .mid(15, 4),
              (QStringList{"-acodec", "aac", "-b:a", "192k"}));
}

// Twenty minutes at 29.97 fps with 300 cues at times between frames: the parts follow each other
// frame for frame, hold every frame of the source once, and each cue starts on its nearest frame.
TEST(SubtitleCommandsTest, ThreeHundredCuesOverTwentyMinutesAddUpOnTheFrameGrid)
{
    const double rate = 30000.0 / 1001;
    const double duration = 1200;
    // 1200 s at 29.97 fps is 35964.04, so 35964 frames.
    const auto sourceFrames = static_cast<std::int64_t>(std::llround(duration * rate));
    QString previousEnd = QStringLiteral("0");
    // The frame with which the next part must start. It is 0 at first, so the first gap has to
    // begin at the very first frame.
    std::int64_t next = 0;
    // Puts a part on the frame grid, checks that it starts exactly where the one before it
    // stopped, and moves next past its frames. Parts have to be passed in playing order.
    const auto follow = [&](const PartTiming& timing) {
        const PartFrames frames = PartOnFrameGrid(timing, rate);
        EXPECT_EQ(frames.first, next) << timing.start.toStdString();
        // The open tail has no count of its own and takes the frames that remain.
        next = frames.first + frames.count.value_or(sourceFrames - frames.first);
        return frames;
    };
    for (int i = 0; i < 300; ++i) {
        // Cue 0 starts at 1.013 s, which is frame 30.36 and so lands on 30. It ends at 3.358 s,
        // frame 100.64, so the next part starts at 101 and the cue holds 71 frames. Rounding its
        // length of 2.345 s by itself would give 70 and lose a frame.
        const double start = 1.013 + i * 3.97 + 0.007 * (i % 5);
        const SubtitleEntry entry{DoubleText(start), DoubleText(start + 2.345), QStringLiteral("cue")};
        const EntryParts parts = PlanEntryParts(previousEnd, entry);
        // Cues last 2.345 s and start about 3.97 s apart, so they don't overlap. The gap plays
        // before the text and has to be followed first.
        if (parts.gap)
            follow(*parts.gap);
        ASSERT_TRUE(parts.text.has_value());
        const PartFrames text = follow(*parts.text);
        // Half a frame is the most that rounding to the nearest frame can move a start. A larger
        // distance would mean that errors add up from cue to cue.
        EXPECT_LE(std::abs(static_cast<double>(text.first) - start * rate), 0.5) << i;
        previousEnd = parts.end;
    }
    // The last cue ends at 1190.416 s, so more than nine seconds of video are left for the tail.
    const auto tail = PlanTailPart(previousEnd, duration);
    ASSERT_TRUE(tail.has_value());
    EXPECT_FALSE(PartOnFrameGrid(*tail, rate).count.has_value());
    follow(*tail);
    EXPECT_EQ(next, sourceFrames);
}

// A rest of 0.04 s, from 19.96 to 20, is too short for a part of its own. A duration of 0 gives no
// tail either, as there is no end to run to.
TEST(SubtitleCommandsTest, TheVideoAfterTheLastEntryIsKept)
{
    const struct {
        const char* previousEnd;
        double duration;
        bool tail;
    } cases[] = {{"14.5", 20, true}, {"19.96", 20, false}, {"20", 20, false}, {"3", 0, false}};
    for (const auto& c : cases) {
        const auto tail = PlanTailPart(QString::fromUtf8(c.previousEnd), c.duration);
        ASSERT_EQ(tail.has_value(), c.tail) << c.previousEnd;
        if (tail) {
            EXPECT_EQ(tail->start, QString::fromUtf8(c.previousEnd));
            // An empty length means that the part is open and runs to the end of the video.
            EXPECT_TRUE(tail->length.isEmpty());
        }
    }
}

TEST(SubtitleCommandsTest, HostileTextsAreDrawnExactlyAsWritten)
{
    // Quotes, backslashes, colons, percent signs, filter separators and a line break, drawn with a
    // font whose path holds the same: the picture must equal drawtext reading the text verbatim
    // from a file, with expansion off.
    const QString hostile = QStringLiteral("It's 100% \"so\": a\\b, c;d [e] %{pts} \\N{x}\n二行：'end'");
    QTemporaryDir dir;
    const QString font = dir.filePath(QStringLiteral("it's: a,b [x] 100%.ttc"));
    // The font is copied to a name full of filter syntax, so the path has to be escaped as well as
    // the text.
    ASSERT_TRUE(QFile::copy(ResolveFontFile(QStringLiteral("/Windows/Fonts/msyh.ttc"), QStringLiteral("微软雅黑"), hostile), font));
    const QString textFile = dir.filePath(QStringLiteral("text.txt"));
    QFile file(textFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hostile.toUtf8());
    // Closed before drawing, so that the whole text is on disk when drawtext reads it.
    file.close();

    // Text and path go in unescaped, and DrawnTextFilter must quote them itself. The text's only
    // control character is a line break, which DrawableSubtitleText keeps, so both pictures show
    // the same text.
    const QImage drawn = FilteredBlackFrame(DrawnTextFilter(font, DrawableSubtitleText(hostile), 4, 6, 18,
                                                            QStringLiteral("white")),
                                            480, 80);
    // Drawn in square pixels, as the filter draws it.
    const QImage expected = FilteredBlackFrame(
        SquarePixelsFilter() + QStringLiteral(",drawtext=fontfile=") + FilterGraphValue(font) + QStringLiteral(":textfile=")
            + FilterGraphValue(textFile) + QStringLiteral(":expansion=none:x=4:y=6:fontsize=18:fontcolor=white:shadowy=0"),
        480, 80);
    // Two null images compare equal, so without these checks a failure to draw on both sides would
    // pass as a match.
    ASSERT_FALSE(drawn.isNull());
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(drawn, FilteredBlackFrame(QStringLiteral("null"), 480, 80)); // something was drawn
}

TEST(SubtitleCommandsTest, DrawableTextsKeepLineBreaksAndDropControlCharacters)
{
    // A Windows line break becomes a single line feed, NUL and bell are dropped, and the tab
    // stays. QStringLiteral takes its length from the literal, so the NUL in the middle doesn't
    // cut the input short.
    EXPECT_EQ(DrawableSubtitleText(QStringLiteral("one\r\ntwo\u0000\u0007\tthree")), QStringLiteral("one\ntwo\tthree"));
}

TEST(SubtitleCommandsTest, StatusTexts)
{
    EXPECT_EQ(SubtitleEntryStatus(QStringLiteral("你好"), 2, 5), QStringLiteral("状态：字幕中...你好；2/5"));
    // The size is given in bytes and shown in units of 1024 × 1024: 3145728 / 1048576 = 3.
    EXPECT_EQ(SubtitleJoinCellText(3145728), QStringLiteral("视频字幕中...3"));
    EXPECT_EQ(SubtitleJoinCellText(0), QStringLiteral("视频字幕中...0"));
}

// The choice reads no file system: the paths that name files are the fixture's.
class SubtitleFileForRowTest : public ::testing::Test {
protected:
    // Only enters the path in the set that Find asks; nothing is created on disk.
    QString Touch(const QString& relative)
    {
        const QString path = QStringLiteral("/media/") + relative;
        files.insert(path);
        return path;
    }
    // Rows count from 1, so row 1 belongs to the first item of the list. The lambda stands in for
    // the check that a file exists.
    QString Find(int row, const QString& name) const
    {
        return SubtitleFileForRow(options, row, QStringLiteral("/media/videos"), name,
                                  [this](const QString& path) { return files.contains(path); });
    }

    QSet<QString> files;
    RunSettings options;
};

TEST_F(SubtitleFileForRowTest, ByNameBesideTheVideoOrInTheChosenFolder)
{
    options.subtitles.pairByName = true;
    const QString ass = Touch(QStringLiteral("videos/clip.ass"));
    Touch(QStringLiteral("videos/clip.ssa"));
    EXPECT_EQ(Find(1, QStringLiteral("clip")), ass); // ".ass" before ".ssa"
    // Added last and still chosen: the order of preference is ".srt", ".ass", ".ssa", whatever
    // order the files appeared in.
    const QString srt = Touch(QStringLiteral("videos/clip.srt"));
    EXPECT_EQ(Find(1, QStringLiteral("clip")), srt);
    EXPECT_EQ(Find(1, QStringLiteral("other")), QString());

    // From here the folder beside the video is out of play, although clip.srt is still there.
    options.subtitles.fromFolder = true;
    EXPECT_EQ(Find(1, QStringLiteral("clip")), QString()); // no folder chosen: none is searched
    options.subtitles.folder = QStringLiteral("/media/subs/");
    const QString fromFolder = Touch(QStringLiteral("subs/clip.ssa"));
    // The chosen folder's ".ssa" is taken even though a ".srt" lies beside the video: the place is
    // settled before the extension.
    EXPECT_EQ(Find(1, QStringLiteral("clip")), fromFolder);

    // With ChPaire the list is not read.
    options.subtitles.files = QStringList{Touch(QStringLiteral("list/any.srt"))};
    // Row 1 now has a list item that exists, and the result is still the file found by name.
    EXPECT_EQ(Find(1, QStringLiteral("clip")), fromFolder);
}

TEST_F(SubtitleFileForRowTest, WithoutPairingTheListItemOfTheRow)
{
    const QString first = Touch(QStringLiteral("list/first.srt"));
    const QString second = Touch(QStringLiteral("list/second.ass"));
    const QString beside = Touch(QStringLiteral("videos/third.srt"));
    // The third path was not entered with Touch, so for the lookup that file doesn't exist.
    options.subtitles.files = QStringList{first, second, QStringLiteral("/media/list/gone.srt")};
    EXPECT_EQ(Find(1, QStringLiteral("one")), first);
    EXPECT_EQ(Find(2, QStringLiteral("two")), second);
    EXPECT_EQ(Find(3, QStringLiteral("third")), beside); // the item is gone: the name decides
    // The list has no fourth item and no file is called "four", so the row has no subtitle file
    // and the result is empty.
    EXPECT_EQ(Find(4, QStringLiteral("four")), QString());
}

} // namespace
} // namespace vantrel
