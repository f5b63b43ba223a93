// Mode switches through the scenario driver: each starts in edit mode, as the editor does, and
// reads the panels and boxes that the switches show, hide, tick and reset.

#include "support/scenario_lines.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::BarLines;

// Each scenario is a script of "set" and "get" lines with the "value" lines it must produce. A set
// produces no line of its own; each get has one value line, in the same order. The fields are
// control, value, enabled or disabled, visible or hidden. After "set|OptZimu|1", for example,
// "get|CmbPosSY" must give "value|CmbPosSY|4|disabled|visible". Frames and UpDown4 carry an
// asterisk for their value, so only their state matters, and EditOptionCount has a number but no
// state. Adding or moving a get therefore means changing the expected lines at the same place.
TEST(ModeSwitching, ResultingStatePerMode)
{
    // Order inside a script matters. ChRotate and ChCutTime are ticked before the subtitle switch
    // so that reading 0 shows a reset, and the option count of 1 shows that they no longer count.
    // A control may be read twice to catch a change: after random series and edit, ChBackup is
    // disabled although ChFrames is ticked, and only unticking and ticking ChFrames enables it.
    // For the crop unit, 7 is typed into TCutPercent before the switch to pixels; reading 1
    // afterwards shows that the typed value was dropped, while TCutNum is back at 5.
    const test::EditModeScenario scenarios[] = {
        {"edit mode after start",
         BarLines({"get|Frame2", "get|Frame4", "get|Frame6", "get|Frame7", "get|Frame8",
                   "get|TBit", "get|ChFrames", "get|ChSHOp", "get|ChSpeed", "get|ChResize",
                   "get|ChAddTxt", "get|ChHigh", "get|ChBackup", "get|ChClip"}),
         BarLines({"value|Frame2|*|enabled|visible", "value|Frame4|*|disabled|visible",
                   "value|Frame6|*|enabled|hidden", "value|Frame7|*|enabled|hidden",
                   "value|Frame8|*|enabled|hidden", "value|TBit|1580|disabled|visible",
                   "value|ChFrames|1|enabled|visible", "value|ChSHOp|0|enabled|visible",
                   "value|ChSpeed|0|enabled|visible", "value|ChResize|0|disabled|visible",
                   "value|ChAddTxt|0|enabled|visible", "value|ChHigh|0|enabled|visible",
                   "value|ChBackup|0|enabled|visible", "value|ChClip|1|enabled|visible"})},
        {"subtitles: text watermark at the bottom centre, locked, frame mode off",
         BarLines({"set|ChRotate|1", "set|ChCutTime|1", "set|OptZimu|1", "get|Frame7",
                   "get|Frame8", "get|ChAddTxt", "get|CmbPosSY", "get|ChFrames", "get|ChHigh",
                   "get|ChRotate", "get|ChCutTime", "get|ChSHOp", "get|ChSpeed", "get|ChBackup",
                   "get|ChClip", "get|EditOptionCount"}),
         BarLines({"value|Frame7|*|enabled|visible", "value|Frame8|*|enabled|hidden",
                   "value|ChAddTxt|1|disabled|visible", "value|CmbPosSY|4|disabled|visible",
                   "value|ChFrames|0|disabled|visible", "value|ChHigh|0|disabled|visible",
                   "value|ChRotate|0|disabled|visible", "value|ChCutTime|0|disabled|visible",
                   "value|ChSHOp|0|disabled|visible", "value|ChSpeed|0|disabled|visible",
                   "value|ChBackup|0|disabled|visible", "value|ChClip|0|disabled|visible",
                   "value|EditOptionCount|1"})},
        {"edit, subtitles, edit: the four boxes come back unticked and usable",
         BarLines({"set|ChAddBack|0", "set|OptZimu|1", "set|OptEdit|1", "get|ChAddTokens",
                   "get|ChRotate", "get|ChCutTime", "get|ChAddBack", "get|ChAddTxt", "get|ChFrames",
                   "get|Frame7", "get|EditOptionCount"}),
         BarLines({"value|ChAddTokens|0|enabled|visible", "value|ChRotate|0|enabled|visible",
                   "value|ChCutTime|0|enabled|visible", "value|ChAddBack|0|enabled|visible",
                   "value|ChAddTxt|0|enabled|visible", "value|ChFrames|1|enabled|visible",
                   "value|Frame7|*|enabled|hidden", "value|EditOptionCount|0"})},
        {"subtitles, then merge: the merge panel is usable, resizing counts as an option",
         BarLines({"set|OptZimu|1", "set|OptMerger|1", "get|Frame7", "get|Frame4", "get|Frame2",
                   "get|List2", "get|TBit", "get|ChResize", "get|CmbSize", "get|LMax",
                   "get|ChFrames", "get|ChHigh", "get|ChSHOp", "get|EditOptionCount",
                   "set|OptEdit|1", "get|ChResize", "get|EditOptionCount"}),
         BarLines({"value|Frame7|*|enabled|hidden", "value|Frame4|*|enabled|visible",
                   "value|Frame2|*|disabled|visible", "value|List2|-1|enabled|visible",
                   "value|TBit|1580|enabled|visible", "value|ChResize|1|disabled|visible",
                   "value|CmbSize|0|enabled|visible", "value|LMax|3|enabled|visible",
                   "value|ChFrames|0|disabled|visible", "value|ChHigh|0|disabled|visible",
                   "value|ChSHOp|0|disabled|visible", "value|EditOptionCount|2",
                   "value|ChResize|0|disabled|visible", "value|EditOptionCount|0"})},
        {"merge, then random series: the merge layout stays, the series panels show",
         BarLines({"set|OptMerger|1", "set|OptGen|1", "get|List2", "get|TBit", "get|Frame2",
                   "get|Frame6", "get|Frame8", "get|ChSerial", "get|ChHigh", "get|ChSHOp",
                   "get|ChResize", "get|ChBackup"}),
         BarLines({"value|List2|-1|enabled|visible", "value|TBit|1580|enabled|visible",
                   "value|Frame2|*|disabled|visible", "value|Frame6|*|enabled|visible",
                   "value|Frame8|*|enabled|visible", "value|ChSerial|0|enabled|visible",
                   "value|ChHigh|0|disabled|hidden", "value|ChSHOp|0|enabled|visible",
                   "value|ChResize|0|disabled|visible", "value|ChBackup|0|disabled|visible"})},
        {"the series box ticked in random series mode is reset by subtitles and by merge",
         BarLines({"set|OptGen|1", "set|ChSerial|1", "set|OptZimu|1", "get|ChSerial",
                   "set|OptGen|1", "set|ChSerial|1", "set|OptMerger|1", "get|ChSerial"}),
         BarLines({"value|ChSerial|0|enabled|visible", "value|ChSerial|0|enabled|visible"})},
        {"random series, then edit with frame mode ticked all along: the backup box stays off",
         BarLines({"set|OptGen|1", "set|OptEdit|1", "get|ChFrames", "get|ChBackup",
                   "set|ChFrames|0", "set|ChFrames|1", "get|ChBackup"}),
         BarLines({"value|ChFrames|1|enabled|visible", "value|ChBackup|0|disabled|visible",
                   "value|ChBackup|0|enabled|visible"})},
        {"show options shows the extra settings in edit mode and locks the series box",
         BarLines({"set|ChSHOp|1", "get|Frame8", "get|ChSerial", "set|ChSHOp|0", "get|Frame8"}),
         BarLines({"value|Frame8|*|enabled|visible", "value|ChSerial|0|disabled|visible",
                   "value|Frame8|*|enabled|hidden"})},
        {"crop unit: percent then pixels resets both fields whatever was typed",
         BarLines({"set|ChSHOp|1", "set|ChSizeCut|1", "set|OptCutPercent|1", "get|TCutNum",
                   "get|TCutPercent", "get|UpDown4", "set|TCutPercent|7", "set|OptCutPexil|1",
                   "get|TCutNum", "get|TCutPercent", "get|UpDown4"}),
         BarLines({"value|TCutNum|5|disabled|visible", "value|TCutPercent|1|enabled|visible",
                   "value|UpDown4|*|enabled|visible", "value|TCutNum|5|enabled|visible",
                   "value|TCutPercent|1|disabled|visible", "value|UpDown4|*|disabled|visible"})},
    };
    // Every scenario begins again from edit mode, so no row builds on the one before, and rows can
    // be added or reordered freely. A script has to make all the switches it depends on itself:
    // the merge row goes through subtitles first because it checks what is left after that path,
    // and the random series row enters merge first to show that List2 and TBit stay usable. The
    // first row makes no switch at all and records the starting state, such as ChFrames and ChClip
    // ticked and TBit disabled at 1580, against which the other rows can be read.
    for (const test::EditModeScenario& s : scenarios)
        test::CheckEditModeScenario(s);
}

} // namespace
} // namespace vantrel
