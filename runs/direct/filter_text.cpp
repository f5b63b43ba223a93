/*
 * Escapes text with one backslash pass per reading level, innermost level first, because the tool
 * undoes the outermost first.
 */
#include "runs/direct/filter_text.h"

namespace vantrel {

namespace {

QString BackslashBefore(const QString& text, const QString& specials, bool blanksToo)
{
    QString escaped;
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (specials.contains(c) || (blanksToo && c.isSpace()))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

} // namespace

QString FilterGraphValue(const QString& value)
{
    // The option level trims blanks around a value: escaped blanks survive it.
    const QString optionLevel = BackslashBefore(value, QStringLiteral("\\':"), true);
    // Also doubles the backslashes just added: a:b becomes a\:b and then a\\:b.
    return BackslashBefore(optionLevel, QStringLiteral("\\'[],;"), false);
}

QString DrawtextText(const QString& text)
{
    // 50% becomes 50\% here and 50\\\\% after both passes.
    return FilterGraphValue(BackslashBefore(text, QStringLiteral("\\%"), false));
}

} // namespace vantrel
