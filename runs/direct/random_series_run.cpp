#include "runs/direct/random_series_run.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/media_tool.h"
#include "runs/direct/plain_row_texts.h"
#include "runs/direct/random_series_commands.h"
#include "runs/failure_cause.h"
#include "platform/random_draws.h"
#include "runs/output_names.h"
#include "runs/result_file.h"
#include "runs/result_verdict.h"
#include "runs/grid_cells.h"
#include "runs/scratch_folder.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"
#include "services/waits.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace vantrel {

namespace {

class RandomSeriesRun {
public:
    RandomSeriesRun(RunHost& host, const RunSettings& options, const QString& sourcePath,
                    double duration)
        : host_(host), options_(options), source_(sourcePath), duration_(duration),
          row_(host.CurrentRow()), jobs_([&host] { return host.StopRequested(); }),
          outputNames_(RunInputFiles(host, options) << sourcePath)
    {
        jobs_.SetLogFolder(ScratchLogFolder(host.ScratchDriveRoot()));
    }

    SeriesOutcome Run(const QString& outputFolder, const QString& baseName, int count)
    {
        if (Prepare())
            for (int copy = 1; copy <= count; ++copy) {
                output_ = ResultFile(outputNames_.Claim(SeriesOutputPath(outputFolder, baseName, copy)));
                if (!MakeCopy(copy))
                    break;
            }
        output_.Discard(); // a copy that a stop cut short
        return {copiesMade_, failureCause_, refused_, stopped_};
    }

private:
    // Returns false when the run ends here.
    bool Prepare()
    {
        // A fresh scratch tree: an intra copy left by an earlier run must never stand in for
        // this source's.
        RecreateScratchFolder(host_.ScratchDriveRoot());
        const StreamFacts facts = GetStreamFacts(source_);
        sourceSound_ = facts.soundSeconds;
        // The preparation and the cuts keep the source's timing.
        sourceFrameRate_ = ConstantFrameRate(facts);
        host_.SetStatusText(SeriesPreparationStatus());
        const ToolJobHandle preparation =
            jobs_.StartToolJob(kMediaTool, SeriesPreparationArguments(source_, Work("Src.mp4")), host_.ProgramDir());
        WaitSeconds(2);
        const bool finished = WaitOrStop([this] {
            const QFileInfo copy(Work("Src.mp4"));
            const QString text = copy.exists() ? SeriesPreparationSizeStatus(copy.size())
                                               : SeriesPreparationStatus();
            host_.SetStatusText(text);
            host_.SetRowStatus(row_, text);
        });
        if (!finished)
            return false;
        // A preparation that failed leaves no copy to cut from, whatever it wrote.
        if (duration_ == 0 || QFileInfo(Work("Src.mp4")).size() == 0 || !preparation.Succeeded()) {
            Refuse(kSeriesBadSourceText);
            return false;
        }
        return true;
    }

    // Returns false when the run ends here.
    bool MakeCopy(int copy)
    {
        for (int draw = 0;; ++draw) {
            if (host_.StopRequested()) {
                stopped_ = true;
                return false;
            }
            if (draw == kSeriesDrawsPerCopy) {
                Refuse(kSeriesShortSourceText);
                return false;
            }
            switch (TryCopy(copy)) {
            case Attempt::Made:
                return true;
            case Attempt::Stopped:
                return false;
            case Attempt::DrawAgain:
                break;
            }
        }
    }

    enum class Attempt { Made, DrawAgain, Stopped };

    Attempt TryCopy(int copy)
    {
        const double length = SeriesClipLength(options_, options_.series.fixedClipSeconds ? 0 : RandomDraw());
        const double start = SeriesTimePoint(duration_, RandomDraw());
        if (!SeriesPointFits(duration_, length, start))
            return Attempt::DrawAgain;
        copyJobs_ = jobs_.JobsFromNow();
        crop_.reset();
        if (options_.series.crop)
            crop_ = SeriesCropFor(CellWithNumber(host_, row_, kColumnWidth), CellWithNumber(host_, row_, kColumnHeight),
                                  RandomDraw());
        Cut(start, length, Work("Insert.mp4"));
        if (!WaitOrStop())
            return Attempt::Stopped;

        const double point = SeriesTimePoint(duration_, RandomDraw());
        if (!SeriesPointFits(duration_, length, point))
            return Attempt::DrawAgain;
        if (!CutAround(point))
            return Attempt::Stopped;
        kept_ = point > 0 ? QList<KeptStretch>{{0, point}, {start, length}, {point, duration_ - point}}
                          : QList<KeptStretch>{{start, length}, {0, duration_}};
        return Join(copy, duration_ + length) ? Attempt::Made : Attempt::Stopped;
    }

    // Cuts the parts before and after the insertion point side by side, and lists the copy.
    bool CutAround(double point)
    {
        QFile::remove(Work("Begin.mp4"));
        QFile::remove(Work("End.mp4"));
        if (point == 0 && !crop_) {
            listed_ = {Work("Insert.mp4"), Work("Src.mp4")};
            return true;
        }
        // With the crop, a copy that starts with the clip takes the cropped remainder too, so
        // that the whole copy has one picture.
        if (point > 0)
            Cut(0, point, Work("Begin.mp4"));
        Cut(point, std::nullopt, Work("End.mp4"));
        listed_ = point > 0 ? QStringList{Work("Begin.mp4"), Work("Insert.mp4"), Work("End.mp4")}
                            : QStringList{Work("Insert.mp4"), Work("End.mp4")};
        return WaitOrStop();
    }

