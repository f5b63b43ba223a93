// Whole results of media users have, which the verdict must accept, on every run kind with the
// real FFmpeg: a clip whose sound ends before its picture, cut; a MOV whose tracks all start late
// (an empty edit in front of each); a time-lapse at one frame per second cut to a length between
// two frames; a 30 fps clip over a background or merged, which the run writes at 25 fps. Each
// row must say "Ok", and its result is judged by probing: its length, its sound and its rate. A
// tool that writes another rate than the row asked for fails every run kind.

#include "platform/numbers.h"
#include "runs/direct/merge_run.h"
#include "runs/direct/plain_edit.h"
#include "runs/direct/random_series_run.h"
#include "runs/frame/frame_edit.h"
#include "services/source_file_row.h"
#include "support/fault_tool.h"
#include "support/media_fixtures.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

const test::ShortPauses shortPauses;

enum class RunKind { Plain, Frame, Subtitle, Series, Merge };

using Options = std::function<void(RunSettings&)>;

struct MediaCase {
    const char* name;
    const char* source; // a file in "in"
    RunKind kind;
    Options options;
    double seconds;      // the result's length as the container tells it; 0: not probed
    double soundSeconds; // its decoded sound; 0: not probed
    // Its frame rate; 0: not probed (a series copy joined by stream copy has a frame of another
    // length at its seams, from which ffprobe guesses 29.97 or 60 for 30).
    double frameRate;
};

class MediaVerdictTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        media_ = new QTemporaryDir;
        ClipSpec shortSound = SizedClip(160, 90, 4, QStringLiteral("30"), QStringLiteral("200k"));
        shortSound.soundSeconds = 2;
        ASSERT_TRUE(MakeClip(Media("short sound.mp4"), shortSound));
        // Both tracks start a second late: MediaInfo says 7 s, 6 s play.
        ClipSpec late = SizedClip(160, 90, 6, QStringLiteral("25"), QStringLiteral("200k"));
        late.timeOffset = 1;
        ASSERT_TRUE(MakeClip(Media("late.mov"), late));
        ClipSpec timeLapse = SizedClip(160, 90, 10, QStringLiteral("1"), QStringLiteral("100k"));
        timeLapse.audio = false;
        ASSERT_TRUE(MakeClip(Media("time-lapse.mp4"), timeLapse));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(Media("picture.png")));
        QFile subtitles(Media("late.srt"));
        ASSERT_TRUE(subtitles.open(QIODevice::WriteOnly));
        subtitles.write("1\r\n00:00:00,400 --> 00:00:00,900\r\nA\r\n\r\n");
    }
    static void TearDownTestSuite() { delete media_; }

    static QString Media(const QString& name) { return media_->filePath(name); }

    QString Path(const QString& relative) const { return folders_.Path(relative); }

    // Runs the case over its source's row, filled as the file collection fills it; returns the
    // row's last status (the group's status text for a merge) and where its result is.
    std::pair<QString, QString> Run(const MediaCase& c)
    {
        const QFileInfo source(Path(QStringLiteral("in/")) + QString::fromUtf8(c.source));
        QFile::copy(Media(source.fileName()), source.filePath());
        QFile::copy(Media(QStringLiteral("late.srt")), source.path() + QStringLiteral("/late.srt"));
        RecordingRunHost host{programFolder_, Path("data"), Path("scratch")};
        const QStringList cells =
            SourceFileRow{source.completeBaseName(), source.suffix(), source.path(), ProbeSourceFacts(source.filePath()), source.filePath()}.Cells();
        host.AddRow(cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]);
        RunSettings options;
        options.scope.outputFolder = Path("out/");
        options.scope.mode = RunMode::Edit;
        options.scope.byFrames = c.kind == RunKind::Frame;
        options.background.picture = Media("picture.png");
        options.pictureWatermark.picture = Media("picture.png");
        options.textWatermark.text = QStringLiteral("水印");
        c.options(options);
        const QString result = Path("out/") + source.completeBaseName() + QStringLiteral(".mp4");
        switch (c.kind) {
        case RunKind::Plain:
            RunPlainEdit(host, options);
            break;
        case RunKind::Frame:
            RunFrameEdit(host, options);
            break;
        case RunKind::Subtitle:
            options.scope.mode = RunMode::Subtitles;
            options.subtitles.pairByName = true;
            RunPlainEdit(host, options);
            break;
        case RunKind::Series: {
            options.scope.mode = RunMode::Series;
            options.series.copies = 1;
            options.series.copiesTyped = QStringLiteral("1");
            options.series.fixedClipSeconds = ReadFixedClipSeconds(true, QStringLiteral("500"));
            options.series.crop = false; // its random crop is not what these cases judge
            const SeriesClosing closing = RunRandomSeriesOfFirstRow(host, options);
            return {closing.rowVerdict.value_or(QString()) + QStringLiteral(" ") + closing.statusText,
                    Path("out/") + source.completeBaseName() + QStringLiteral("_1.mp4")};
        }
        case RunKind::Merge:
            options.scope.mode = RunMode::Merge;
            options.size.width = ReadTypedNumber(QStringLiteral("160"));
            options.size.height = ReadTypedNumber(QStringLiteral("90"));
            options.merge.bitRateTyped = QStringLiteral("200");
            options.merge.groups = {source.filePath() + QLatin1Char('\t') + source.filePath() + QLatin1Char('\t')};
            RunMerge(host, options);
            return {host.statusText, Path("out/0000.mp4")};
        }
        return {host.Cell(1, kColumnStatus) + QStringLiteral(" ") + host.statusText, result};
    }

    test::RunFolders folders_;
    QString programFolder_ = QStringLiteral(VANTREL_TEST_PROGRAM_DIR);
    static inline QTemporaryDir* media_ = nullptr;
};

