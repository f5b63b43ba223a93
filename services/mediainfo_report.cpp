#include "services/mediainfo_report.h"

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

} // namespace

QString MediaInfoReport(const QString& path, ReportDetail detail)
{
    UseUtf8FileNames();
    const std::wstring widePath = path.toStdWString();
    void* handle = MediaInfo_New();
    // An unreadable file leaves the report empty; the open result itself tells nothing more.
    MediaInfo_Open(handle, widePath.c_str());
    MediaInfo_Option(handle, L"Complete", detail == ReportDetail::Complete ? L"1" : L"");
    const wchar_t* text = MediaInfo_Inform(handle, 0);
    const QString report = text ? QString::fromWCharArray(text) : QString();
    MediaInfo_Close(handle);
    MediaInfo_Delete(handle);
    return report;
}

} // namespace vantrel
