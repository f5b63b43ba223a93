#include "services/media_report.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {

struct ReportLine {
    QStringView label;
    QStringView value;
};

struct ReportSection {
    QStringView heading;
    QList<ReportLine> lines;
};

QStringView WithoutLineEnd(QStringView line)
{
    return line.endsWith(u'\r') ? line.chopped(1) : line;
}

// A section starts at its first non-empty line: its heading when that line has no colon.
QList<ReportSection> SplitIntoSections(QStringView report)
{
    QList<ReportSection> sections;
    bool sectionOpen = false;
    for (QStringView rawLine : report.tokenize(u'\n')) {
        const QStringView line = WithoutLineEnd(rawLine);
        if (line.trimmed().isEmpty()) {
            sectionOpen = false;
            continue;
        }
        const qsizetype colon = line.indexOf(u':');
        if (!sectionOpen) {
            sections.append(ReportSection{});
            sectionOpen = true;
            if (colon < 0) {
                sections.last().heading = line.trimmed();
                continue;
            }
        }
        if (colon >= 0)
            sections.last().lines.append(
                {line.first(colon).trimmed(), line.sliced(colon + 1).trimmed()});
    }
    return sections;
}

std::optional<QStringView> FirstValue(const ReportSection& section, QStringView label,
                                      Qt::CaseSensitivity sensitivity)
{
    for (const ReportLine& line : section.lines)
        if (line.label.compare(label, sensitivity) == 0)
            return line.value;
    return std::nullopt;
}

std::optional<QStringView> FirstValue(const QList<ReportSection>& sections, QStringView label)
{
    for (const ReportSection& section : sections)
        if (const auto value = FirstValue(section, label, Qt::CaseSensitive))
            return value;
    return std::nullopt;
}

const ReportSection* VideoSection(const QList<ReportSection>& sections)
{
    for (const ReportSection& section : sections)
        if (section.heading.startsWith(u"video", Qt::CaseInsensitive))
            return &section;
    return nullptr;
}

// The report's numbers carry blanks as thousands separators ("1 280"), so blanks, tabs and line
// feeds are dropped wherever they stand before the leading number is read.
QString WithoutBlanks(QStringView text)
{
    QString result = text.toString();
    result.remove(u' ');
    result.remove(u'\t');
    result.remove(u'\n');
    return result;
}

double NumberIn(QStringView text) { return LeadingNumber(WithoutBlanks(text)); }

std::optional<QString> PixelCount(const QList<ReportSection>& sections, QStringView label)
{
    const auto value = FirstValue(sections, label);
    // "1 pixel" is worded in the singular.
    if (!value || !value->contains(u"pixel"))
        return std::nullopt;
    return DoubleText(NumberIn(*value));
}

// Phones store the picture as the sensor saw it and a display rotation beside it ("Rotation :
// 90°"): a 1920x1080 stream turned by 90 or 270 degrees plays, and is decoded by the media tool,
// as 1080x1920.
bool TurnedOnItsSide(const QList<ReportSection>& sections)
{
    const ReportSection* video = VideoSection(sections);
    const auto rotation = video ? FirstValue(*video, u"Rotation", Qt::CaseInsensitive) : std::nullopt;
    if (!rotation)
        return false;
    const auto quarterTurns = static_cast<std::int64_t>(RoundToWhole(NumberIn(*rotation) / 90));
    return quarterTurns % 2 != 0;
}

// The width at which the picture is shown: a stream of non-square pixels (a PAL DVD's 720x576
// shown 16:9) has a "Display aspect ratio" that its stored sides do not make. MediaInfo prints
// the ratio rounded ("16:9" for 853x481), so a difference under 1 % is the rounding.
std::optional<double> DisplayedWidth(const QList<ReportSection>& sections, double width, double height)
{
    const ReportSection* video = VideoSection(sections);
    const auto ratio = video ? FirstValue(*video, u"Display aspect ratio", Qt::CaseSensitive) : std::nullopt;
    if (!ratio || !(width > 0) || !(height > 0))
        return std::nullopt;
    const qsizetype colon = ratio->indexOf(u':');
    const double across = NumberIn(colon < 0 ? *ratio : ratio->first(colon));
    const double down = colon < 0 ? 1 : NumberIn(ratio->sliced(colon + 1));
    if (!(across > 0) || !(down > 0))
        return std::nullopt;
    const double shown = RoundToWhole(height * across / down);
    if (std::abs(shown - width) <= width * 0.01)
        return std::nullopt;
    return shown;
}

