#include "services/mediainfo_report.h"

#include <QDateTime>
#include <QFileInfo>

#include <clocale>
#include <cstddef>
#include <cstring>
#include <langinfo.h>
#include <string>

// The library's C interface; with UNICODE (set by its pkg-config entry) texts are wchar_t.
#include <MediaInfoDLL/MediaInfoDLL_Static.h>

namespace vantrel {

namespace {

// libmediainfo turns the wide path into a file name through the C library's character type
// locale. Under the plain "C" locale every non-ASCII name fails to open, while file names here
// are UTF-8 (as Qt takes them), so the conversion is made to use UTF-8.
void UseUtf8FileNames()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

QString Inform(void* handle, ReportDetail detail)
{
    MediaInfo_Option(handle, L"Complete", detail == ReportDetail::Complete ? L"1" : L"");
    const wchar_t* text = MediaInfo_Inform(handle, 0);
    return text ? QString::fromWCharArray(text) : QString();
}

// Both reports of the file probed last. Adding a file to the grid asks three probes of the same
// file in a row; parsing it once instead of three times is most of their cost. A file that has
// changed since (size or modification time) is parsed again.
struct LastReports {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QString normal;
    QString complete;
};

enum class Parse { StartAndEnd, WholeFile };

// A library handle on the file; an unreadable file leaves its reports empty (the open result
// itself tells nothing more).
void* OpenHandle(const QString& path, Parse parse)
{
    UseUtf8FileNames();
    const std::wstring widePath = path.toStdWString();
    void* handle = MediaInfo_New();
    if (parse == Parse::WholeFile)
        MediaInfo_Option(handle, L"ParseSpeed", L"1");
    MediaInfo_Open(handle, widePath.c_str());
    return handle;
}

void CloseHandle(void* handle)
{
    MediaInfo_Close(handle);
    MediaInfo_Delete(handle);
}

LastReports ReadReports(const QString& path, const QFileInfo& info)
{
    void* handle = OpenHandle(path, Parse::StartAndEnd);
    LastReports reports{path, info.size(), info.lastModified(), Inform(handle, ReportDetail::Normal),
                        Inform(handle, ReportDetail::Complete)};
    CloseHandle(handle);
    return reports;
}

} // namespace

QString MediaInfoReport(const QString& path, ReportDetail detail)
{
    static LastReports last;
    const QFileInfo info(path);
    if (path.isEmpty() || path != last.path || info.size() != last.size
        || info.lastModified() != last.modified || !info.exists())
        last = ReadReports(path, info);
    return detail == ReportDetail::Complete ? last.complete : last.normal;
}

QString MediaInfoWholeFileReport(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).exists())
        return QString();
    void* handle = OpenHandle(path, Parse::WholeFile);
    const QString report = Inform(handle, ReportDetail::Normal);
    CloseHandle(handle);
    return report;
}

} // namespace vantrel
