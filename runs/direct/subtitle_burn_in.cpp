#include "runs/direct/subtitle_burn_in.h"

#include "platform/numbers.h"
#include "platform/pause_scale.h"
#include "runs/concat_list.h"
#include "runs/media_tool.h"
#include "runs/direct/subtitle_commands.h"
#include "runs/direct/subtitle_reader.h"
#include "runs/scratch_folder.h"
#include "runs/drawn_text.h"
#include "services/font_family.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>

#include <chrono>

namespace vantrel {

namespace {

// The fitting starts one pixel above this size.
constexpr int kFittingStartSize = 10;
// Entries start at most this far apart, so their parts do not all start at once (a fixed pause:
// scaled by the tests' pause factor).
constexpr int kEntrySpacingMs = 2000;
// The almost invisible mark that gap parts draw, so that they pass the same filter.
const QString kGapMark = QStringLiteral(". ");

class SubtitleBurnIn {
public:
    SubtitleBurnIn(RunHost& host, ToolJobGroup& jobs, const RunSettings& options, const SubtitleRow& row,
                   int& rowsBegun)
        : host_(host), jobs_(jobs), options_(options), row_(row), rowsBegun_(rowsBegun)
    {
    }

    SubtitleBurnInResult Run()
    {
        const QString subtitleFile =
            SubtitleFileForRow(options_, row_.row, row_.videoFolder, row_.videoName,
                               [](const QString& path) { return QFileInfo(path).isFile(); });
        if (subtitleFile.isEmpty()) {
            host_.SetRowStatus(row_.row, kNoSubtitleFileText);
            return {SubtitleBurnInEnd::NoSubtitleFile};
        }
        QStringList entries = UsableEntriesInTimeOrder(ReadEntries(subtitleFile), row_.duration);
        if (entries.isEmpty()) {
            host_.SetRowStatus(row_.row, kNoSubtitleEntryText);
            return {SubtitleBurnInEnd::NoEntries};
        }
        outputPath_ = row_.claimOutputPath();
        host_.SetCanvasSize(static_cast<int>(row_.width), static_cast<int>(row_.height));
        const int first = MergeFirstTwoEntries(entries);
        QString previousEnd = QStringLiteral("0");
        for (int i = first; i < entries.size(); ++i) {
            const SubtitleEntry entry = SplitSubtitleEntry(entries[i]);
            host_.SetStatusText(SubtitleEntryStatus(entry.text, i + 1, static_cast<int>(entries.size())));
            previousEnd = StartEntryParts(previousEnd, entry);
            host_.PumpMessages();
            WaitForPartsOrSpacing();
        }
        // The video after the last entry belongs to the result too.
        if (const auto tail = PlanTailPart(previousEnd, row_.duration))
            StartPart(*tail, GapMarkFilter());
        jobs_.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [this] {
            host_.PumpMessages();
            host_.SetStatusText(kSubtitlingText);
        });
        if (partPaths_.isEmpty()) {
            host_.SetRowStatus(row_.row, kNoSubtitleEntryText);
            return {SubtitleBurnInEnd::NoEntries};
        }
        Join();
        return {SubtitleBurnInEnd::Joined, partSeconds_};
    }

private:
    QStringList ReadEntries(const QString& subtitleFile)
    {
        QString tag = host_.SubtitleEncodingTag();
        const QStringList entries =
            ParseSubtitleFile(subtitleFile, static_cast<std::int32_t>(RoundToWhole(row_.duration)),
                              options_.subtitles.toSimplified, tag, [this] { host_.PumpMessages(); });
        host_.SetSubtitleEncodingTag(tag);
        return entries;
    }

