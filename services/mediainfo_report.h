#pragma once
// Getting the text report of a media file from libmediainfo.

#include <QString>

namespace vantrel {

enum class ReportDetail { Normal, Complete };

// The library's text report of the file in its default English wording; empty when the
// library cannot open or read the file. The file is parsed once for both details; asking again
// for the same unchanged file reuses that parse.
QString MediaInfoReport(const QString& path, ReportDetail detail);

// The normal report after the library has read the whole file rather than its start and end.
// Slower (about a second per 250 MB), and only needed for what the quick reading leaves out: an
// H.264 MPEG-TS from a camcorder shows its frame rate only this way. Not kept.
QString MediaInfoWholeFileReport(const QString& path);

} // namespace vantrel
