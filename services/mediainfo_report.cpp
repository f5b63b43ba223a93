#include "services/mediainfo_report.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <string>
#include <sys/stat.h>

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

// Both reports of a file probed lately. Adding a file to the grid asks three probes of the same
// file in a row, and a run asks again about the files just added: parsing is nearly all of a
// probe's cost (and of the editor's own processor time during a run). A file that has changed
// since, or another file under the same name (a result a later pass was renamed over), is
// parsed again.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};

    bool operator==(const FileVersion& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Empty for a file that is not there.
std::optional<FileVersion> VersionOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileVersion{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

struct LastReports {
    QString path;
    std::optional<FileVersion> version;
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

LastReports ReadReports(const QString& path, const std::optional<FileVersion>& version)
{
    void* handle = OpenHandle(path, Parse::StartAndEnd);
    LastReports reports{path, version, Inform(handle, ReportDetail::Normal),
                        Inform(handle, ReportDetail::Complete)};
    CloseHandle(handle);
    return reports;
}

// The files probed last, the latest first: a batch of the grid's files and their results (a few
// kilobytes of text each).
constexpr qsizetype kFilesRemembered = 256;

const LastReports& ReportsOf(const QString& path)
{
    static QList<LastReports> remembered;
    const std::optional<FileVersion> version = VersionOf(path);
    const auto same = [&](const LastReports& reports) { return reports.path == path && reports.version == version; };
    const auto found = std::find_if(remembered.begin(), remembered.end(), same);
    if (found != remembered.end() && version) {
        remembered.move(found - remembered.begin(), 0);
        return remembered.front();
    }
    if (found != remembered.end())
        remembered.erase(found);
    remembered.prepend(ReadReports(path, version));
    if (remembered.size() > kFilesRemembered)
        remembered.removeLast();
    return remembered.front();
}

} // namespace

QString MediaInfoReport(const QString& path, ReportDetail detail)
{
    if (path.isEmpty())
        return QString();
    const LastReports& reports = ReportsOf(path);
    return detail == ReportDetail::Complete ? reports.complete : reports.normal;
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
