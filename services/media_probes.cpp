/*
 * Answers questions about a media file by fetching libmediainfo's text report and passing it to
 * the matching reader from media_report. The probes differ mainly in the detail they ask for:
 * those that need clock durations or track delays take the complete report, the others the normal
 * one.
 */
#include "services/media_probes.h"

#include "services/media_report.h"
#include "services/mediainfo_report.h"

namespace vantrel {

std::optional<std::int32_t> GetVideoBitRate(const QString& path)
{
    return VideoBitRateInReport(MediaInfoReport(path, ReportDetail::Normal));
}

// Time in front of the first track is taken off: a stream ending at 00:01:10.500 behind a 0.5 s
// gap gives 70.0.
std::optional<double> GetMediaDuration(const QString& path)
{
    return DurationInReport(MediaInfoReport(path, ReportDetail::Complete));
}

std::optional<double> GetVideoStreamDuration(const QString& path)
{
    return VideoDurationInReport(MediaInfoReport(path, ReportDetail::Complete));
}

std::optional<MediaFacts> GetVideoInfo(const QString& path)
{
    return VideoInfoInReport(MediaInfoReport(path, ReportDetail::Normal));
}

std::optional<MediaFacts> GetFrameRateAndBitRate(const QString& path)
{
    auto facts = FrameRateAndBitRateInReport(MediaInfoReport(path, ReportDetail::Normal));
    // The whole-file reading is kept for a rate that is 0 after rounding. It supplies the two rate
    // fields only; the bit rate stays that of the quick report.
    if (facts && facts->frameRate == 0)
        if (const auto whole = FrameRateAndBitRateInReport(MediaInfoWholeFileReport(path))) {
            facts->frameRate = whole->frameRate;
            facts->exactFrameRate = whole->exactFrameRate;
        }
    return facts;
}

// A report without an audio section gives true, so true does not prove that the file was readable.
bool SoundCopiesIntoMp4(const QString& path)
{
    return SoundCopiesIntoMp4InReport(MediaInfoReport(path, ReportDetail::Normal));
}

QString StreamLayout(const QString& path)
{
    return StreamLayoutInReport(MediaInfoReport(path, ReportDetail::Normal));
}

StreamFacts GetStreamFacts(const QString& path)
{
    // Both reports come from the same parse of the file.
    return StreamFactsInReports(MediaInfoReport(path, ReportDetail::Normal), MediaInfoReport(path, ReportDetail::Complete));
}

// For example, 720x576 shown at 16:9 is 1024 wide, well beyond the 1 % allowed for rounding.
bool HasNonSquarePixels(const QString& path)
{
    return NonSquarePixelsInReport(MediaInfoReport(path, ReportDetail::Normal));
}

bool IsTransportStream(const QString& path)
{
    return TransportStreamInReport(MediaInfoReport(path, ReportDetail::Normal));
}

bool HasFramesHiddenByEditList(const QString& path)
{
    return FramesHiddenByEditListInReport(MediaInfoReport(path, ReportDetail::Complete));
}

bool HasAudioStream(const QString& path)
{
    return AudioStreamInReport(MediaInfoReport(path, ReportDetail::Normal));
}

} // namespace vantrel
