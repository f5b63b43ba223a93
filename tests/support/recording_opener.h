#pragma once
// A stand-in for xdg-open, first on PATH while the object lives: every call appends one line to a
// record, its arguments separated by TABs, so tests see what the editor asked the desktop to open.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantrel::test {

class RecordingOpener {
public:
    // Makes folder/xdg-open; folder must exist.
    explicit RecordingOpener(const QString& folder);
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    bool Installed() const { return installed_; }

    // The calls so far, one TAB-joined argument list each. The stand-in runs detached, so this
    // waits up to timeoutMs for at least expectedCalls calls.
    QStringList Calls(int expectedCalls, int timeoutMs = 5000) const;

    // Forgets the calls recorded so far.
    void Forget() const;

private:
    QString record_;
    QByteArray savedPath_;
    bool installed_ = false;
};

} // namespace vantrel::test