void NothingMore(RunSettings&) {}

void CutOneAndOneSecond(RunSettings& s)
{
    s.timeCut.on = true;
    s.scope.editCount = 1;
}

void CutTenPercentEachEnd(RunSettings& s)
{
    CutOneAndOneSecond(s);
    s.timeCut.inPercent = true;
    s.timeCut.head = ReadTypedNumber(QStringLiteral("10"));
    s.timeCut.tail = 10;
}

TEST_F(MediaVerdictTest, WholeResultsOfUsersMediaAreAccepted)
{
    const MediaCase cases[] = {
        // A cut keeps the sound that lies inside it: 1-3 s of a clip whose sound ends at 2 s.
        {"sound ending early, cut", "short sound.mp4", RunKind::Plain, CutOneAndOneSecond, 2, 1, 30},
        {"sound ending early, percent cut", "short sound.mp4", RunKind::Plain, CutTenPercentEachEnd, 3.2, 1.6, 30},
        {"sound ending early, frame mode cut", "short sound.mp4", RunKind::Frame, CutOneAndOneSecond, 2, 1, 25},
        // Where the sound of the copy's parts lands is the join's; the verdict expects what lies inside them.
        {"sound ending early, series", "short sound.mp4", RunKind::Series, NothingMore, 0, 0, 0},
        // The run sets the rate: the picture over a 25 fps background, a re-encoding merge.
        {"30 fps over a background", "short sound.mp4", RunKind::Plain,
         [](RunSettings& s) { s.background.on = true; s.scope.editCount = 1; }, 4, 2, 25},
        {"30 fps merged", "short sound.mp4", RunKind::Merge, NothingMore, 8, 8, 25},
        // Tracks that start late: every job keeps the six seconds that play.
        {"late tracks, flip", "late.mov", RunKind::Plain,
         [](RunSettings& s) { s.rotation.on = true; s.scope.editCount = 1; }, 6, 6, 25},
        {"late tracks, compression", "late.mov", RunKind::Plain,
         [](RunSettings& s) { s.compression.crf = 30; s.scope.editCount = 1; }, 6, 6, 25},
        {"late tracks, background", "late.mov", RunKind::Plain,
         [](RunSettings& s) { s.background.on = true; s.scope.editCount = 1; }, 6, 6, 25},
        {"late tracks, watermarks", "late.mov", RunKind::Plain,
         [](RunSettings& s) { s.pictureWatermark.on = true; s.textWatermark.on = true; s.scope.editCount = 2; }, 6, 6, 25},
        {"late tracks, speed", "late.mov", RunKind::Plain,
         [](RunSettings& s) {
             s.speed = true;
             s.derived.speedFilterArgs = {"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]", "-map", "[v]", "-map", "[a]"};
         },
         3, 3, 50},
        {"late tracks, percent cut", "late.mov", RunKind::Plain, CutTenPercentEachEnd, 4.8, 4.8, 25},
        {"late tracks, subtitles", "late.mov", RunKind::Subtitle, NothingMore, 6, 6, 25},
        {"late tracks, frame mode", "late.mov", RunKind::Frame,
         [](RunSettings& s) { s.rotation.on = true; s.scope.editCount = 1; }, 6, 6, 25},
        {"late tracks, merge", "late.mov", RunKind::Merge, NothingMore, 12, 12, 25},
        {"late tracks, fast merge", "late.mov", RunKind::Merge, [](RunSettings& s) { s.merge.fast = true; }, 12, 12, 25},
        {"late tracks, series", "late.mov", RunKind::Series, NothingMore, 6.5, 6.5, 0},
        // 4.4 s of a one-frame-per-second clip are four whole frames: 0.4 s short, more than five
        // frames at 25 fps allow.
        {"time-lapse, percent cut", "time-lapse.mp4", RunKind::Plain,
         [](RunSettings& s) {
             CutOneAndOneSecond(s);
             s.timeCut.inPercent = true;
             s.timeCut.precise = true;
             s.timeCut.head = ReadTypedNumber(QStringLiteral("30"));
             s.timeCut.tail = 26;
         },
         4, 0, 1},
    };
    for (const MediaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, result] = Run(c);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Ok")) || status.startsWith(QStringLiteral("状态：视频合并Ok"))
                    || status.startsWith(QStringLiteral("状态：Ok！1/1")))
            << status.toStdString();
        const ProbedMedia made = ProbeMedia(result);
        if (!made.ok) {
            ADD_FAILURE() << "no result: " << result.toStdString();
            continue;
        }
        if (c.seconds > 0) {
            EXPECT_NEAR(made.duration, c.seconds, 0.2);
        }
        if (c.frameRate > 0) {
            EXPECT_NEAR(made.frameRate, c.frameRate, 0.01);
        }
        if (c.soundSeconds > 0) {
            EXPECT_NEAR(DecodedSoundSeconds(result), c.soundSeconds, 0.2);
        }
        QFile::remove(result);
    }
}

// The tool writes 10 frames per second where 25 were asked for (the source's rate, or the frame
// run's), at the right length and with the sound.
TEST_F(MediaVerdictTest, AResultAtAnotherFrameRateFailsEveryRunKind)
{
    ASSERT_TRUE(InstallFaultTool(Path("program"), QStringLiteral("rerate"), Path("out/")));
    programFolder_ = Path("program");
    for (const RunKind kind : {RunKind::Plain, RunKind::Frame, RunKind::Subtitle, RunKind::Series, RunKind::Merge}) {
        const MediaCase c{"", "late.mov", kind, [](RunSettings& s) { s.rotation.on = true; s.scope.editCount = 1; }, 0, 0, 0};
        const auto [status, result] = Run(c);
        SCOPED_TRACE(status.toStdString());
        EXPECT_TRUE(status.contains(QStringLiteral("结果帧率异常（10帧/秒）")));
        EXPECT_FALSE(QFileInfo::exists(result));
    }
}

} // namespace
} // namespace vantrel
