#pragma once
// Getting the text report of a media file from libmediainfo.

#include <QString>

namespace vantrel {

enum class ReportDetail { Normal, Complete };

// The library's text report of the file in its default English wording; empty when the
// library cannot open or read the file. Each call uses a handle of its own.
QString MediaInfoReport(const QString& path, ReportDetail detail);

} // namespace vantrel
