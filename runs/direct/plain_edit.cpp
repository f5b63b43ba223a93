#include "runs/direct/plain_edit.h"

#include "platform/numbers.h"
#include "platform/steady_moment.h"
#include "runs/direct/plain_commands.h"
#include "runs/direct/plain_output_paths.h"
#include "runs/direct/plain_passes.h"
#include "runs/direct/plain_row_texts.h"
#include "runs/direct/subtitle_burn_in.h"
#include "runs/direct/subtitle_commands.h"
#include "runs/failure_cause.h"
#include "runs/media_tool.h"
#include "runs/plain_tool.h"
#include "runs/grid_cells.h"
#include "runs/result_file.h"
#include "runs/result_verdict.h"
#include "runs/scratch_folder.h"
#include "runs/speed_pass.h"
#include "services/media_probes.h"
#include "services/media_report.h"
#include "services/tool_jobs.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace vantrel {

namespace {

class PlainEditRun {
public:
    PlainEditRun(RunHost& host, const RunSettings& options)
        : host_(host), options_(options), outputNames_(RunInputFiles(host, options)),
          passes_(host, jobs_, options, outputNames_, compression_, PassHooks())
    {
        jobs_.SetLogFolder(ScratchLogFolder(host.ScratchDriveRoot()));
    }

    void Run()
    {
        if (!StartRun())
            return;
        for (int row = firstRow_; row <= lastRow_; ++row) {
            if (!RunRow(row))
                continue;
            if (EndRow())
                break;
        }
        EndRun();
    }

private:
    // False when the run cannot work (no media tool in the data folder): it ends at once.
    bool StartRun()
    {
        subtitleMode_ = (options_.scope.mode == RunMode::Subtitles);
        if (options_.scope.allRows) {
            firstRow_ = 1;
            lastRow_ = host_.GridRows() - 1;
        } else {
            firstRow_ = lastRow_ = host_.CurrentRow();
        }
        // Row 0 holds the titles: a grid without data rows has nothing to process.
        firstRow_ = std::max(firstRow_, 1);
        rowCount_ = lastRow_ - firstRow_ + 1;
        if (!PlaceMediaToolForRun(host_, firstRow_))
            return false;
        compression_ = CompressionFragment(options_);
        rotation_ = subtitleMode_ ? QStringList() : RotationFragment(options_);
        if (!subtitleMode_)
            passes_.StartRun();
        rowsBegun_ = 0;
        return true;
    }

