#pragma once
// The subtitle file reader: the entries of a SubRip (.srt) or ASS/SSA (.ass, .ssa) file as the
// subtitle burn-in uses them, one text per entry: start, TAB, end, TAB, the entry's text. Start
// and end are seconds in their shortest decimal form (1.5, 62.5, 3723.04).
//
// Lines may end in CR LF, LF or CR. ASS events take the start, end and text fields of every
// "Dialogue:" line after the "[Events]" heading, the text being the whole rest of the line after
// the fixed fields (commas included). SubRip cues take their timing line and the one text line
// after it. Texts are stored as they are drawn: without formatting tags, with "\n" for a line
// break, an ASS text cut where a line break opens an override block (a bilingual subtitle's
// second language). Every entry that starts within five seconds of the video's end is left out.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace vantrel {

// Lets the window handle its events; called once per line, so a long file keeps it live.
using SubtitlePump = std::function<void()>;

// The entries of the file, in file order and with their times as written (the burn-in puts
// them in time order and leaves out what it cannot show); a file that cannot be read or holds
// no entry gives none. duration: the video's length in whole seconds. toSimplified: traditional
// Chinese texts become simplified ones. encodingTag receives the tag of the file's byte-order mark ("uni",
// "ube", "utf", "aisn"); it keeps its value when the file cannot be opened.
QStringList ParseSubtitleFile(const QString& path, std::int32_t duration, bool toSimplified,
                              QString& encodingTag, const SubtitlePump& pump = {});

enum class SubtitleFormat { SubRip, Ass };

// ASS for a path ending in "ass" or "ssa" (any letter case), SubRip otherwise.
SubtitleFormat SubtitleFormatOf(const QString& path);

// The entries of a text already read, as ParseSubtitleFile finds them.
QStringList ParseSubtitleText(const QString& text, SubtitleFormat format, std::int32_t duration,
                              bool toSimplified, const SubtitlePump& pump = {});

// An ASS event's text as drawn: cut before a line break that opens an override block
// ("中文\N{\fs12}English" keeps "中文"), override blocks ("{\b1}") removed, "\N" a line break,
// the soft break "\n" and the hard blank "\h" blanks.
QString AssDialogueText(const QString& textField);

// A SubRip text line as drawn: the formatting tags <i>, <b>, <u>, <s>, <font ...> and their
// closing tags (any letter case) and ASS override blocks ("{\an8}") removed.
QString SubRipCueText(const QString& line);

// One entry taken apart, and put together again.
struct SubtitleEntry {
    QString start; // seconds as decimal text
    QString end;
    QString text;
};
SubtitleEntry SplitSubtitleEntry(const QString& entry);
QString JoinSubtitleEntry(const SubtitleEntry& entry);

} // namespace vantrel
