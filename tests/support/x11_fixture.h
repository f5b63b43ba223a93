#pragma once
// Runs tests/programs/x11-window-fixture on the current $DISPLAY and reads what it reports: the
// ids of its windows, then the clicks and close requests they get. The program ends with the
// object (or when its last window closes).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vantrel {

class X11Fixture {
public:
    // Starts the program with the window description (see the program's own comment) and waits
    // until every window is mapped. False when it did not get there.
    bool start(const QStringList& windowArguments);
    ~X11Fixture();

    std::int32_t topLevel(int index = 0) const { return topLevels_.value(index); }
    std::int32_t child(int index) const { return children_.value(index); }
    qint64 pid() const { return process_.processId(); }

    // The next reported line that starts with `prefix`, waiting up to timeoutMs; lines before it
    // are taken. Empty when none came.
    QString waitForLine(const QString& prefix, int timeoutMs = 3000);
    // Whether the program has ended (within timeoutMs).
    bool waitForEnd(int timeoutMs = 3000);

private:
    QString nextLine(int timeoutMs);

    QProcess process_;
    QList<std::int32_t> topLevels_;
    QList<std::int32_t> children_;
};

} // namespace vantrel
