/*
 * Builds the text of a concat list line by line and writes it in one step, so a reader finds a
 * complete list or none. The input arguments for reading such a list are kept beside it.
 */
#include "runs/concat_list.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace vantrel {

namespace {

bool HasLineBreak(const QString& path)
{
    return path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'));
}

} // namespace

QString ConcatListLine(const QString& partPath)
{
    QString quoted = partPath;
    // The path a'b becomes file 'a'\''b'. Backslashes need no escape, being literal inside single
    // quotes.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QStringLiteral("file '") + quoted + QStringLiteral("'\r\n");
}

QString ConcatListText(const QStringList& partPaths)
{
    QString text;
    for (const QString& part : partPaths)
        text += ConcatListLine(part);
    return text;
}

QStringList ConcatInputArguments(const QString& listPath)
{
    return {QStringLiteral("-f"), QStringLiteral("concat"), QStringLiteral("-safe"),
            QStringLiteral("0"), QStringLiteral("-i"), listPath};
}

bool WriteConcatList(const QString& listPath, const QStringList& partPaths, ConcatListEnd end)
{
    QFile::remove(listPath);
    if (std::any_of(partPaths.begin(), partPaths.end(), HasLineBreak))
        return false;
    QString text = ConcatListText(partPaths);
    if (end == ConcatListEnd::ExtraEmptyLine)
        text += QStringLiteral("\r\n");
    // QSaveFile collects the text in a temporary file; a failed write makes commit() return false,
    // so write() needs no check.
    QSaveFile file(listPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace vantrel