// The displayed size: what every job of the editor reads, since the media tool turns the
// picture upright as it decodes it, and a job that scales it writes square pixels.
std::optional<MediaFacts> WidthAndHeight(const QList<ReportSection>& sections)
{
    const auto width = PixelCount(sections, u"Width");
    const auto height = PixelCount(sections, u"Height");
    if (!width || !height)
        return std::nullopt;
    MediaFacts facts;
    facts.width = *width;
    facts.height = *height;
    if (const auto shown = DisplayedWidth(sections, LeadingNumber(*width), LeadingNumber(*height)))
        facts.width = DoubleText(*shown);
    if (TurnedOnItsSide(sections))
        std::swap(facts.width, facts.height);
    return facts;
}

// The value of the video stream's own "Bit rate" line; empty when the stream has none.
QStringView BitRateText(const ReportSection& video)
{
    return FirstValue(video, u"Bit rate", Qt::CaseInsensitive).value_or(QStringView());
}

// Every caller writes the bit rate after "-b:v" with a "k", so a value printed in megabits
// ("16.1 Mb/s", or "12.5 Mbps" in older reports) is turned into kbit/s.
std::int32_t BitRateInKbps(QStringView text)
{
    const QString compact = WithoutBlanks(text).toLower();
    const bool megabits = compact.contains(u"mbps") || compact.contains(u"mb/s");
    const double number = LeadingNumber(compact);
    return static_cast<std::int32_t>(RoundToWhole(megabits ? number * 1000 : number));
}

double FrameRate(const ReportSection& video)
{
    const auto value = FirstValue(video, u"Frame rate", Qt::CaseInsensitive);
    return value ? NumberIn(*value) : 0;
}

// Whether the frames come at no steady rate: the slowest stretch shows a frame for more than twice
// the time the mean rate (`rate`, its "Frame rate") gives one (a screen recording's stills between
// moves). MediaInfo calls other rates "Variable" too (a camcorder's MPEG-TS at 29.970), whose
// frames come steadily.
bool FramesComeUnsteadily(const ReportSection& video, double rate)
{
    const auto slowest = FirstValue(video, u"Minimum frame rate", Qt::CaseInsensitive);
    return slowest && rate > 0 && NumberIn(*slowest) < rate / 2;
}

} // namespace

bool SoundCopiesIntoMp4InReport(QStringView report)
{
    // The sound formats that an MP4 holds and players play; PCM (camera MOVs), FLAC and Vorbis
    // are refused by the MP4 writer or played by almost nothing.
    static const QStringList kMp4Formats = {QStringLiteral("AAC"), QStringLiteral("MPEG Audio"),
                                            QStringLiteral("AC-3"), QStringLiteral("E-AC-3"),
                                            QStringLiteral("ALAC"), QStringLiteral("Opus")};
    for (const ReportSection& section : SplitIntoSections(report)) {
        if (!section.heading.startsWith(u"audio", Qt::CaseInsensitive))
            continue;
        const QStringView format = FirstValue(section, u"Format", Qt::CaseSensitive).value_or(QStringView());
        const bool fits = std::any_of(kMp4Formats.cbegin(), kMp4Formats.cend(), [&](const QString& known) {
            return format == known || format.startsWith(known + QLatin1Char(' '));
        });
        if (!fits)
            return false;
    }
    return true;
}

QString StreamLayoutInReport(QStringView report)
{
    static const QStringList kVideoLabels = {QStringLiteral("Format"), QStringLiteral("Format profile"),
                                             QStringLiteral("Chroma subsampling"), QStringLiteral("Bit depth")};
    static const QStringList kAudioLabels = {QStringLiteral("Format"), QStringLiteral("Channel(s)"),
                                             QStringLiteral("Sampling rate")};
    const QList<ReportSection> sections = SplitIntoSections(report);
    QStringList layout;
    for (const ReportSection& section : sections) {
        const bool video = section.heading.startsWith(u"video", Qt::CaseInsensitive);
        if (!video && !section.heading.startsWith(u"audio", Qt::CaseInsensitive))
            continue;
        QStringList facts{video ? QStringLiteral("video") : QStringLiteral("audio")};
        for (const QString& label : video ? kVideoLabels : kAudioLabels)
            facts << FirstValue(section, label, Qt::CaseSensitive).value_or(QStringView()).toString();
        if (video) {
            const auto size = WidthAndHeight(sections);
            facts << (size ? size->width + QLatin1Char('x') + size->height : QString())
                  << ExactFrameRateText(FrameRate(section));
        }
        layout << facts.join(QLatin1Char('|'));
    }
    return layout.join(QLatin1Char('\n'));
}

