#include "services/tool_report.h"

#include <QList>

#include <cstdlib>
#include <cstring>

namespace vantrel {

namespace {

// The system's error texts (strerror, as FFmpeg prints them after the file or step they concern)
// that have a text of their own.
struct KnownError {
    QByteArray systemText;
    const char16_t* cause;
    bool namesSubject; // the text before the error is a file name worth showing
};

const KnownError kKnownErrors[] = {
    {"No space left on device", u"磁盘空间已满", false},
    {"Disk quota exceeded", u"磁盘空间已满", false},
    {"Cannot allocate memory", u"内存不足", false},
    {"File name too long", u"文件名过长", true},
    {"No such file or directory", u"找不到文件", true},
};

constexpr qsizetype kLongestLine = 200;

// Progress and summary lines, and the closing line that every failure ends with.
bool IsProgressOrSummary(const QByteArray& line)
{
    static const QByteArray kPrefixes[] = {"frame=", "size=", "video:", "Conversion failed", "Exiting normally",
                                           "Press [q]", "Stream mapping"};
    for (const QByteArray& prefix : kPrefixes)
        if (line.startsWith(prefix))
            return true;
    return false;
}

bool SoundsLikeAnError(const QByteArray& line)
{
    static const QByteArray kWords[] = {"rror", "nvalid", "ailed", "annot", "ould not", "nable to", "denied",
                                        "No such", "not found", "ot supported"};
    for (const QByteArray& word : kWords)
        if (line.contains(word))
            return true;
    return false;
}

QList<QByteArray> LinesOf(const QByteArray& text)
{
    QByteArray normalized = text;
    normalized.replace('\r', '\n');
    QList<QByteArray> lines;
    for (const QByteArray& line : normalized.split('\n'))
        if (const QByteArray trimmed = line.trimmed(); !trimmed.isEmpty())
            lines << trimmed;
    return lines;
}

// "in.mp4: No such file or directory" -> "in.mp4"; a line with no such subject gives "".
QString SubjectBefore(const QByteArray& line, const QByteArray& systemText)
{
    const qsizetype at = line.lastIndexOf(": " + systemText);
    if (at <= 0)
        return QString();
    QByteArray subject = line.left(at);
    // FFmpeg puts its component in front ("[out#0/mp4 @ 0x55] Error opening output x.mp4").
    if (const qsizetype tag = subject.lastIndexOf("] "); tag >= 0)
        subject = subject.mid(tag + 2);
    for (const QByteArray& lead : {QByteArray("Error opening output file "), QByteArray("Error opening output "),
                                   QByteArray("Error opening input file "), QByteArray("Error opening input ")})
        if (subject.startsWith(lead))
            subject = subject.mid(lead.size());
    return QString::fromUtf8(subject.trimmed());
}

QString Shortened(const QString& text)
{
    return text.size() <= kLongestLine ? text : text.left(kLongestLine) + QStringLiteral("…");
}

// The last line that names a failure a user can act on, in its Chinese text; "" when none does.
QString KnownCause(const QList<QByteArray>& lines)
{
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        for (const KnownError& known : kKnownErrors) {
            if (!line->contains(known.systemText))
                continue;
            QString cause = QString::fromUtf16(known.cause);
            if (const QString subject = SubjectBefore(*line, known.systemText); known.namesSubject && !subject.isEmpty())
                cause += QStringLiteral("：") + Shortened(subject);
            return cause;
        }
    }
    return QString();
}

// The signal that FFmpeg says it received before it stopped ("received signal 15."); 0 when none.
int ReceivedSignal(const QList<QByteArray>& lines)
{
    static const QByteArray kReceived = "received signal ";
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (const qsizetype at = line->lastIndexOf(kReceived); at >= 0)
            return std::atoi(line->constData() + at + kReceived.size());
    return 0;
}

QString SignalCause(int signal)
{
    const char* name = ::sigabbrev_np(signal);
    const QString shown = name ? QStringLiteral("SIG") + QString::fromLatin1(name) : QString::number(signal);
    return QString::fromUtf16(kToolKilledCause) + QStringLiteral("（信号") + shown + QStringLiteral("）");
}

} // namespace

QString CauseFromToolLog(const QByteArray& logTail)
{
    const QList<QByteArray> lines = LinesOf(logTail);
    if (QString known = KnownCause(lines); !known.isEmpty())
        return known;
    const auto lastUseful = [&lines](bool errorsOnly) -> QString {
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            if (!IsProgressOrSummary(*line) && (!errorsOnly || SoundsLikeAnError(*line)))
                return QStringLiteral("媒体工具报告：") + Shortened(QString::fromUtf8(*line));
        return QString();
    };
    const QString error = lastUseful(true);
    return error.isEmpty() ? lastUseful(false) : error;
}

QString EndedToolCause(const QByteArray& logTail, int signal, int exitCode)
{
    const QList<QByteArray> lines = LinesOf(logTail);
    if (QString known = KnownCause(lines); !known.isEmpty())
        return known;
    if (const int received = ReceivedSignal(lines); received > 0)
        return SignalCause(received);
    if (signal > 0)
        return SignalCause(signal);
    if (exitCode >= kEndedToolExitCodes)
        return QStringLiteral("媒体工具异常退出（退出码") + QString::number(exitCode) + QStringLiteral("）");
    return QString::fromUtf16(kToolKilledCause);
}

} // namespace vantrel