    // Returns false when the row stopped early and skips the row end.
    bool RunRow(int row)
    {
        row_ = row;
        // A grid cell that holds no number leaves the value as it was, as a failed conversion does.
        width_ = CellNumberIfPlain(host_, row, kColumnWidth).value_or(width_);
        height_ = CellNumberIfPlain(host_, row, kColumnHeight).value_or(height_);
        rowStart_ = SteadyMoment::Now();
        rowJobs_ = jobs_.JobsFromNow();
        const bool scratchReady = !RecreateScratchFolder(host_.ScratchDriveRoot(), kBackgroundStillsFolder).isEmpty();
        sourcePath_ = RowSourcePath(host_, row);
        const QString passCause = subtitleMode_ ? QString() : passes_.PrepareRow(static_cast<int>(width_), static_cast<int>(height_));
        host_.SelectRow(row);
        host_.SetTopRow(TopRowShowingRowsAbove(row));
        duration_ = CellNumberIfPlain(host_, row, kColumnDuration).value_or(duration_);
        // A source that cannot be read has no duration to cut or subtitles to time: the row
        // fails for that reason, not for what its empty grid cells would make of it.
        if (const QString cause = UnreadableSourceCause(sourcePath_); !cause.isEmpty())
            return FailBeforeAnyJob(cause);
        // Without its scratch folder the row's work files (the background's stills, the passes'
        // files, the jobs' logs) have no place.
        if (!scratchReady)
            return FailBeforeAnyJob(ScratchFolderFailureCause(host_.ScratchDriveRoot(), kBackgroundStillsFolder));
        if (!passCause.isEmpty())
            return FailBeforeAnyJob(passCause);
        // The same parse of the source serves the main command's sound test.
        source_ = GetStreamFacts(sourcePath_);

        QStringList cut;
        lengthText_ = DoubleText(duration_);
        // The source's own length where it can be read: a grid cell may hold another row's.
        expectedSeconds_ = source_.videoSeconds.value_or(duration_);
        keptStart_ = 0;
        if (!subtitleMode_ && options_.timeCut.on) {
            // Without a length there is nothing to cut from: the row fails for that, not for its numbers.
            if (duration_ <= 0)
                return FailBeforeAnyJob(UnknownLengthCause(sourcePath_));
            TimeCut timeCut = ComputeTimeCut(options_, duration_);
            timeCut.seekAfterInput = IsTransportStream(sourcePath_);
            if (timeCut.lengthNotPositive) {
                host_.SetRowStatus(row, kBadCutText);
                return false;
            }
            if (options_.timeCut.precise)
                if (const auto facts = GetFrameRateAndBitRate(sourcePath_))
                    frameRate_ = facts->exactFrameRate;
            cut = CutFragment(timeCut);
            lengthText_ = timeCut.lengthText;
            expectedSeconds_ = LeadingNumber(timeCut.lengthText);
            keptStart_ = LeadingNumber(timeCut.startText);
        }
        if (subtitleMode_)
            return BurnInRow();
        outputPath_ = ClaimOutputPath();

        RunMainJob(cut);
        JudgeAndChangeSpeed();
        return true;
    }

    // The row fails before any of its jobs: the cell says so, the status bar says why. The row
    // end follows.
    bool FailBeforeAnyJob(const QString& cause)
    {
        host_.SetRowStatus(row_, FailedText(0, ElapsedSeconds()));
        failures_.Note(host_, RowLabel(row_), cause);
        return true;
    }

    // Returns false when the row ended before its parts were joined, which skips the row end.
    bool BurnInRow()
    {
        // The output is claimed only once there is something to burn in.
        const SubtitleRow row{row_, host_.Cell(row_, kColumnFolder), host_.Cell(row_, kColumnName),
                              width_, height_, duration_, host_.Cell(row_, kColumnBitRate), sourcePath_,
                              SourceFramesPerSecond(), IsTransportStream(sourcePath_), [this] { return outputPath_ = ClaimOutputPath(); }};
        const SubtitleBurnInResult burnIn = BurnInSubtitles(host_, jobs_, options_, row, rowsBegun_);
        if (burnIn.end != SubtitleBurnInEnd::Joined) {
            // The status bar names the row that made nothing, as for any failed row.
            failures_.Note(host_, RowLabel(row_),
                           burnIn.end == SubtitleBurnInEnd::NoSubtitleFile ? kNoSubtitleFileCause
                                                                           : kNoSubtitleEntryCause);
            return false;
        }
        expectedSeconds_ = burnIn.partSeconds;
        JudgeAndChangeSpeed();
        return true;
    }

    double SourceFramesPerSecond() const
    {
        const auto facts = GetFrameRateAndBitRate(sourcePath_);
        return facts ? FrameRateValue(facts->exactFrameRate) : 0;
    }

    // The row's jobs write its result under a work name; it gets its final name after the verdict.
    QString ClaimOutputPath()
    {
        result_ = ResultFile(PlainOutputPath(outputNames_, options_.scope.outputFolder, host_.Cell(row_, kColumnName)));
        return result_.WorkPath();
    }

