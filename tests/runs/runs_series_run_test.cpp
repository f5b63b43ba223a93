/*
 * Checks the random series run, which makes copies of one video, each with a short clip from a
 * drawn time S of the source inserted at a drawn point P. Most tests put a recording tool in the
 * media tool's place and compare the command lines and the concat list it was given; the last ones
 * run the real tool and probe what it made. They share a fixture that builds the settings, catches
 * the dialogs and owns the temporary folder for output and scratch files. Scripted draws have to
 * be installed before a run starts, because the run takes them in a fixed order.
 */
#include "platform/random_draws.h"
#include "runs/direct/random_series_run.h"
#include "runs/result_file.h"
#include "platform/numbers.h"
#include "support/file_contents.h"
#include "support/scripted_dialogs.h"
#include "support/media_fixtures.h"
#include "support/recording_run_host.h"
#include "support/recording_tool.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

// A file that can't be opened reads as an empty string, so a missing list shows up as a failed
// comparison in the test.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Scripts the run's random draws for one test.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::deque<double> draws) : draws_(std::move(draws))
    {
        // The source keeps a pointer to this object, so the object must stay where it is and
        // outlive the run; the tests hold it as a local.
        SetRandomDrawSource([this] {
            // A run that asks for more draws than were scripted gets 0.5 each time, so its result
            // stays repeatable.
            const double r = draws_.empty() ? 0.5 : draws_.front();
            if (!draws_.empty())
                draws_.pop_front();
            return r;
        });
    }
    // An empty function takes the script out, so nothing calls into the destroyed object
    // afterwards.
    ~ScriptedDraws() { SetRandomDrawSource({}); }

private:
    std::deque<double> draws_;
};

class SeriesRunTest : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    QString Record() const { return Path("calls.jsonl"); }

    // The fixed clip of 500 ms is the 0.5 s in the expected cuts. Tests that need another clip
    // length or folder change the returned settings.
    RunSettings Options(bool cut, const QString& count = "3") const
    {
        RunSettings options;
        options.scope.mode = RunMode::Series;
        options.scope.outputFolder = Path("out") + '/';
        options.series.copies = ReadSeriesCopies(count);
        options.series.copiesTyped = count;
        options.series.fixedClipSeconds = ReadFixedClipSeconds(true, "500");
        options.series.crop = cut;
        return options;
    }

    // The base name is fixed, so results are called clip_1.mp4, clip_2.mp4 and so on, whatever the
    // source file's name is.
    SeriesOutcome Outcome(RecordingRunHost& host, const RunSettings& options, const QString& source,
                          double duration)
    {
        return RunRandomSeries(host, options, source, "clip", duration);
    }

    // Drops the refused flag; a test that must tell a refusal from a run that just made nothing
    // calls Outcome.
    int Run(RecordingRunHost& host, const RunSettings& options, const QString& source,
            double duration)
    {
        return Outcome(host, options, source, duration).copiesMade;
    }

    QTemporaryDir dir;
    ScopedScriptedDialogs scripted;
};

class SeriesRunRecordedTest : public SeriesRunTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(Path("out"));
        // Every output is a video of 10.5 s: the 10 s source with a 0.5 s clip inserted.
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Record(), "2000", 0, {StandInClip(Path("media"), 10.5, 1280, 720), {}, 0}));
        // This is row 1 of the grid. Its 1280 by 720 comes back in the crop test as the size the
        // pieces are scaled to.
        host.AddRow("clip", "mp4", "/in", "1280", "720", "10", "900");
    }

    QString Work(const QString& name) const { return Path("scratch/Merg/") + name; }
    // The expected stream-copy cut. Without a length there is no "-t", and the piece runs to the
    // end of Src.mp4.
    QStringList Copy(double start, std::optional<double> length, const QString& target) const
    {
        QStringList arguments{"-ss", DoubleText(start)};
        if (length)
            arguments << "-t" << DoubleText(*length);
        return arguments << "-i" << Work("Src.mp4") << "-y" << "-c" << "copy" << target;
    }
    // "-safe 0" is needed because the list names its pieces by absolute path, which the concat
    // demuxer refuses by default.
    QStringList Join(int copy) const
    {
        return {"-f", "concat", "-safe", "0", "-i", Work("List.txt"), "-y", "-c", "copy",
                FirstWorkPath(Path("out/clip_") + WholeText(copy) + ".mp4")};
    }

    // Path reads dir, which is ready here because the base class's members are built before this
    // one.
    RecordingRunHost host{Path("program"), Path("data"), Path("scratch")};
};

