#include "support/recording_tool.h"

#include "platform/numbers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace vantrel {

QString RecordingToolPath()
{
    return QStringLiteral(VANTREL_TEST_BINARY_DIR "/test-tools/vantrel-recording-tool");
}

bool InstallRecordingTool(const QString& programFolder, const QString& recordFile,
                          const QString& outputBytes, int delayMs)
{
    qputenv("VANTREL_RECORD_FILE", QFile::encodeName(recordFile));
    qputenv("VANTREL_RECORD_OUTPUT_BYTES", outputBytes.toUtf8());
    qputenv("VANTREL_RECORD_DELAY_MS", WholeText(delayMs).toUtf8());
    const QString target = QDir(programFolder).filePath(QStringLiteral("DuzEdeda"));
    QFile::remove(target);
    return QDir().mkpath(programFolder) && QFile::copy(RecordingToolPath(), target);
}

QList<QStringList> RecordedCalls(const QString& recordFile)
{
    QList<QStringList> calls;
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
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
