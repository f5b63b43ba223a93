#include "runs/direct/subtitle_reader.h"

#include "platform/numbers.h"
#include "runs/direct/subtitle_text_encoding.h"

#include <QRegularExpression>

namespace vantrel {

namespace {

constexpr QChar kTab = QLatin1Char('\t');
// Entries starting this close to the video's end are not burnt in.
constexpr double kEndMarginSeconds = 5;
// The ASS text is read from this many characters after the "[Events]" heading.
constexpr int kAssEventsSkip = 20;
// The number of comma-separated fields up to an ASS event's text (its tenth field).
constexpr int kAssTextField = 9;

QStringList SplitLines(const QString& text)
{
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\n|\r"));
    return text.split(kLineEnd);
}

// "H:MM:SS.ss" as seconds; a field that is not a number counts as 0. A minus sign in front
// ("-00:00:01,000", as tools write a cue shifted before the start) makes the whole time negative.
double TimeInSeconds(const QString& time)
{
    const QString trimmed = time.trimmed();
    if (trimmed.startsWith(QLatin1Char('-')))
        return -TimeInSeconds(trimmed.mid(1));
    const QStringList parts = trimmed.split(QLatin1Char(':'));
    const auto part = [&parts](int i) { return i < parts.size() ? LeadingNumber(parts[i]) : 0.0; };
    return part(0) * 3600 + part(1) * 60 + part(2);
}

class EntryCollector {
public:
    EntryCollector(std::int32_t duration, bool toSimplified) : duration_(duration), toSimplified_(toSimplified) {}

    // An entry that starts too close to the end is left out; the entries after it in the file
    // may start earlier (a file is not always in time order).
    void Add(const QString& startTime, const QString& endTime, const QString& text)
    {
        const double start = TimeInSeconds(startTime);
        if (start >= duration_ - kEndMarginSeconds)
            return;
        entries_ << JoinSubtitleEntry({DoubleText(start), DoubleText(TimeInSeconds(endTime)),
                                       toSimplified_ ? ToSimplifiedChinese(text) : text});
    }

    QStringList Entries() const { return entries_; }

private:
    double duration_;
    bool toSimplified_;
    QStringList entries_;
};

void Pump(const SubtitlePump& pump)
{
    if (pump)
        pump();
}

QStringList ParseAss(const QString& text, EntryCollector& collector, const SubtitlePump& pump)
{
    const qsizetype heading = text.indexOf(QStringLiteral("[events]"), 0, Qt::CaseInsensitive);
    // Without a heading the text is read from its 20th character, as with one at the start.
    const qsizetype from = heading >= 0 ? heading + kAssEventsSkip : kAssEventsSkip - 1;
    for (const QString& line : SplitLines(text.mid(from))) {
        if (line.contains(QStringLiteral("dialogue:"), Qt::CaseInsensitive)) {
            const QStringList fields = (line + QLatin1Char(',')).split(QLatin1Char(','));
            if (fields.size() > kAssTextField) {
                // The text is the last field: the commas inside it belong to it.
                collector.Add(fields[1], fields[2], AssDialogueText(line.section(QLatin1Char(','), kAssTextField)));
            }
        }
        Pump(pump);
    }
    return collector.Entries();
}

QStringList ParseSubRip(const QString& text, EntryCollector& collector, const SubtitlePump& pump)
{
    const QStringList lines = SplitLines(text);
    static const QString kArrow = QStringLiteral("-->");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype arrow = line.indexOf(kArrow);
        if (arrow >= 0 && line.contains(QLatin1Char(':')) && line.contains(QLatin1Char(','))) {
            QString start = line.left(arrow).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            // The arrow and the one character after it are skipped.
            QString end = line.mid(arrow + kArrow.size() + 1).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            ++i; // the cue's one text line
            collector.Add(start, end, i < lines.size() ? SubRipCueText(lines[i]) : QString());
            Pump(pump);
        }
        Pump(pump);
    }
    return collector.Entries();
}

} // namespace

QString AssDialogueText(const QString& textField)
{
    static const QRegularExpression kOverrideBlock(QStringLiteral("\\{[^}]*\\}"));
    // Bilingual subtitles put the second language after a line break that opens an override
    // block (its smaller size): only the first language is burnt in.
    QString text = textField.left(textField.indexOf(QStringLiteral("\\N{"), 0, Qt::CaseInsensitive));
    text.remove(kOverrideBlock);
    text.replace(QStringLiteral("\\N"), QStringLiteral("\n"));
    // A soft break ("\n") breaks only where the renderer wraps lines itself; one line here.
    text.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    text.replace(QStringLiteral("\\h"), QStringLiteral(" "));
    return text;
}

QString SubRipCueText(const QString& line)
{
    static const QRegularExpression kFormatTag(QStringLiteral("</?(?:i|b|u|s|font)(?:\\s[^>]*)?>|\\{\\\\[^}]*\\}"),
                                               QRegularExpression::CaseInsensitiveOption);
    return QString(line).remove(kFormatTag);
}

SubtitleFormat SubtitleFormatOf(const QString& path)
{
    const QString ending = path.right(3).toLower();
    return ending == QLatin1String("ass") || ending == QLatin1String("ssa") ? SubtitleFormat::Ass
                                                                            : SubtitleFormat::SubRip;
}

QStringList ParseSubtitleText(const QString& text, SubtitleFormat format, std::int32_t duration,
                              bool toSimplified, const SubtitlePump& pump)
{
    EntryCollector collector(duration, toSimplified);
    return format == SubtitleFormat::Ass ? ParseAss(text, collector, pump) : ParseSubRip(text, collector, pump);
}

QStringList ParseSubtitleFile(const QString& path, std::int32_t duration, bool toSimplified,
                              QString& encodingTag, const SubtitlePump& pump)
{
    DetectTextEncoding(path, encodingTag);
    const QString text = ReadTextWithCharset(path, CharsetForTag(encodingTag, path));
    return ParseSubtitleText(text, SubtitleFormatOf(path), duration, toSimplified, pump);
}

SubtitleEntry SplitSubtitleEntry(const QString& entry)
{
    return {entry.section(kTab, 0, 0), entry.section(kTab, 1, 1), entry.section(kTab, 2)};
}

QString JoinSubtitleEntry(const SubtitleEntry& entry)
{
    return entry.start + kTab + entry.end + kTab + entry.text;
}

} // namespace vantrel
