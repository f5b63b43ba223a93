#include "support/recording_tool.h"

#include "platform/numbers.h"
#include "support/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace vantrel {

QString RecordingToolPath()
{
    return QStringLiteral(VANTREL_RECORDING_TOOL_PROGRAM);
}

bool InstallRecordingTool(const QString& programFolder, const QString& recordFile,
                          const QString& outputBytes, int delayMs, const RecordedMedia& media)
{
    return InstallRecordingTool(programFolder, recordFile, outputBytes, WholeText(delayMs), media);
}

bool InstallRecordingTool(const QString& programFolder, const QString& recordFile, const QString& outputBytes,
                          const QString& delaysMs, const RecordedMedia& media)
{
    qputenv("VANTREL_RECORD_FILE", QFile::encodeName(recordFile));
    qputenv("VANTREL_RECORD_OUTPUT_BYTES", outputBytes.toUtf8());
    qputenv("VANTREL_RECORD_DELAY_MS", delaysMs.toUtf8());
    qputenv("VANTREL_RECORD_OUTPUT_MEDIA", QFile::encodeName(media.clip));
    // Three copies of /tmp/f.jpg are passed as "3:/tmp/f.jpg"; without a frame the value is empty,
    // which also clears an earlier one.
    qputenv("VANTREL_RECORD_FRAMES", media.frame.isEmpty() ? QByteArray()
                                                            : WholeText(media.frameCount).toUtf8() + ':' + QFile::encodeName(media.frame));
    const QString target = QDir(programFolder).filePath(QStringLiteral("DuzEdeda"));
    // QFile::copy refuses to overwrite, so without this a second installation in the same folder
    // would fail.
    QFile::remove(target);
    return QDir().mkpath(programFolder) && QFile::copy(RecordingToolPath(), target);
}

QString StandInClip(const QString& folder, double seconds, int width, int height, const QString& frameRate)
{
    // Length, size and rate are all part of the name, so an existing file can be reused without
    // opening it, and clips of different settings do not replace each other.
    const QString path = QDir(folder).filePath(QStringLiteral("stand-in ") + DoubleText(seconds) + QStringLiteral(" s ")
                                               + WholeText(width) + QLatin1Char('x') + WholeText(height)
                                               + QLatin1Char(' ') + frameRate + QStringLiteral(" fps.mp4"));
    if (QFileInfo::exists(path))
        return path;
    ClipSpec spec;
    spec.width = width;
    spec.height = height;
    spec.seconds = seconds;
    spec.frameRate = frameRate;
    spec.audio = false;
    spec.videoBitRate = QStringLiteral("40k"); // far below every size a test pads it to
    return QDir().mkpath(folder) && MakeClip(path, spec) ? path : QString();
}

QList<QStringList> RecordedCalls(const QString& recordFile)
{
    QList<QStringList> calls;
    QFile file(recordFile);
    // A record that cannot be opened, such as one not yet created, reads as no calls.
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The line break after the last call leaves an empty piece, which is not a call; a call
        // without arguments is "[]" and is kept as an empty list.
        if (line.isEmpty())
            continue;
        QStringList arguments;
        for (const QJsonValue& value : QJsonDocument::fromJson(line).array())
            arguments.append(value.toString());
        calls.append(arguments);
    }
    return calls;
}

} // namespace vantrel
