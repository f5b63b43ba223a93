#pragma once
// Status texts end with the time an item has taken ("耗时：0:00:07"), which depends on how busy
// the machine is: tests compare them with that time written as "t".

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace vantrel::test {

inline QString WithoutElapsed(QString text)
{
    static const QRegularExpression elapsed(QStringLiteral("\\d+:\\d\\d:\\d\\d$"));
    return text.replace(elapsed, QStringLiteral("t"));
}

inline QStringList WithoutElapsed(const QStringList& texts)
{
    QStringList out;
    for (const QString& text : texts)
        out << WithoutElapsed(text);
    return out;
}

} // namespace vantrel::test
