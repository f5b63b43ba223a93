/*
 * Turns lists of fields into single escaped UTF-8 lines on standard output and messages into lines
 * on standard error. Each write is flushed at once, so a reader at the other end of a pipe sees an
 * event when it happens.
 */
#include "output_text.h"

#include <cstdio>

namespace vantrel {

QString EscapedField(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash needs escaping too: otherwise a field with a backslash followed by "t"
        // would print the same as one with a TAB.
        case u'\\': escaped += QStringLiteral("\\\\"); break;
        case u'\t': escaped += QStringLiteral("\\t"); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

void PrintLine(const QStringList& fields)
{
    QStringList escaped;
    for (const QString& field : fields)
        escaped << EscapedField(field);
    const QByteArray line = escaped.join(u'\t').toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void PrintError(const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace vantrel