    // What the row asked for: the source's length (or the cut's), its picture size (as probed,
    // else the grid's) turned by a rotation (a background keeps the size), its frame rate (the
    // background's where the picture is laid over it), and the sound inside what it keeps.
    ResultExpectation RowExpectation() const
    {
        ResultExpectation expected;
        expected.seconds = expectedSeconds_;
        const bool probed = source_.width > 0 && source_.height > 0;
        const int width = probed ? source_.width : static_cast<int>(width_);
        const int height = probed ? source_.height : static_cast<int>(height_);
        const bool turned = !rotation_.isEmpty() && rotation_.last().startsWith(QStringLiteral("transpose"));
        expected.width = turned ? height : width;
        expected.height = turned ? width : height;
        expected.soundSeconds = ExpectedSoundSeconds(source_.soundSeconds, {{keptStart_, expectedSeconds_}});
        const bool overBackground = !subtitleMode_ && options_.background.on;
        expected.framesPerSecond = overBackground ? kWorkingFrameRate : ConstantFrameRate(source_);
        return expected;
    }

    void RunMainJob(const QStringList& cut)
    {
        MainCommandInput input;
        input.cut = cut;
        input.compression = compression_;
        input.rotation = rotation_;
        input.watermark = passes_.Watermark();
        input.size = passes_.Size();
        input.sourceExtension = host_.Cell(row_, kColumnExtension);
        input.sourcePath = sourcePath_;
        input.soundCopies = SoundCopiesIntoMp4(sourcePath_);
        input.outputPath = outputPath_;
        input.width = CellNumber(host_, row_, kColumnWidth);
        input.height = CellNumber(host_, row_, kColumnHeight);
        input.bitRate = host_.Cell(row_, kColumnBitRate);
        input.frameRate = frameRate_;
        input.newSizePath = ScratchPath(host_.ScratchDriveRoot(), QStringLiteral("NewSize.mp4"));
        input.textPassInput = ScratchPath(host_.ScratchDriveRoot(), QStringLiteral("Tmp.mp4"));
        const MainCommand command = BuildMainCommand(options_, input);
        const PlainRow row{static_cast<int>(width_), static_cast<int>(height_), sourcePath_, outputPath_,
                           input.bitRate, lengthText_, cut};
        if (!command.arguments.isEmpty()) {
            ++rowsBegun_;
            // A result of an earlier row must never pass for this row's.
            RemoveOldResult(command.outputFile);
            jobs_.StartToolJob(kMediaTool, command.arguments, host_.AppDataDir());
            passes_.StartBesideMainJob(row);
            WaitWithFileProgress(command.outputFile, EditingTexts());
        }
        passes_.RunAfterMainJob(row, command.form, command.outputFile);
    }

    // The row's own work file is emptied in place; any other file a job writes is removed.
    void RemoveOldResult(const QString& file)
    {
        if (file == result_.WorkPath())
            result_.Clear();
        else
            QFile::remove(file);
    }

    PlainRunHooks PassHooks()
    {
        return {[this](const QString& file) { WaitWithFileProgress(file, EditingTexts()); },
                [this] { jobs_.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [this] { host_.PumpMessages(); }); },
                [this] { ++rowsBegun_; },
                [this](const QString& file) { RemoveOldResult(file); },
                [this] { result_.Discard(); }};
    }

