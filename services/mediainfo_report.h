#pragma once
// Getting the text report of a media file from libmediainfo.

#include <QString>

namespace vantrel {

enum class ReportDetail { Normal, Complete };

// The library's text report of the file in its default English wording; empty when the
// library cannot open or read the file. The file is parsed once for both details; asking again
// for the same unchanged file reuses that parse.
QString MediaInfoReport(const QString& path, ReportDetail detail);

} // namespace vantrel
