#include "services/download.h"

#include <QSaveFile>

#include <curl/curl.h>

namespace vantrel {

namespace {

constexpr long connectTimeoutSeconds = 5;
constexpr long stallSeconds = 30;
constexpr long maxRedirects = 10;

void InitialiseCurlOnce()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised)
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
    const qint64 bytes = static_cast<qint64>(size * count);
    return static_cast<QSaveFile*>(file)->write(data, bytes) == bytes ? size * count : 0;
}

bool Transfer(const QByteArray& url, QSaveFile& file)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

} // namespace

bool DownloadFile(const QString& url, const QString& file)
{
    if (url.isEmpty() || file.isEmpty())
        return false;
    InitialiseCurlOnce();
    // The download goes to a temporary file beside the target that replaces it only when whole.
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    if (!Transfer(url.toUtf8(), target)) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

} // namespace vantrel
