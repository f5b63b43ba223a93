#pragma once
// A tool's argument list as one text, arguments separated by "|", so that command tables stay
// one line per case: Joined({"-i", "a b.mp4"}) -> "-i|a b.mp4".

#include <QStringList>

namespace vantrel::test {

inline QString Joined(const QStringList& arguments) { return arguments.join(QLatin1Char('|')); }

} // namespace vantrel::test