std::optional<MediaFacts> VideoInfoInReport(QStringView report)
{
    const QList<ReportSection> sections = SplitIntoSections(report);
    auto facts = WidthAndHeight(sections);
    if (facts) {
        const ReportSection* video = VideoSection(sections);
        facts->bitRate = video ? BitRateInKbps(BitRateText(*video)) : 0;
    }
    return facts;
}

std::optional<std::int32_t> VideoBitRateInReport(QStringView report)
{
    const QList<ReportSection> sections = SplitIntoSections(report);
    const ReportSection* video = VideoSection(sections);
    if (!WidthAndHeight(sections) || !video)
        return std::nullopt;
    return BitRateInKbps(BitRateText(*video));
}

std::optional<MediaFacts> FrameRateAndBitRateInReport(QStringView report)
{
    const QList<ReportSection> sections = SplitIntoSections(report);
    const ReportSection* video = VideoSection(sections);
    if (!WidthAndHeight(sections) || !video)
        return std::nullopt;
    MediaFacts facts;
    const double rate = FrameRate(*video);
    facts.frameRate = static_cast<std::int16_t>(RoundToWhole(rate));
    if (!FramesComeUnsteadily(*video, rate))
        facts.exactFrameRate = ExactFrameRateText(rate);
    facts.bitRate = BitRateInKbps(BitRateText(*video));
    return facts;
}

QString ExactFrameRateText(double rate)
{
    if (!(rate > 0))
        return QString();
    // Three printed decimals leave the NTSC rates within 0.0005 of N × 1000/1001.
    const double frames = std::round(rate * 1.001);
    if (std::abs(rate * 1.001 - frames) < 0.002 && std::abs(rate - frames) > 0.01)
        return WholeText(static_cast<std::int64_t>(frames) * 1000) + QStringLiteral("/1001");
    return DoubleText(rate);
}

double FrameRateValue(QStringView exactRate)
{
    const qsizetype slash = exactRate.indexOf(u'/');
    if (slash < 0)
        return LeadingNumber(exactRate);
    const double denominator = LeadingNumber(exactRate.sliced(slash + 1));
    return denominator > 0 ? LeadingNumber(exactRate.first(slash)) / denominator : 0;
}

bool NonSquarePixelsInReport(QStringView report)
{
    const QList<ReportSection> sections = SplitIntoSections(report);
    const auto width = PixelCount(sections, u"Width");
    const auto height = PixelCount(sections, u"Height");
    return width && height && DisplayedWidth(sections, LeadingNumber(*width), LeadingNumber(*height)).has_value();
}

bool TransportStreamInReport(QStringView report)
{
    const QList<ReportSection> sections = SplitIntoSections(report);
    if (sections.isEmpty())
        return false;
    const QStringView format = FirstValue(sections.first(), u"Format", Qt::CaseSensitive).value_or(QStringView());
    return format == u"MPEG-TS" || format == u"BDAV";
}

bool AudioStreamInReport(QStringView report)
{
    const QList<ReportSection> sections = SplitIntoSections(report);
    return std::any_of(sections.cbegin(), sections.cend(), [](const ReportSection& section) {
        return section.heading.startsWith(u"audio", Qt::CaseInsensitive);
    });
}

