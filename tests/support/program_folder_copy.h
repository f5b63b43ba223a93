#pragma once
// A copy of the program folder in a test's temporary folder, holding the real restarter and
// archiver, so that the restarter unpacks over (and restarts from) the copy. Its messages go to
// a log file instead of the screen.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace vantrel::test {

inline constexpr int kEndedBySignal = -1;
inline constexpr int kDidNotEnd = -2;

// A user without privileges to run the restarter as: "nobody", when this test runs as root
// (only root can start a program as another user); nothing otherwise.
struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
};
std::optional<OtherUser> UnprivilegedUser();

// Hands the file or folder (and everything below a folder) to the user.
bool GiveTo(const QString& path, const OtherUser& user);

// A child-process modifier (QProcess::setChildProcessModifier) that runs the child as the user;
// a child that cannot become the user ends at once with status 127.
std::function<void()> AsUser(const OtherUser& user);

class ProgramFolderCopy {
public:
    // Copies Rolvane and WinRAR into `folder` (created) and sends the restarter's messages to
    // folder/../rolvane.log for the object's lifetime.
    explicit ProgramFolderCopy(const QString& folder);
    ~ProgramFolderCopy();
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    bool Ready() const { return ready_; }
    // The folder, without a final "/".
    QString Path() const { return folder_; }
    QString File(const QString& name) const { return folder_ + u'/' + name; }

    // Runs the copy's restarter to its end, in the copy as the editor starts it: its exit code,
    // kEndedBySignal, or kDidNotEnd (it is then ended). `restarter` is its file in the copy: a copy under a name of its own ends
    // itself, and nothing else, by that name.
    int RunRestarter(const QStringList& arguments, int timeoutMs = 30000,
                     const QString& restarter = QStringLiteral("Rolvane")) const;
    // The same, run as another user.
    int RunRestarterAs(const OtherUser& user, const QStringList& arguments, int timeoutMs = 30000) const;

    // The restarter's log lines so far ("beep", "message<TAB>icon<TAB>text").
    QStringList Log() const;
    // Waits up to timeoutMs for a log line that starts with `prefix`.
    bool WaitForLog(const QString& prefix, int timeoutMs = 30000) const;

private:
    QString folder_;
    QString log_;
    bool ready_ = false;
};

} // namespace vantrel::test
