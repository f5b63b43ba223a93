#pragma once
// Subtitle mode's part of a plain edit row: the entries of the row's subtitle file are burnt into
// the video, in time order, each within the video. The video is cut into consecutive parts, a gap
// part before each entry and a text part for the entry's time, each drawn with the same filter
// and encoder so that the parts join by stream copy. The parts of an entry start together, the
// next entry's at the latest two seconds later, and all of them run side by side until one wait;
// then the join writes the row's output. A last part keeps the video after the last entry.

#include "runs/run_settings.h"
#include "runs/run_host.h"

#include <QString>

#include <functional>

namespace vantrel {

class ToolJobGroup;

// The values of the row that the burn-in needs, as the plain edit run took them.
struct SubtitleRow {
    int row = 0;
    QString videoFolder; // grid column 2
    QString videoName;   // grid column 0
    double width = 0;    // pixels
    double height = 0;
    double duration = 0; // seconds
    QString bitRate;     // kbit/s
    QString sourcePath;
    double framesPerSecond = 0; // the source's exact rate; 0 when it tells none (parts cut by time)
    bool transportStream = false; // an MPEG-TS, in which the tool cannot seek
    // Gives the row's output path; called once, when there is something to burn in.
    std::function<QString()> claimOutputPath;
};

enum class SubtitleBurnInEnd {
    Joined,         // the join has run; the output is judged next
    NoSubtitleFile, // the row is over: "状态：失败，无对应的字幕文件"
    NoEntries,      // the row is over: the file holds nothing to burn in
};

struct SubtitleBurnInResult {
    SubtitleBurnInEnd end = SubtitleBurnInEnd::NoSubtitleFile;
    double partSeconds = 0; // the length of every part started, which the joined result should have
};

// Burns the row's subtitles into its output. rowsBegun counts up when the first part starts.
SubtitleBurnInResult BurnInSubtitles(RunHost& host, ToolJobGroup& jobs, const RunSettings& options,
                                     const SubtitleRow& row, int& rowsBegun);

} // namespace vantrel