namespace {

// The first HH:MM:SS.mmm line of a section with the label ("Duration", "Source duration"), in
// seconds.
std::optional<double> ClockDuration(const ReportSection& section, QStringView label = u"Duration")
{
    static const QRegularExpression clockForm(
        QStringLiteral("^(\\d+):(\\d+):(\\d+(?:\\.\\d+)?)$"));
    for (const ReportLine& line : section.lines) {
        if (line.label != label)
            continue;
        const auto match = clockForm.match(line.value);
        if (match.hasMatch())
            return LeadingNumber(match.capturedView(1)) * 3600 + LeadingNumber(match.capturedView(2)) * 60
                   + LeadingNumber(match.capturedView(3));
    }
    return std::nullopt;
}

// Where a file starts playing, in seconds after its time line's zero. MP4 and MOV write a
// track that starts late as an empty edit in front of its media, which MediaInfo counts into the
// track's "Duration" and reports as a positive "Source_Delay" (milliseconds) from the
// "Container". The media tool starts a file at its first time stamp, so when every track starts
// late the time in front of the first one plays nothing and no job keeps it. (A "Delay" line is
// another thing: a camera's time code, or an MPEG-TS's first time stamp; a Matroska or TS
// "Duration" is the stream's own length.)
double LeadingEmptySeconds(const QList<ReportSection>& completeSections)
{
    std::optional<double> first;
    for (const ReportSection& section : completeSections) {
        if (!section.heading.startsWith(u"video", Qt::CaseInsensitive)
            && !section.heading.startsWith(u"audio", Qt::CaseInsensitive))
            continue;
        const auto delay = FirstValue(section, u"Source_Delay", Qt::CaseSensitive);
        const bool emptyEdit = delay && FirstValue(section, u"Source_Delay_Source", Qt::CaseSensitive) == u"Container";
        const double start = emptyEdit ? std::max(NumberIn(*delay) / 1000, 0.0) : 0;
        first = std::min(first.value_or(start), start);
    }
    return first.value_or(0);
}

// A stream's end counted from where the file starts playing.
std::optional<double> PlayedUntil(std::optional<double> end, double leadingEmpty)
{
    if (!end)
        return std::nullopt;
    return std::max(*end - leadingEmpty, 0.0);
}

} // namespace

std::optional<double> DurationInReport(QStringView completeReport)
{
    const QList<ReportSection> sections = SplitIntoSections(completeReport);
    // The general section comes first; the duration is the first stream's.
    for (qsizetype s = 1; s < sections.size(); ++s)
        if (const auto seconds = ClockDuration(sections[s]))
            return PlayedUntil(seconds, LeadingEmptySeconds(sections));
    return std::nullopt;
}

std::optional<double> VideoDurationInReport(QStringView completeReport)
{
    const QList<ReportSection> sections = SplitIntoSections(completeReport);
    const ReportSection* video = VideoSection(sections);
    return video ? PlayedUntil(ClockDuration(*video), LeadingEmptySeconds(sections)) : std::nullopt;
}

bool FramesHiddenByEditListInReport(QStringView completeReport)
{
    const QList<ReportSection> sections = SplitIntoSections(completeReport);
    const ReportSection* video = VideoSection(sections);
    if (!video)
        return false;
    const auto shown = ClockDuration(*video);
    const auto stored = ClockDuration(*video, u"Source duration");
    // Both are printed to the millisecond: one apart is rounding.
    return shown && stored && *stored - *shown > 0.0015;
}

StreamFacts StreamFactsInReports(QStringView report, QStringView completeReport)
{
    StreamFacts facts;
    const QList<ReportSection> normal = SplitIntoSections(report);
    if (const ReportSection* video = VideoSection(normal)) {
        if (const auto size = WidthAndHeight(normal)) {
            facts.width = static_cast<int>(LeadingNumber(size->width));
            facts.height = static_cast<int>(LeadingNumber(size->height));
        }
        facts.framesPerSecond = FrameRate(*video);
        // A stream that tells an original rate beside its own (soft telecine, a container's rate
        // against the stream's) may be decoded at either: its rate is no single one.
        const auto original = FirstValue(*video, u"Original frame rate", Qt::CaseInsensitive);
        facts.variableFrameRate =
            FirstValue(*video, u"Frame rate mode", Qt::CaseInsensitive).value_or(QStringView()).startsWith(u"Variable")
            || (original && NumberIn(*original) != facts.framesPerSecond);
    }
    const QList<ReportSection> complete = SplitIntoSections(completeReport);
    const double leadingEmpty = LeadingEmptySeconds(complete);
    if (const ReportSection* video = VideoSection(complete))
        facts.videoSeconds = PlayedUntil(ClockDuration(*video), leadingEmpty);
    for (const ReportSection& section : complete)
        if (section.heading.startsWith(u"audio", Qt::CaseInsensitive)) {
            facts.soundSeconds = PlayedUntil(ClockDuration(section), leadingEmpty);
            break;
        }
    return facts;
}

} // namespace vantrel
