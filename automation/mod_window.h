#pragma once
// The automation library's module functions: the control list of a window, the trace file writer
// and the regular-expression helpers that the window class uses for title and control lookups.

#include <QString>

#include <cstdint>

namespace vantrel {

// One line per window, each ending in CR LF: the window itself first ("handle TAB 0 TAB class
// TAB text"), then every descendant window depth first ("handle TAB id TAB class TAB text").
// With `debug` the list is also written to "controls.txt" in the current folder (overwritten).
// Without a display, or for an id that names no window: the first line only, with empty fields.
QString ControlsInfo(std::int32_t hWnd, bool debug);

// Writes strContent and CR LF to the file, from its start when isCover is true (creating or
// emptying it), else appended at its end. False on any file error.
bool writeToFile(const QString& strFileName, const QString& strContent, bool isCover = true);

// Whether `pattern` (ECMAScript, letter case ignored, "^" and "$" at every line) matches
// anywhere in `text`. A pattern that is not a valid regular expression throws AutomationError.
bool RegExpTest(const QString& text, const QString& pattern);

// `text` with every match of `pattern` (same settings) replaced; "$1" in `replacement` stands
// for the first group. A pattern that is not a valid regular expression throws AutomationError.
QString RegExpReplace(const QString& text, const QString& pattern, const QString& replacement);

} // namespace vantrel