TEST_F(SeriesRunRecordedTest, EveryCopyCutsAClipAndInsertsIt)
{
    // Copy 1: S 1, P 5. Copy 2: S 9.9 does not fit, S 2, P 0. Copy 3: S 3, P 9.9 does not fit
    // (the clip is cut again), S 4, P 6.
    ScriptedDraws draws({0.1, 0.5, 0.99, 0.2, 0.0, 0.3, 0.99, 0.4, 0.6});
    EXPECT_EQ(Run(host, Options(false), "/in/it's a clip.mp4", 10), 3);

    const QList<QStringList> calls = RecordedCalls(Record());
    // One preparation, 4 calls for copy 1 (clip, begin, end, join), 2 for copy 2 (clip, join) and
    // 5 for copy 3, whose clip is cut twice: 1 + 4 + 2 + 5 = 12.
    ASSERT_EQ(calls.size(), 12);
    // "-g 1" makes each frame a key frame, so the stream copies that follow can start at any
    // frame. The crop to even sides is there because yuv420p can't hold odd ones.
    EXPECT_EQ(calls[0], (QStringList{"-i", "/in/it's a clip.mp4", "-q:v", "0", "-q:a", "0", "-g", "1",
                                     "-y", "-vf", "scale=trunc(iw*sar/2)*2:ih,setsar=1,crop=trunc(iw/2)*2:trunc(ih/2)*2,fps=source_fps", "-af",
                                     "aresample=async=1:first_pts=0", "-pix_fmt", "yuv420p",
                                     Work("Src.mp4")}));
    EXPECT_EQ(calls[1], Copy(1, 0.5, Work("Insert.mp4")));
    // Compared as a set, since the begin and end pieces may reach the record in either order.
    EXPECT_EQ(QSet<QStringList>(calls.begin() + 2, calls.begin() + 4),
              (QSet<QStringList>{Copy(0, 5, Work("Begin.mp4")), Copy(5, std::nullopt, Work("End.mp4"))}));
    EXPECT_EQ(calls[4], Join(1));
    EXPECT_EQ(calls[5], Copy(2, 0.5, Work("Insert.mp4")));
    // With P 0 nothing comes before the insertion, so copy 2 goes straight from its clip to the
    // join.
    EXPECT_EQ(calls[6], Join(2));
    EXPECT_EQ(calls[7], Copy(3, 0.5, Work("Insert.mp4")));
    EXPECT_EQ(calls[8], Copy(4, 0.5, Work("Insert.mp4")));
    EXPECT_EQ(calls[11], Join(3));
    // Read after the run, so this is copy 3's list: P 6 splits the source into a begin and an end,
    // while copy 2 had only two entries.
    EXPECT_EQ(ReadText(Work("List.txt")), "file '" + Work("Begin.mp4") + "'\r\nfile '"
                                              + Work("Insert.mp4") + "'\r\nfile '"
                                              + Work("End.mp4") + "'\r\n");

    const QStringList cell = host.RowStatusHistory(1);
    EXPECT_EQ(cell.mid(cell.size() - 3),
              (QStringList{"状态：视频随机生成中...1/3", "状态：视频随机生成中...2/3",
                           "状态：视频随机生成中...3/3"}));
    EXPECT_TRUE(scripted.dialogs.messages.isEmpty());
}

