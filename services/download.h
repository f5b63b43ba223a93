#pragma once

#include <QString>

namespace vantrel {

// Downloads an http or https address into a file, always fresh from the server (no cache,
// "Cache-Control: no-cache"), following redirects. Gives up when no connection comes within
// 5 seconds or the transfer stalls for 30 seconds; an HTTP error status is a failure. The file
// is replaced only by a whole download: on failure nothing is left at that path from this
// download, and an older file there is kept. Blocks the calling thread.
bool DownloadFile(const QString& url, const QString& file);

} // namespace vantrel
