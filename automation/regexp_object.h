#pragma once
// The library's regular-expression object: JavaScript-style patterns (\d, \s, lazy quantifiers,
// groups, classes with ranges), letter case ignored, "^" and "$" at every line start and end
// (CR, LF or CR LF). It is PCRE2 through QRegularExpression: std::regex recurses once per
// character it matches and overflows the stack on the long lines that control texts can give.

#include <QRegularExpression>
#include <QString>

namespace vantrel {

// The compiled pattern; a pattern that is not a valid regular expression throws
// AutomationError (BadPattern) naming the fault and where it is.
QRegularExpression RegExpObject(const QString& pattern);

} // namespace vantrel
