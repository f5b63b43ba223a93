#include "runs/direct/merge_run.h"

#include "platform/numbers.h"
#include "runs/direct/concat_list.h"
#include "runs/direct/media_tool.h"
#include "runs/direct/merge_commands.h"
#include "runs/failure_cause.h"
#include "runs/output_names.h"
#include "runs/result_verdict.h"
#include "runs/scratch_folder.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vantrel {

namespace {

class MergeRun {
public:
    MergeRun(RunHost& host, const EditOptions& options, bool fast)
        : host_(host), options_(options), fast_(fast), outputNames_(RunInputFiles(host, options))
    {
        jobs_.SetLogFolder(ScratchLogFolder(host.ScratchDriveRoot()));
    }

    void Run()
    {
        ChooseGroups();
        RecreateScratchFolder(host_.ScratchDriveRoot());
        for (int item = first_; item <= last_; ++item) {
            MergeGroup(item);
            host_.PumpMessages();
            if (host_.StopRequested())
                break;
            host_.SetProgress(static_cast<float>(groupCounter_) * 100 / (last_ - first_ + 1));
        }
        // The last group's verdict stays; a failure of an earlier one is repeated, as later
        // groups' texts have replaced it.
        if (failures_.Noted())
            host_.SetStatusText(failures_.ClosingText(kMergeFinishedText));
        host_.SetProgress(0);
    }

private:
    void ChooseGroups()
    {
        if (IsTicked(options_.ChBat)) {
            first_ = 0;
            last_ = static_cast<int>(options_.List1.size()) - 1;
        } else {
            first_ = last_ = std::max(host_.MergeListIndex(), 0);
        }
    }

    void MergeGroup(int item)
    {
        host_.SelectMergeListItem(item);
        const QStringList sources = MergeGroupSources(options_.List1.value(item));
        // Clips that differ in codec, size, frame rate or sound cannot be joined by stream copy:
        // the group is re-encoded as the re-encoding merge does.
        const bool copyJoin = fast_ && JoinsByCopy(sources);
        const ToolJobMark groupJobs = jobs_.Mark();
        PrepareParts(sources, copyJoin);
        const QString output = outputNames_.Claim(MergeOutputPath(options_.LOutDir, groupCounter_));
        ++groupCounter_;
        Join(output, copyJoin);
        Judge(item, sources, output, jobs_.AllSucceededSince(groupJobs), jobs_.FailureCauseSince(groupJobs));
    }

    // The joined file must be a video about as long as its sources together; a failed one is
    // removed and its cause goes to the status bar.
    void Judge(int item, const QStringList& sources, const QString& output, bool jobsSucceeded,
               const QString& toolCause)
    {
        ResultExpectation expected;
        expected.seconds = TotalDuration(sources);
        expected.smallestMegabytes = 0; // short clips join to a small file: the run has no size rule
        const ResultVerdict verdict = JudgeResult(output, expected, jobsSucceeded);
        if (verdict.Accepted()) {
            host_.SetStatusText(MergeJoinedStatus(QFileInfo(output).size(), groupCounter_, last_ + 1));
            return;
        }
        QString cause = FailureCause(sources, output, {host_.ScratchDriveRoot()}, toolCause);
        if (cause.isEmpty())
            cause = ResultFaultText(verdict);
        QFile::remove(output);
        failures_.Note(host_, MergeGroupLabel(item), cause);
    }

    // 0 when a source's length cannot be read: the length is then not judged.
    static double TotalDuration(const QStringList& sources)
    {
        double total = 0;
        for (const QString& source : sources) {
            const auto seconds = GetMediaDuration(source);
            if (!seconds)
                return 0;
            total += *seconds;
        }
        return total;
    }

    static bool JoinsByCopy(const QStringList& sources)
    {
        QStringList layouts;
        for (const QString& source : sources)
            layouts << StreamLayout(source);
        return LayoutsJoinByCopy(layouts);
    }

    void PrepareParts(const QStringList& sources, bool copyJoin)
    {
        const auto parts = static_cast<int>(sources.size());
        parts_.clear();
        for (int j = 0; j < parts; ++j) {
            const QString part = ScratchPath(host_.ScratchDriveRoot(), WholeText(j) + QStringLiteral(".mp4"));
            // A part left by an earlier group must never be joined in place of a failed one.
            QFile::remove(part);
            parts_ << part;
            jobs_.StartToolJob(kMediaTool,
                               MergePartArguments(options_, copyJoin, sources[j], part,
                                                  !copyJoin || SoundCopiesIntoMp4(sources[j])),
                         host_.ProgramDir());
            host_.SetStatusText(MergePartStatus(j + 1, parts, groupCounter_ + 1, last_ + 1));
            host_.PumpMessages();
        }
        WriteConcatList(ListPath(), parts_, ConcatListEnd::ExtraEmptyLine);
        jobs_.WaitForToolJobs(kMediaTool, [this] {
            host_.PumpMessages();
            double total = 0;
            for (const QString& part : parts_)
                total += RoundToDecimals(SizeInMegabytes(QFileInfo(part).size()), 3);
            host_.SetStatusText(MergePartSizeStatus(total, groupCounter_ + 1, last_ + 1));
            return true;
        });
    }

    void Join(const QString& output, bool copyJoin)
    {
        jobs_.StartToolJob(kMediaTool, MergeJoinArguments(options_, copyJoin, ListPath(), output),
                           host_.ProgramDir());
        jobs_.WaitForToolJobs(kMediaTool, [&] {
            host_.PumpMessages();
            host_.SetStatusText(MergeJoinStatus(QFileInfo(output).size(), groupCounter_, last_ + 1));
            return true;
        });
    }

    QString ListPath() const { return ScratchPath(host_.ScratchDriveRoot(), QStringLiteral("List.txt")); }

    RunHost& host_;
    const EditOptions& options_;
    const bool fast_;
    ToolJobGroup jobs_; // a stop takes effect between groups only: a group's join still runs
    int first_ = 0;
    int last_ = -1;
    int groupCounter_ = 0;
    QStringList parts_;
    RunOutputNames outputNames_;
    FailureNotes failures_;
};

} // namespace

void RunMerge(RunHost& host, const EditOptions& options, bool fast)
{
    MergeRun(host, options, fast).Run();
}

} // namespace vantrel
