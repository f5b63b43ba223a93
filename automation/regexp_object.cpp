#include "automation/regexp_object.h"

#include "automation/automation_error.h"
#include "automation/mod_window.h"

namespace vantrel {

namespace {

// The replacement text of one match: "$1".."$99" a group, "$&" the match, "$$" a dollar sign;
// any other "$" stays as written, so does a group number the pattern does not have. A second
// digit belongs to the number only when that makes a group the pattern has.
QString Expand(const QString& replacement, const QRegularExpressionMatch& match)
{
    QString out;
    const int groups = match.regularExpression().captureCount();
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        if (c != u'$' || next.isNull()) {
            out += c;
        } else if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            out += match.captured(0);
            ++i;
        } else if (next.isDigit() && next != u'0' && next.digitValue() <= groups) {
            int group = next.digitValue();
            ++i;
            if (i + 1 < replacement.size() && replacement[i + 1].isDigit()
                && group * 10 + replacement[i + 1].digitValue() <= groups) {
                group = group * 10 + replacement[i + 1].digitValue();
                ++i;
            }
            out += match.captured(group);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QRegularExpression RegExpObject(const QString& pattern)
{
    // "^", "$" and "." treat CR as a line end too, as the lists' CR LF lines need.
    static const QString lineEndsCrOrLf = QStringLiteral("(*ANYCRLF)");
    QRegularExpression expression(lineEndsCrOrLf + pattern,
                                  QRegularExpression::CaseInsensitiveOption
                                      | QRegularExpression::MultilineOption);
    if (!expression.isValid()) {
        throw AutomationError(
            AutomationError::BadPattern, QStringLiteral("RegExp"),
            QStringLiteral("not a valid regular expression: \"%1\" (%2 at offset %3)")
                .arg(pattern, expression.errorString())
                .arg(std::max<qsizetype>(0, expression.patternErrorOffset() - lineEndsCrOrLf.size())));
    }
    return expression;
}

bool RegExpTest(const QString& text, const QString& pattern)
{
    return RegExpObject(pattern).match(text).hasMatch();
}

QString RegExpReplace(const QString& text, const QString& pattern, const QString& replacement)
{
    QString out;
    qsizetype copiedUpTo = 0;
    QRegularExpressionMatchIterator matches = RegExpObject(pattern).globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).sliced(copiedUpTo, match.capturedStart() - copiedUpTo);
        out += Expand(replacement, match);
        copiedUpTo = match.capturedEnd();
    }
    out += QStringView(text).sliced(copiedUpTo);
    return out;
}

} // namespace vantrel