// With crop on, a draw for the crop offset comes between the clip's start and the insertion point;
// without crop it isn't taken.
TEST_F(SeriesRunRecordedTest, CropReencodesEveryPieceAtTheRowsSize)
{
    // S 1, crop draw 0.2 (cx 10, cy 5), P 0: the cropped clip and the cropped whole source.
    ScriptedDraws draws({0.1, 0.2, 0.0});
    EXPECT_EQ(Run(host, Options(true, "1"), "/in/clip.mp4", 10), 1);

    // The margins are equal: 10 + 1260 + 10 = 1280 and 5 + 710 + 5 = 720. "-s" then scales back to
    // the row's size, so the pieces agree when the join copies their streams.
    const QStringList cropped{"-vf", "crop=1260:710:10:5", "-b:v", "1280k", "-y", "-q:v", "0",
                              "-q:a", "0", "-c:a", "copy", "-pix_fmt", "yuv420p", "-s", "1280:720",
                              "-aspect", "1280:720"};
    const QList<QStringList> calls = RecordedCalls(Record());
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[1], QStringList({"-ss", "1", "-t", "0.5", "-i", Work("Src.mp4")}) + cropped
                            + QStringList{Work("Insert.mp4")});
    // The whole source still goes through a cut at P 0, because it needs the same crop as the
    // clip.
    EXPECT_EQ(calls[2], QStringList({"-ss", "0", "-i", Work("Src.mp4")}) + cropped
                            + QStringList{Work("End.mp4")});
    EXPECT_EQ(ReadText(Work("List.txt")),
              "file '" + Work("Insert.mp4") + "'\r\nfile '" + Work("End.mp4") + "'\r\n");
}

TEST_F(SeriesRunRecordedTest, AnInsertionAtTheStartWithoutCropListsTheWholeSource)
{
    ScriptedDraws draws({0.1, 0.0});
    Run(host, Options(false, "1"), "/in/clip.mp4", 10);
    // Preparation, clip and join. Src.mp4 already is the whole rest, so it is listed itself and no
    // end piece is cut.
    EXPECT_EQ(RecordedCalls(Record()).size(), 3);
    EXPECT_EQ(ReadText(Work("List.txt")),
              "file '" + Work("Insert.mp4") + "'\r\nfile '" + Work("Src.mp4") + "'\r\n");
}

TEST_F(SeriesRunRecordedTest, SourcesThatCannotMakeACopyAreReportedOnce)
{
    const struct {
        const char* name;
        double duration;
        QString tl;
        QString message;
    } cases[] = {
        {"duration 0", 0, "500", kSeriesBadSourceText},
        {"no longer than the clip", 1.5, "1500", kSeriesShortSourceText},
    };
    for (const auto& c : cases) {
        scripted.dialogs.messages.clear();
        RunSettings options = Options(false);
        // In the second case 1500 ms equals the 1.5 s duration, which shows that the source must
        // be strictly longer than the clip.
        options.series.fixedClipSeconds = ReadFixedClipSeconds(true, c.tl);
        const SeriesOutcome outcome = Outcome(host, options, "/in/clip.mp4", c.duration);
        EXPECT_EQ(outcome.copiesMade, 0) << c.name;
        EXPECT_TRUE(outcome.refused) << c.name;
        EXPECT_EQ(host.Cell(host.CurrentRow(), kColumnStatus), c.message) << c.name;
        ASSERT_EQ(scripted.dialogs.messages.size(), 1) << c.name;
        EXPECT_EQ(scripted.dialogs.messages[0].text, c.message) << c.name;
        EXPECT_EQ(scripted.dialogs.messages[0].icon, MessageIcon::Critical) << c.name;
    }
    EXPECT_EQ(RecordedCalls(Record()).size(), 2); // the two all-intra copies, no cut
}

TEST_F(SeriesRunRecordedTest, AStopEndsTheRunInsideAWaitWithoutWaitingForTheTool)
{
    ScriptedDraws draws({0.1, 0.5});
    // The cut would run for a minute: the run ends it instead of waiting for it.
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Record(), "2000", QStringLiteral("1500,60000")));
    int cutPolls = 0;
    // The counter moves only once the preparation and the cut are both recorded, so the stop
    // arrives while the cut is running and not before it.
    host.onPump = [&](RecordingRunHost& h) {
        if (RecordedCalls(Record()).size() == 2 && ++cutPolls == 2)
            h.stopRequested = true;
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Run(host, Options(false), "/in/clip.mp4", 10), 0);
    EXPECT_EQ(RecordedCalls(Record()).size(), 2);
    EXPECT_LT(clock.elapsed(), 30000); // the preparation's waits, not the cut's minute
    // The progress text of copy 1 is not yet written while its clip is being cut.
    EXPECT_FALSE(host.RowStatusHistory(1).join("").contains("视频随机生成中"));
}

