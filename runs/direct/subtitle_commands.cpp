/*
 * Turns a row's subtitle entries into part timings, and those into the argument lists with which
 * the tool draws and joins the parts. Entries are first clipped to the video and sorted, then
 * planned one after another: the end that one plan returns is the previous end given to the next,
 * which keeps the parts consecutive. Nothing is remembered between calls, and no job is started
 * here. Times travel as text and become numbers only for comparing and calculating.
 */
#include "runs/direct/subtitle_commands.h"

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

QString SubtitleFileNamedAfter(const QString& folder, const QString& name, const IsFileTest& isFile)
{
    // A folder that is not absolute (none is chosen) holds none.
    if (!QDir::isAbsolutePath(folder))
        return QString();
    // When several of these files exist, the order here decides: .srt wins over .ass, and .ass
    // over .ssa.
    for (const char* extension : {".srt", ".ass", ".ssa"}) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name + QLatin1String(extension));
        if (isFile(path))
            return path;
    }
    return QString();
}

} // namespace

QString SubtitleFileForRow(const RunSettings& options, int row, const QString& videoFolder,
                           const QString& videoName, const IsFileTest& isFile)
{
    // Rows count from 1 and the list from 0, so row 3 takes files[2]. A row beyond the list, or
    // one whose listed file is missing, falls through to the search by name.
    if (!options.subtitles.pairByName && row >= 1 && row <= options.subtitles.files.size()
        && isFile(options.subtitles.files[row - 1]))
        return options.subtitles.files[row - 1];
    const QString folder = options.subtitles.fromFolder ? options.subtitles.folder : videoFolder;
    return SubtitleFileNamedAfter(folder, videoName, isFile);
}

// Clips each entry to the video and drops what has no time left. With a duration of 10, an entry
// from -1 to 12 becomes 0 to 10, while one from 10 to 12 is dropped.
QStringList UsableEntriesInTimeOrder(const QStringList& entries, double duration)
{
    struct TimedEntry {
        double start;
        QString entry;
    };
    std::vector<TimedEntry> usable;
    for (const QString& text : entries) {
        SubtitleEntry entry = SplitSubtitleEntry(text);
        const double start = LeadingNumber(entry.start);
        const double end = LeadingNumber(entry.end);
        const double shownFrom = std::max(start, 0.0);
        const double shownTo = std::min(end, duration);
        if (shownTo <= shownFrom)
            continue;
        // Only a bound that was clipped is written anew; the others keep the text they had in the
        // entry.
        if (shownFrom != start)
            entry.start = DoubleText(shownFrom);
        if (shownTo != end)
            entry.end = DoubleText(shownTo);
        usable.push_back({shownFrom, JoinSubtitleEntry(entry)});
    }
    // Stable, so entries with the same start keep their order from the list.
    std::stable_sort(usable.begin(), usable.end(),
                     [](const TimedEntry& a, const TimedEntry& b) { return a.start < b.start; });
    QStringList ordered;
    for (const TimedEntry& timed : usable)
        ordered << timed.entry;
    return ordered;
}

// Joins the first two entries when they overlap or touch: 0 to 3 and 2 to 5 become 0 to 5 with
// both texts. The result replaces the second entry and the first stays in place, so the caller
// must start at the returned index or it would draw the first text twice.
int MergeFirstTwoEntries(QStringList& entries)
{
    if (entries.size() < 2)
        return 0;
    const SubtitleEntry first = SplitSubtitleEntry(entries[0]);
    const SubtitleEntry second = SplitSubtitleEntry(entries[1]);
    const double firstStart = LeadingNumber(first.start);
    const double secondStart = LeadingNumber(second.start);
    if (firstStart > secondStart || LeadingNumber(first.end) < secondStart)
        return 0;
    const QString laterEnd = LeadingNumber(first.end) > LeadingNumber(second.end) ? first.end : second.end;
    entries[1] = JoinSubtitleEntry({first.start, laterEnd, first.text + QStringLiteral("\r\n") + second.text});
    return 1;
}

// Continues from the previous end without going back. After 5, an entry from 7 to 9 gives a gap of
// 2 and a text part of 2; one from 3 to 8 gives no gap and a text part from 5 lasting 3.
EntryParts PlanEntryParts(const QString& previousEnd, const SubtitleEntry& entry)
{
    const double previous = LeadingNumber(previousEnd);
    const double start = LeadingNumber(entry.start);
    const double end = LeadingNumber(entry.end);
    EntryParts parts;
    if (start > previous)
        parts.gap = PartTiming{previousEnd, DoubleText(start - previous), entry.start};
    const double shownFrom = std::max(start, previous);
    if (end > shownFrom)
        parts.text = PartTiming{start >= previous ? entry.start : previousEnd, DoubleText(end - shownFrom), entry.end};
    // An entry that ends before the previous one, such as 3 to 4 after 5, leaves the end at 5, so
    // the next part repeats no video.
    parts.end = end > previous ? entry.end : previousEnd;
    return parts;
}

QString DrawableSubtitleText(const QString& entryText)
{
    QString text = entryText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Removes control characters except line feed and tab, including a carriage return that stood
    // alone.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\n' && c != u'\t'; });
    return text;
}

