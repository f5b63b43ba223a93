#pragma once

#include <QString>

namespace vantrel {

// The bounds of one download. A transfer that would pass either of them is cut off.
struct DownloadLimits {
    qint64 maxBytes = -1;     // the most the file may hold; -1: no cap
    int deadlineSeconds = 0; // for the whole transfer, connecting included; 0: none
    // The size the file is known to have (-1: not known). A transfer that announces no length
    // of its own and ends before this size has lost its connection: it was cut short.
    qint64 expectedBytes = -1;
};

// CutShort: the server sent a part of the file only (206) where the whole was asked for, or a
// body without a length of its own that ended before the expected size. (A body that ends before
// the length it announced is Failed, as curl reports it.)
enum class DownloadResult { Done, Failed, TooLarge, TimedOut, CutShort };

// Downloads an http or https address into a file, always fresh from the server (no cache,
// "Cache-Control: no-cache"), following redirects. Gives up when no connection comes within
// 5 seconds, the transfer stalls for 30 seconds or passes a limit; an HTTP error status is a
// failure. The file is replaced only by a whole download: on failure nothing is left at that
// path from this download, and an older file there is kept. The transfer runs on a worker
// thread while the calling thread turns its event loop, so a window stays live meanwhile.
DownloadResult DownloadFile(const QString& url, const QString& file, const DownloadLimits& limits);

} // namespace vantrel
