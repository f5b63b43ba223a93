#pragma once
// Texts that the runs place inside a media-tool filter graph: the watermark and subtitle texts,
// font files and file names. A filter graph is read at two levels (the graph splits filters at
// "," ";" "[" "]", then each filter splits its options at ":"), and drawtext expands its text once
// more ("\" and "%"). Each level gets its own escaping here, so whatever the user typed is drawn
// exactly as typed and can never end the text, the option, the filter or the argument.

#include <QString>

namespace vantrel {

// An option value inside a filter of a graph (fontfile=, a file name, a colour): the filter
// receives exactly `value`. Leading and trailing blanks are kept.
QString FilterGraphValue(const QString& value);

// drawtext's text= value: the filter draws exactly `text` ("%" and "\" are not expanded).
QString DrawtextText(const QString& text);

} // namespace vantrel