std::optional<PartTiming> PlanTailPart(const QString& previousEnd, double duration)
{
    if (duration - LeadingNumber(previousEnd) < kShortestTailSeconds)
        return std::nullopt;
    // With neither length nor end, the part runs to the end of the video.
    return PartTiming{previousEnd, QString(), QString()};
}

// Rounds both boundaries to frames instead of rounding the length, so neighbouring parts neither
// share nor lose a frame. At 25 frames per second, 1.01 to 2.03 takes frames 25 to 50, a count of
// 26, and the part starting at 2.03 begins with frame 51.
PartFrames PartOnFrameGrid(const PartTiming& timing, double framesPerSecond)
{
    const auto frameAt = [framesPerSecond](double seconds) {
        return static_cast<std::int64_t>(std::llround(seconds * framesPerSecond));
    };
    const double start = LeadingNumber(timing.start);
    PartFrames frames{frameAt(start), std::nullopt};
    if (!timing.end.isEmpty())
        frames.count = frameAt(LeadingNumber(timing.end)) - frames.first;
    else if (!timing.length.isEmpty())
        frames.count = frameAt(start + LeadingNumber(timing.length)) - frames.first;
    // A part that ends before it starts counts as empty; no count at all means an open end.
    if (frames.count)
        frames.count = std::max<std::int64_t>(*frames.count, 0);
    return frames;
}

QString FrameSeekText(std::int64_t frame, double framesPerSecond)
{
    // Aims half a frame early so that rounding cannot skip the wanted frame: frame 51 at 25 per
    // second lies at 2.04 and is sought at 2.02. Frame 0 would give a negative time and is held at
    // 0.
    return DoubleText(RoundToDecimals(std::max((static_cast<double>(frame) - 0.5) / framesPerSecond, 0.0), 6));
}

QStringList SubtitlePartCommand(const PartTiming& timing, const PartSource& source, const QString& filter,
                                const QString& bitRate, const QString& partPath)
{
    QStringList seek{QStringLiteral("-ss")};
    QStringList limit;
    QString partFilter = filter;
    if (source.framesPerSecond > 0) {
        const PartFrames frames = PartOnFrameGrid(timing, source.framesPerSecond);
        // The first frame taken lies half a frame after the seek, just where the encoder's constant
        // rate doubles a frame (or not, by a rounding of its time): the part's times start from it.
        partFilter = QStringLiteral("setpts=PTS-STARTPTS,") + partFilter;
        if (source.seekAfterInput) {
            // Decoded from the beginning anyway: the part starts at its frame's number, whatever
            // the stream's first time stamp and its sound's start.
            seek.clear();
            // The trim goes in front of setpts, so the times are reset on the frames that remain.
            partFilter = QStringLiteral("trim=start_frame=") + WholeText(frames.first) + QLatin1Char(',') + partFilter;
        } else {
            seek << FrameSeekText(frames.first, source.framesPerSecond);
        }
        if (frames.count)
            limit << QStringLiteral("-frames:v") << WholeText(*frames.count);
        // The join places each part after the length in the part's header, which the MP4 writer
        // rounds to a millisecond by default: 0.5 ms of drift per part, 0.1 s over 100 cues.
        limit << QStringLiteral("-movie_timescale") << QStringLiteral("90000");
    } else {
        seek << timing.start;
        if (!timing.length.isEmpty())
            limit << QStringLiteral("-t") << timing.length;
    }
    const QStringList input{QStringLiteral("-y"), QStringLiteral("-i"), source.path};
    // The position of the seek matters: before the input the tool jumps to the place, after it the
    // tool decodes from the beginning and discards.
    QStringList arguments = source.seekAfterInput ? input + seek + limit : seek + input + limit;
    arguments << QStringLiteral("-an") << kTextPassVideoCodec << QStringLiteral("-vf") << partFilter
              << QStringLiteral("-q:v") << QStringLiteral("0") << QStringLiteral("-b:v") << bitRate + QLatin1Char('k')
              << kPlayablePicture << partPath;
    return WithFrameRateFilter(arguments);
}

// Input 0 is the list of parts, which were written without sound, and input 1 is the source, which
// supplies it. The question mark in the sound mapping lets a source without sound pass.
QStringList SubtitleJoinCommand(const QString& listPath, const QString& sourcePath, bool soundCopies,
                                const QString& outputPath)
{
    return ConcatInputArguments(listPath)
           << QStringLiteral("-i") << sourcePath << QStringLiteral("-y") << QStringLiteral("-map")
           << QStringLiteral("0:v") << QStringLiteral("-map") << QStringLiteral("1:a?") << QStringLiteral("-c:v")
           << QStringLiteral("copy") << SoundFragment(soundCopies) << outputPath;
}

QString SubtitleEntryStatus(const QString& text, int entryNumber, int entryCount)
{
    return kSubtitlingText + text + QStringLiteral("；") + WholeText(entryNumber) + QLatin1Char('/')
           + WholeText(entryCount);
}

QString SubtitleJoinCellText(std::int64_t outputBytes)
{
    return QStringLiteral("视频字幕中...") + DoubleText(SizeInMegabytes(outputBytes));
}

} // namespace vantrel