    void WaitWithFileProgress(const QString& file, const ProgressTexts& texts)
    {
        jobs_.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [&] { ShowFileProgress(file, texts); });
    }

    void ShowFileProgress(const QString& file, const ProgressTexts& texts)
    {
        host_.PumpMessages();
        const std::int64_t bytes = QFileInfo(file).size();
        host_.SetRowStatus(row_, ProgressCellText(texts, bytes, ElapsedSeconds()));
        host_.SetStatusText(ProgressPanelText(texts, bytes, rowsBegun_, rowCount_));
    }

    void JudgeAndChangeSpeed()
    {
        // A job that failed or was ended leaves no result, whatever it wrote.
        const ResultVerdict verdict = JudgeResult(outputPath_, RowExpectation(), rowJobs_.AllSucceeded());
        if (!verdict.Accepted()) {
            FailRow(QFileInfo(outputPath_).size(), ResultFaultText(verdict));
            return;
        }
        // Subtitle mode changes nothing but the subtitles.
        const bool speed = options_.speed && !subtitleMode_;
        // A result at the old speed is not the one the row asked for.
        if (const QString cause = speed ? ChangeSpeed(verdict) : QString(); !cause.isEmpty()) {
            FailRow(QFileInfo(outputPath_).size(), cause, false);
            return;
        }
        const std::int64_t bytes = QFileInfo(outputPath_).size();
        if (const QString cause = result_.Publish(); !cause.isEmpty()) {
            FailRow(bytes, cause);
            return;
        }
        host_.SetRowStatus(row_, AcceptedText(bytes, ElapsedSeconds(), speed));
    }

    // `verdictCause`: what the verdict found, shown when the file system shows no cause (or
    // without looking for one).
    void FailRow(std::int64_t bytes, const QString& verdictCause, bool fileSystemFirst = true)
    {
        host_.SetRowStatus(row_, FailedText(bytes, ElapsedSeconds()));
        const QString cause = fileSystemFirst ? FailureCause({sourcePath_}, result_.FinalPath(),
                                                             {host_.ScratchDriveRoot(), host_.AppDataDir()},
                                                             rowJobs_.FailureCause())
                                              : QString();
        failures_.Note(host_, RowLabel(row_), cause.isEmpty() ? verdictCause : cause);
        result_.Discard();
        passes_.DiscardWorkFiles();
    }

    // Returns why the result could not take its new speed; "" once it has it.
    QString ChangeSpeed(const ResultVerdict& before)
    {
        return RunSpeedPass(jobs_, result_, before, SpeedFiltersFor(options_.derived.speedFilterArgs, outputPath_),
                            host_.AppDataDir(),
                            [this](const QString& workFile) { ShowFileProgress(workFile, SpeedChangeTexts()); });
    }

    // Returns true when the run is to end (a stop was requested).
    bool EndRow()
    {
        host_.PumpMessages();
        if (host_.StopRequested())
            return true;
        host_.SetProgress(static_cast<float>(rowsBegun_) * 100.0F / static_cast<float>(rowCount_));
        return false;
    }

    void EndRun()
    {
        host_.SetStatusText(failures_.ClosingText(kRunFinishedText));
        host_.SetProgress(0);
    }

    std::int64_t ElapsedSeconds() const { return rowStart_.SecondsUntilNow(); }

    RunHost& host_;
    const RunSettings& options_;
    // A stop takes effect at the row end only: the row's jobs all run.
    ToolJobGroup jobs_;
    RunOutputNames outputNames_;
    QStringList compression_; // set at run start; the passes read it from then on
    PlainPasses passes_;
    FailureNotes failures_;
    bool subtitleMode_ = false;
    QStringList rotation_;
    int firstRow_ = 0;
    int lastRow_ = -1;
    int rowCount_ = 0;
    int rowsBegun_ = 0;
    // Values of the current row; size, duration and frame rate keep the previous row's value
    // when the current row's cannot be read.
    int row_ = 0;
    SteadyMoment rowStart_ = SteadyMoment::Now();
    ToolJobRange rowJobs_; // the jobs of the current row
    QString sourcePath_;
    ResultFile result_;  // the row's result until it has its final name
    QString outputPath_; // where the row's jobs write it: the result's work name
    QString lengthText_;
    double expectedSeconds_ = 0; // the result's length: the source's, or the cut's
    double keptStart_ = 0;       // where the cut starts in the source
    double width_ = 0;
    double height_ = 0;
    double duration_ = 0;
    StreamFacts source_; // the source as probed: size, lengths (empty where it cannot be read)
    QString frameRate_;
};

} // namespace

void RunPlainEdit(RunHost& host, const RunSettings& options)
{
    PlainEditRun(host, options).Run();
}

} // namespace vantrel
