/*
 * Fetches one http or https address into a file with libcurl, on a worker thread, while the
 * calling thread pumps events until the worker is finished. The body passes through a write
 * callback that counts bytes into a QSaveFile. The curl code, the response status and the byte
 * count together decide the result, and the target is committed on one outcome only, Done.
 */
#include "services/download.h"

#include "platform/event_pump.h"

#include <QSaveFile>

#include <curl/curl.h>

#include <atomic>
#include <thread>

namespace vantrel {

namespace {

constexpr long connectTimeoutSeconds = 5;
constexpr long stallSeconds = 30;
constexpr long maxRedirects = 10;
constexpr long kPartialContent = 206;

void InitialiseCurlOnce()
{
    // curl_global_init has to run before the first handle is made. A function-local static runs it
    // once, even when several threads arrive together.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised)
}

// State shared by Transfer and its write callback. tooLarge keeps the reason for a refusal,
// because curl itself reports only a write error.
struct Sink {
    QSaveFile* file;
    qint64 maxBytes;
    qint64 written = 0;
    bool tooLarge = false;
};

// Returning fewer bytes than were offered makes curl abort, so the cap and a failed disk write
// both end the transfer here. With maxBytes 1000 and 900 written, a block of 100 is still taken;
// one of 101 is refused whole.
size_t WriteToFile(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<Sink*>(target);
    const qint64 bytes = static_cast<qint64>(size * count);
    // A server may send more than it announced, or announce nothing: the cap holds either way.
    if (sink->maxBytes >= 0 && sink->written + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->written += bytes;
    return sink->file->write(data, bytes) == bytes ? size * count : 0;
}

DownloadResult Transfer(const QByteArray& url, QSaveFile& file, const DownloadLimits& limits)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return DownloadResult::Failed;
    Sink sink{&file, limits.maxBytes};
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    // A rate below 1 byte per second for stallSeconds ends the transfer with the same curl code as
    // a missed deadline, so both become TimedOut.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    if (limits.deadlineSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limits.deadlineSeconds));
    if (limits.maxBytes >= 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for its timeouts, which would be unsuitable on a worker
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_easy_perform(curl);
    // Stays negative when the response announces no length. With expectedBytes at its default of
    // -1, the later length check cannot apply.
    curl_off_t announced = -1;
    long status = 0;
    if (result == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // A part answers a request for a range; this request asked for the whole file.
    if (result == CURLE_OK && status == kPartialContent)
        return DownloadResult::CutShort;
    // Without a length of its own, the end of the connection ended the body, early or not.
    if (result == CURLE_OK && announced < 0 && sink.written < limits.expectedBytes)
        return DownloadResult::CutShort;
    if (result == CURLE_OK)
        return DownloadResult::Done;
    // The flag covers a refusal by the callback, the curl code a length announced above the cap.
    if (sink.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        return DownloadResult::TooLarge;
    return result == CURLE_OPERATION_TIMEDOUT ? DownloadResult::TimedOut : DownloadResult::Failed;
}

DownloadResult DownloadInto(const QByteArray& url, const QString& file, const DownloadLimits& limits)
{
    // The download goes to a temporary file beside the target that replaces it only when whole.
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly))
        return DownloadResult::Failed;
    const DownloadResult result = Transfer(url, target, limits);
    if (result != DownloadResult::Done) {
        target.cancelWriting();
        return result;
    }
    // commit() also fails after an earlier write error, so a body received to its end can still
    // give Failed.
    return target.commit() ? DownloadResult::Done : DownloadResult::Failed;
}

} // namespace

DownloadResult DownloadFile(const QString& url, const QString& file, const DownloadLimits& limits)
{
    if (url.isEmpty() || file.isEmpty())
        return DownloadResult::Failed;
    InitialiseCurlOnce();
    std::atomic<bool> finished{false};
    DownloadResult result = DownloadResult::Failed;
    // The lambda refers to this function's locals, so the function must not return before the
    // join. The result is stored before the flag is set.
    std::thread worker([&] {
        result = DownloadInto(url.toUtf8(), file, limits);
        finished = true;
    });
    while (!finished)
        PumpEventsOnce(20);
    worker.join();
    return result;
}

} // namespace vantrel