    // Joins the listed parts into the copy; `seconds` is the length the copy should have.
    bool Join(int copy, double seconds)
    {
        WriteConcatList(Work("List.txt"), listed_);
        jobs_.StartToolJob(kMediaTool, SeriesJoinArguments(Work("List.txt"), output_.WorkPath()), host_.ProgramDir());
        const QString text = SeriesCopyStatus(copy, options_.series.copiesTyped);
        host_.SetStatusText(text);
        host_.SetRowStatus(row_, text);
        if (!WaitOrStop())
            return false;
        // A copy is made only when its cuts and its join all succeeded and what the join wrote is
        // a video of the row's size and the source's frame rate, of the source's length with the
        // clip inserted, with the source's sound in the stretches it keeps; only then does it get
        // its final name.
        ResultExpectation expected;
        expected.seconds = seconds;
        expected.width = static_cast<int>(CellNumber(host_, row_, kColumnWidth));
        expected.height = static_cast<int>(CellNumber(host_, row_, kColumnHeight));
        expected.soundSeconds = ExpectedSoundSeconds(sourceSound_, kept_);
        expected.framesPerSecond = sourceFrameRate_;
        const ResultVerdict verdict = JudgeResult(output_.WorkPath(), expected, copyJobs_.AllSucceeded());
        QString cause = ResultFaultText(verdict);
        if (verdict.Accepted())
            cause = output_.Publish();
        if (cause.isEmpty())
            ++copiesMade_;
        else
            failureCause_ = cause;
        output_.Discard();
        return true;
    }

    // Starts one cut; a part left by an earlier copy is removed first, so that a failed cut
    // leaves no stale part for the join.
    void Cut(double start, std::optional<double> length, const QString& target)
    {
        QFile::remove(target);
        jobs_.StartToolJob(kMediaTool, SeriesCutArguments(Work("Src.mp4"), start, length, crop_, target),
                     host_.ProgramDir());
    }

    // Waits for the tool; a stop request ends the wait, the running jobs and the run at once
    // (also one that came as the last job ended). Returns false then.
    bool WaitOrStop(const std::function<void()>& progress = {})
    {
        jobs_.WaitForToolJobs(kMediaTool, StopPolicy::EndJobsAndLeave, [&] {
            host_.PumpMessages();
            if (progress)
                progress();
        });
        if (!host_.StopRequested())
            return true;
        stopped_ = true;
        return false;
    }

    void Refuse(const QString& text)
    {
        refused_ = true;
        host_.SetRowStatus(row_, text);
        host_.MessageBoxes().Message(text, MessageIcon::Critical, MessageButtons::Ok);
    }

    QString Work(const char* name) const
    {
        return ScratchPath(host_.ScratchDriveRoot(), QString::fromLatin1(name));
    }

    RunHost& host_;
    const RunSettings& options_;
    const QString source_;
    const double duration_;
    const int row_;
    ToolJobGroup jobs_;
    RunOutputNames outputNames_;
    std::optional<SeriesCrop> crop_;
    QStringList listed_;
    ResultFile output_; // the copy being made, under its work name until its verdict
    std::optional<double> sourceSound_;
    double sourceFrameRate_ = 0;
    QList<KeptStretch> kept_; // the stretches of the source the copy joins, in order
    QString failureCause_;
    int copiesMade_ = 0;
    bool refused_ = false;
    bool stopped_ = false;
    ToolJobRange copyJobs_; // the jobs of the copy being made
};

} // namespace

SeriesOutcome RunRandomSeries(RunHost& host, const RunSettings& options, const QString& sourcePath,
                              const QString& baseName, double durationSeconds)
{
    return RandomSeriesRun(host, options, sourcePath, durationSeconds)
        .Run(options.scope.outputFolder, baseName, options.series.copies);
}

SeriesClosing RunRandomSeriesOfFirstRow(RunHost& host, const RunSettings& settings)
{
    constexpr int kFirstRow = 1;
    host.SelectRow(kFirstRow);
    const QString sourcePath = RowSourcePath(host, kFirstRow);
    const QString baseName = host.Cell(kFirstRow, kColumnName);
    const QString& outputFolder = settings.scope.outputFolder;
    const std::int32_t count = settings.series.copies;
    const SeriesOutcome outcome =
        RunRandomSeries(host, settings, sourcePath, baseName, CellNumber(host, kFirstRow, kColumnDuration));
    const QString made = WholeText(outcome.copiesMade) + QLatin1Char('/') + settings.series.copiesTyped;
    if (outcome.refused)
        return {kRunFinishedText, std::nullopt};
    if (outcome.stopped)
        return {kRunFinishedText, QStringLiteral("状态：已终止！") + made};
    FailureNotes failures;
    if (outcome.copiesMade < count) {
        const QString cause = FailureCause({sourcePath}, SeriesOutputPath(outputFolder, baseName, 1), {host.ScratchDriveRoot()});
        failures.Note(host, WholeText(count - outcome.copiesMade) + QStringLiteral("个副本"),
                      cause.isEmpty() ? outcome.failureCause : cause);
    }
    const bool succeeded = outcome.copiesMade > 0 || count <= 0;
    return {failures.ClosingText(QStringLiteral("状态：系列视频生成完毕！")),
            (succeeded ? QStringLiteral("状态：Ok！") : QStringLiteral("状态：失败！")) + made};
}

} // namespace vantrel