    // Starts the gap part and the text part of one entry; returns the previous end for the next.
    QString StartEntryParts(const QString& previousEnd, const SubtitleEntry& entry)
    {
        const EntryParts parts = PlanEntryParts(previousEnd, entry);
        const QString text = DrawableSubtitleText(entry.text);
        if (parts.gap)
            StartPart(*parts.gap, GapMarkFilter());
        // Measured as the filter draws it: with its font file, in pixels, bottom centre.
        const QString fontFile = FontFile(text);
        const FittedDrawnText fitted = FitDrawnText(fontFile, text, static_cast<int>(row_.width),
                                                    static_cast<int>(row_.height), kFittingStartSize);
        fontSize_ = fitted.fontSize;
        QFont canvasFont = host_.CanvasFont();
        canvasFont.setPixelSize(fitted.fontSize);
        host_.SetCanvasFont(canvasFont);
        if (parts.text) {
            const double x = (row_.width - fitted.size.width) / 2;
            const double y = row_.height - fitted.size.height;
            StartPart(*parts.text, DrawnTextFilter(fontFile, text, x, y, fitted.fontSize,
                                                          options_.textWatermark.colourName));
        }
        return parts.end;
    }

    // The mark takes the size fitted for the previous entry, as the label still has it.
    QString GapMarkFilter() const
    {
        return DrawnTextFilter(FontFile(kGapMark), kGapMark, 0, 0, fontSize_, options_.textWatermark.colourName);
    }

    QString FontFile(const QString& text) const { return ResolveFontFile(options_.textWatermark.fontFile, options_.textWatermark.fontFamily, text); }

    // The next entry's parts start when this entry's have ended, and at the latest after the
    // spacing: a file of hundreds of entries spent two seconds on each, most of them idle.
    void WaitForPartsOrSpacing()
    {
        jobs_.WaitForToolJobsAtMost(kMediaTool, std::chrono::milliseconds(ScaledPauseMs(kEntrySpacingMs)));
    }

    void StartPart(const PartTiming& timing, const QString& filter)
    {
        const double rate = row_.framesPerSecond;
        const bool onFrameGrid = rate > 0;
        const PartFrames frames = onFrameGrid ? PartOnFrameGrid(timing, rate) : PartFrames{};
        // A stretch shorter than half a frame holds no frame of its own.
        if (onFrameGrid && frames.count == 0)
            return;
        const QString partPath = ScratchPath(host_.ScratchDriveRoot(), WholeText(partPaths_.size()) + QStringLiteral(".mp4"));
        // A part left by an earlier row must never be joined in place of one that failed.
        QFile::remove(partPath);
        if (partPaths_.isEmpty())
            ++rowsBegun_;
        partPaths_ << partPath;
        // The parts follow each other from the start; one without a length runs to the end.
        if (timing.length.isEmpty() && timing.end.isEmpty())
            partSeconds_ = row_.duration;
        else if (onFrameGrid)
            partSeconds_ = static_cast<double>(frames.first + frames.count.value_or(0)) / rate;
        else
            partSeconds_ += LeadingNumber(timing.length);
        jobs_.StartToolJob(kMediaTool,
                           SubtitlePartCommand(timing, {row_.sourcePath, rate, row_.transportStream}, filter, row_.bitRate, partPath),
                           host_.AppDataDir());
    }

    void Join()
    {
        const QString listPath = ScratchPath(host_.ScratchDriveRoot(), QStringLiteral("List.txt"));
        WriteConcatList(listPath, partPaths_, ConcatListEnd::ExtraEmptyLine);
        jobs_.StartToolJob(kMediaTool,
                           SubtitleJoinCommand(listPath, row_.sourcePath, SoundCopiesIntoMp4(row_.sourcePath), outputPath_),
                           host_.AppDataDir());
        jobs_.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough, [this] {
            host_.PumpMessages();
            host_.SetStatusText(kSubtitlingText);
            host_.SetRowStatus(row_.row, SubtitleJoinCellText(QFileInfo(outputPath_).size()));
        });
    }

    RunHost& host_;
    ToolJobGroup& jobs_;
    const RunSettings& options_;
    const SubtitleRow& row_;
    int& rowsBegun_;
    int fontSize_ = kFittingStartSize + 1; // the last entry's fitted size, for the next gap's mark
    QString outputPath_;
    QStringList partPaths_;
    double partSeconds_ = 0;
};

} // namespace

SubtitleBurnInResult BurnInSubtitles(RunHost& host, ToolJobGroup& jobs, const RunSettings& options,
                                     const SubtitleRow& row, int& rowsBegun)
{
    return SubtitleBurnIn(host, jobs, options, row, rowsBegun).Run();
}

} // namespace vantrel
