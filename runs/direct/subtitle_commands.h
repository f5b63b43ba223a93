#pragma once
// What the subtitle burn-in is made of, as pure functions: which subtitle file a row reads, the
// merge of the first two entries, the timing of the gap and text parts, the part and join
// commands of the media tool, and the status texts.

#include "runs/direct/subtitle_reader.h"
#include "runs/run_settings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace vantrel {

// The subtitle file of a grid row (row r pairs with the subtitle list's item r - 1). Paired by name
// ("同名自动匹配") it is the file named after the video: folder + name + ".srt", ".ass" or ".ssa",
// the first that exists, in the chosen subtitle folder when asked for, else in the video's folder.
// Otherwise it is the row's list item when that file exists; a row that the list does not
// pair falls back to the file named after the video. "" when there is none. Whether a path
// names a file is the caller's to say (`isFile`), so that the choice itself reads nothing.
using IsFileTest = std::function<bool(const QString& path)>;
QString SubtitleFileForRow(const RunSettings& options, int row, const QString& videoFolder,
                           const QString& videoName, const IsFileTest& isFile);

// The entries that the burn-in shows, in time order (entries with the same start keep their
// file order): a start before the video becomes 0, an end after it the video's end, and an entry
// then left without a length (its end at or before its start) is left out. Files edited by hand,
// or by tools that append cues at the end, are not in time order; taken in file order, every
// entry that started before an earlier one ended was passed over, and an end before its start
// made the result run backwards.
QStringList UsableEntriesInTimeOrder(const QStringList& entries, double duration);

// When the second entry starts while the first is shown, the first two become one entry (at
// index 1): the first's start, the later end, and both texts on two lines. Returns the index of
// the first entry to burn in: 1 after a merge, else 0. Fewer than two entries merge nothing.
int MergeFirstTwoEntries(QStringList& entries);

// A stretch of the source that becomes one part: the media tool's start and length texts, and
// its end as the next part's start names it (empty: start plus length, or to the end of the video
// when there is no length either).
struct PartTiming {
    QString start;
    QString length;
    QString end;
};

// The parts of one entry: the gap since the previous entry's end and the entry's own text part.
// A part is made only when it has a length; an entry that begins before the previous one ended
// is shown from that end on, so the result never runs backwards and never repeats the video.
struct EntryParts {
    std::optional<PartTiming> gap;
    std::optional<PartTiming> text;
    QString end; // the previous end for the next entry: the later of this end and the one before
};
EntryParts PlanEntryParts(const QString& previousEnd, const SubtitleEntry& entry);

// The text that a part draws: a merged entry's CR LF becomes one line break, and control
// characters that no font can draw are left out.
QString DrawableSubtitleText(const QString& entryText);

// The part after the last entry, from its end to the end of the video (no length: to the end),
// so that the result keeps the whole video; none when less than kShortestTailSeconds is left.
inline constexpr double kShortestTailSeconds = 0.05;
std::optional<PartTiming> PlanTailPart(const QString& previousEnd, double duration);

// A part on the source's frame grid: every time is taken to its nearest frame, so one part ends
// on the frame where the next begins, and the parts hold every frame of the source once. Cut at
// the times themselves, each part got a frame more or less than its share, and over many entries
// the picture drifted from the source's sound by a frame per entry.
struct PartFrames {
    std::int64_t first = 0;
    std::optional<std::int64_t> count; // none: to the end of the video
};
PartFrames PartOnFrameGrid(const PartTiming& timing, double framesPerSecond);

// Where the part's first frame is sought: half a frame before it, so that no rounding of the
// time can take the frame before or skip the frame itself.
QString FrameSeekText(std::int64_t frame, double framesPerSecond);

// One part: the stretch of the source through the filter, picture only, encoded the same way
// for every part so that the join can copy them. With the source's frame rate the part is cut on
// its frame grid (PartOnFrameGrid: "-ss" before the frame, "-frames:v" its frame count, its
// times made to start at 0 with "setpts=PTS-STARTPTS"); without one, by its times. A part
// without a length runs to the end. The limit follows the input: an input's "-t" counts from an
// MPEG-TS's first time stamp. In an MPEG-TS (seekAfterInput) the tool cannot seek: the part is
// decoded from the beginning, on the frame grid taken from its first frame's number
// ("trim=start_frame=N"), by its times sought after the input (TimeCut). Sought by time after
// the input, the first frame of a part lay half a frame past the start, where the encoder's
// constant rate doubled it (by the rounding of a stream's start time): each part began with a
// frame twice and lost its last one, and the last part held a frame more than the source.
struct PartSource {
    QString path;
    double framesPerSecond = 0; // 0: cut by the part's times
    bool seekAfterInput = false;
};
QStringList SubtitlePartCommand(const PartTiming& timing, const PartSource& source, const QString& filter,
                                const QString& bitRate, const QString& partPath);

// The join: the parts listed in the list file, by stream copy, with the source's whole sound
// track beside them (copied, or AAC when an MP4 cannot hold it). Cut part by part, the sound
// would start at each part's key frame before its start and run ahead of the picture.
QStringList SubtitleJoinCommand(const QString& listPath, const QString& sourcePath, bool soundCopies,
                                const QString& outputPath);

// Status texts.
// Why a row made nothing, as the status bar names it; the status cell says "状态：失败，" + why.
inline const QString kNoSubtitleFileCause = QStringLiteral("无对应的字幕文件");
inline const QString kNoSubtitleEntryCause = QStringLiteral("字幕文件中没有可用的字幕");
inline const QString kNoSubtitleFileText = QStringLiteral("状态：失败，") + kNoSubtitleFileCause;
inline const QString kNoSubtitleEntryText = QStringLiteral("状态：失败，") + kNoSubtitleEntryCause;
inline const QString kSubtitlingText = QStringLiteral("状态：字幕中...");
// "状态：字幕中..." + text + "；" + entry number + "/" + entry count.
QString SubtitleEntryStatus(const QString& text, int entryNumber, int entryCount);
// "视频字幕中..." + the output's size in megabytes.
QString SubtitleJoinCellText(std::int64_t outputBytes);

} // namespace vantrel
