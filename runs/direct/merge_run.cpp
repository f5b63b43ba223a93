#include "runs/direct/merge_run.h"

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/direct/merge_commands.h"
#include "runs/failure_cause.h"
#include "runs/media_tool.h"
#include "runs/output_names.h"
#include "runs/result_file.h"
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
    MergeRun(RunHost& host, const RunSettings& options)
        : host_(host), options_(options), outputNames_(RunInputFiles(host, options))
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
        if (options_.scope.allRows) {
            first_ = 0;
            last_ = static_cast<int>(options_.merge.groups.size()) - 1;
        } else {
            first_ = last_ = std::max(host_.MergeListIndex(), 0);
        }
    }

    void MergeGroup(int item)
    {
        host_.SelectMergeListItem(item);
        const QStringList sources = MergeGroupSources(options_.merge.groups.value(item));
        // Clips that differ in codec, size, frame rate or sound, or that hide frames, cannot be
        // joined by stream copy: the group is re-encoded as the re-encoding merge does.
        const bool copyJoin = options_.merge.fast && JoinsByCopy(sources);
        const QList<ResultExpectation> partsExpected = PartExpectations(sources, copyJoin);
        const ToolJobRange groupJobs = jobs_.JobsFromNow();
        PrepareParts(sources, copyJoin);
        // The joined file is written under a work name and named after its verdict.
        ResultFile output(outputNames_.Claim(MergeOutputPath(options_.scope.outputFolder, groupCounter_)));
        ++groupCounter_;
        // A part that is not its clip (another size, too short, its sound lost) is never joined.
        QString cause = PartsFault(partsExpected);
        if (cause.isEmpty()) {
            Join(output.WorkPath(), copyJoin);
            cause = JoinFault(partsExpected, output.WorkPath(), groupJobs.AllSucceeded());
        }
        if (!cause.isEmpty()) {
            // The file system's cause, where it shows one, tells the user more.
            if (const QString shown = FailureCause(sources, output.FinalPath(), {host_.ScratchDriveRoot()},
                                                     groupJobs.FailureCause());
                !shown.isEmpty())
                cause = shown;
        } else {
            const std::int64_t bytes = QFileInfo(output.WorkPath()).size();
            cause = output.Publish();
            if (cause.isEmpty()) {
                host_.SetStatusText(MergeJoinedStatus(bytes, groupCounter_, last_ + 1));
                return;
            }
        }
        output.Discard();
        failures_.Note(host_, MergeGroupLabel(item), cause);
    }

    // What each part must be: as long as its clip, with its sound, at the settings' size and the
    // merge's frame rate when re-encoded or at the clip's own size and rate when copied. A clip
    // whose facts cannot be read is judged on what is known.
    QList<ResultExpectation> PartExpectations(const QStringList& sources, bool copyJoin) const
    {
        QList<ResultExpectation> expected;
        for (const QString& source : sources) {
            const StreamFacts facts = GetStreamFacts(source);
            ResultExpectation part;
            part.seconds = facts.videoSeconds.value_or(0);
            part.width = copyJoin ? facts.width : static_cast<int>(options_.size.width.value);
            part.height = copyJoin ? facts.height : static_cast<int>(options_.size.height.value);
            part.soundSeconds = ExpectedSoundSeconds(facts.soundSeconds, {{0, part.seconds}});
            part.framesPerSecond = copyJoin ? ConstantFrameRate(facts) : kWorkingFrameRate;
            expected << part;
        }
        return expected;
    }

    // The cause why a part is refused; empty when every part is its clip. A part of a clip that
    // cannot be read is left to the join's verdict, which its failed job fails.
    QString PartsFault(const QList<ResultExpectation>& expected) const
    {
        for (qsizetype j = 0; j < parts_.size(); ++j)
            if (const ResultVerdict verdict = JudgeResult(parts_[j], expected.value(j), true);
                expected.value(j).seconds > 0 && !verdict.Accepted())
                return QStringLiteral("第") + WholeText(j + 1) + QStringLiteral("段：") + ResultFaultText(verdict);
        return QString();
    }

    // The joined file must be a video about as long as its parts together, at their size and
    // rate, with the sound of every clip that has some. Returns why it is refused, empty when accepted.
    static QString JoinFault(const QList<ResultExpectation>& parts, const QString& joined, bool jobsSucceeded)
    {
        ResultExpectation expected = parts.value(0);
        expected.seconds = 0;
        expected.soundSeconds = 0;
        for (const ResultExpectation& part : parts) {
            // A clip of unknown length leaves the whole length unjudged.
            expected.seconds = part.seconds > 0 && expected.seconds >= 0 ? expected.seconds + part.seconds : -1;
            expected.soundSeconds += part.soundSeconds;
        }
        expected.seconds = std::max(expected.seconds, 0.0);
        return ResultFaultText(JudgeResult(joined, expected, jobsSucceeded));
    }

    // The join reads every frame of a copied part: frames that a clip's edit list hides (an MP4
    // cut by stream copy at a frame that is no key frame) would be shown.
    static bool JoinsByCopy(const QStringList& sources)
    {
        QStringList layouts;
        for (const QString& source : sources)
            layouts << StreamLayout(source);
        return LayoutsJoinByCopy(layouts) && std::none_of(sources.cbegin(), sources.cend(), HasFramesHiddenByEditList);
    }

    static MergeSourceFacts FactsOf(const QString& source)
    {
        return {SoundCopiesIntoMp4(source), HasAudioStream(source), GetVideoStreamDuration(source).value_or(0)};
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
            jobs_.StartToolJob(kMediaTool, MergePartArguments(options_, copyJoin, sources[j], part, FactsOf(sources[j])),
                               host_.ProgramDir());
            host_.SetStatusText(MergePartStatus(j + 1, parts, groupCounter_ + 1, last_ + 1));
            host_.PumpMessages();
        }
        WriteConcatList(ListPath(), parts_, ConcatListEnd::ExtraEmptyLine);
        jobs_.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [this] {
            host_.PumpMessages();
            double total = 0;
            for (const QString& part : parts_)
                total += RoundToDecimals(SizeInMegabytes(QFileInfo(part).size()), 3);
            host_.SetStatusText(MergePartSizeStatus(total, groupCounter_ + 1, last_ + 1));
        });
    }

    void Join(const QString& output, bool copyJoin)
    {
        jobs_.StartToolJob(kMediaTool, MergeJoinArguments(options_, copyJoin, ListPath(), output),
                           host_.ProgramDir());
        jobs_.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [&] {
            host_.PumpMessages();
            host_.SetStatusText(MergeJoinStatus(QFileInfo(output).size(), groupCounter_, last_ + 1));
        });
    }

    QString ListPath() const { return ScratchPath(host_.ScratchDriveRoot(), QStringLiteral("List.txt")); }

    RunHost& host_;
    const RunSettings& options_;
    ToolJobGroup jobs_; // a stop takes effect between groups only: a group's join still runs
    int first_ = 0;
    int last_ = -1;
    int groupCounter_ = 0;
    QStringList parts_;
    RunOutputNames outputNames_;
    FailureNotes failures_;
};

} // namespace

void RunMerge(RunHost& host, const RunSettings& options)
{
    MergeRun(host, options).Run();
}

} // namespace vantrel