TEST_F(SeriesRunRecordedTest, AResultNeverLandsOnAGridSource)
{
    const QString gridFile = Path("out/clip_1.mp4");
    // The temporary QFile leaves an empty file behind; its size of 0 is checked at the end to show
    // that nothing was written over it.
    ASSERT_TRUE(QFile(gridFile).open(QIODevice::WriteOnly));
    host.AddRow("clip_1", "mp4", Path("out"), "1280", "720", "10", "900");
    ScriptedDraws draws({0.1, 0.5});
    Run(host, Options(false, "1"), "/in/clip.mp4", 10);
    // Copy 1 would be clip_1.mp4, but a grid row has that file as its source, so the name gets
    // "(1)".
    EXPECT_EQ(RecordedCalls(Record()).last().last(), FirstWorkPath(Path("out/clip_1(1).mp4")));
    EXPECT_EQ(QFileInfo(gridFile).size(), 0);
}

// The real media tool, on a clip that the test makes.
class SeriesRunRealTest : public SeriesRunTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(Path("in"));
        QDir().mkpath(Path("out"));
        // Cuts at drawn times carry the frame that straddles them; at 50 frames a second that
        // stays well inside the tolerance of the length checks.
        ClipSpec spec;
        spec.seconds = 3;
        spec.frameRate = "50";
        ASSERT_TRUE(MakeClip(source, spec));
        host.AddRow("it's a clip", "mp4", Path("in"), "160", "120", "3", "100");
        sourceDigest = test::FileHash(source);
    }

    // Runs after each test of this fixture: whatever the run did, the source must keep its bytes.
    void TearDown() override { EXPECT_EQ(test::FileHash(source), sourceDigest); }

    const QString source = Path("in/it's a clip.mp4");
    QByteArray sourceDigest;
    RecordingRunHost host{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
};

TEST_F(SeriesRunRealTest, EveryCopyIsLongerThanTheSourceByTheClip)
{
    for (const bool cut : {false, true}) {
        // Emptied between the passes, so the files probed below were made by this pass.
        QDir(Path("out")).removeRecursively();
        QDir().mkpath(Path("out"));
        // No draws are scripted here, so the lengths must hold wherever the clip is taken from and
        // put.
        EXPECT_EQ(Run(host, Options(cut), source, 3), 3);
        for (int copy = 1; copy <= 3; ++copy) {
            const ProbedMedia made = ProbeMedia(Path("out/clip_" + WholeText(copy) + ".mp4"));
            EXPECT_NEAR(made.duration, ProbeMedia(source).duration + 0.5, 0.1)
                << "cut " << cut << " copy " << copy;
            EXPECT_EQ(made.width, 160);
            EXPECT_EQ(made.height, 120);
        }
    }
}

TEST_F(SeriesRunRealTest, BadSourcesAndAnUnwritableFolderMakeNothing)
{
    const struct {
        QString source;
        double duration;
    } badSources[] = {{Path("in/vanished.mp4"), 3}, {source, 0}};
    for (const auto& bad : badSources) {
        scripted.dialogs.messages.clear();
        EXPECT_EQ(Run(host, Options(false), bad.source, bad.duration), 0);
        ASSERT_EQ(scripted.dialogs.messages.size(), 1);
        EXPECT_EQ(scripted.dialogs.messages[0].text, kSeriesBadSourceText);
    }

    // A plain file stands where the output folder should be, so no folder or file can be made
    // under that path.
    const QString blocker = Path("blocked");
    ASSERT_TRUE(QFile(blocker).open(QIODevice::WriteOnly));
    RunSettings options = Options(false, "1");
    options.scope.outputFolder = blocker + "/";
    EXPECT_EQ(Run(host, options, source, 3), 0);
    // The list was not cleared after the loop, so this one message is the last bad source's and
    // the unwritable folder adds none.
    EXPECT_EQ(scripted.dialogs.messages.size(), 1);
    EXPECT_TRUE(QDir(Path("out")).isEmpty());
}

} // namespace
} // namespace vantrel
