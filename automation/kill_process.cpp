#include "automation/kill_process.h"

#include "platform/proc_files.h"
#include "platform/process_end.h"
#include "platform/process_list.h"

#include <QFileInfo>

namespace vantrel {

namespace {

// The length of a "[...]" list that starts at `open`, or -1 when the list is never closed
// (an unclosed bracket then stands for itself).
qsizetype ListLength(QStringView pattern, qsizetype open)
{
    qsizetype close = open + 1;
    if (close < pattern.size() && pattern[close] == u'!')
        ++close;
    if (close < pattern.size() && pattern[close] == u']')
        ++close; // a "]" right after the bracket belongs to the list
    while (close < pattern.size() && pattern[close] != u']')
        ++close;
    return close < pattern.size() ? close - open + 1 : -1;
}

bool InList(QStringView list, QChar c)
{
    const bool negated = list.startsWith(u'!');
    if (negated)
        list = list.sliced(1);
    bool found = false;
    for (qsizetype i = 0; i < list.size() && !found; ++i) {
        if (i + 2 < list.size() && list[i + 1] == u'-') {
            found = list[i] <= c && c <= list[i + 2];
            i += 2;
        } else {
            found = list[i] == c;
        }
    }
    return found != negated;
}

// Matches the whole of `text` against `pattern`; both are lower case already.
bool LikeMatch(QStringView text, QStringView pattern)
{
    if (pattern.isEmpty())
        return text.isEmpty();
    const QChar p = pattern.front();
    if (p == u'*') {
        for (qsizetype skip = 0; skip <= text.size(); ++skip) {
            if (LikeMatch(text.sliced(skip), pattern.sliced(1)))
                return true;
        }
        return false;
    }
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    qsizetype used = 1;
    bool same = false;
    if (p == u'?') {
        same = true;
    } else if (p == u'#') {
        same = c >= u'0' && c <= u'9';
    } else if (p == u'[' && ListLength(pattern, 0) > 0) {
        used = ListLength(pattern, 0);
        same = InList(pattern.sliced(1, used - 2), c);
    } else {
        same = p == c;
    }
    return same && LikeMatch(text.sliced(1), pattern.sliced(used));
}

// Ends the first process (in process id order) whose name matches and that `chosen` accepts.
template <typename Chosen>
int KillFirstProcess(const QString& executableName, Chosen chosen)
{
    for (const ProcessInfo& process : RunningProcesses()) {
        if (ProcessNameMatches(process.logicalName, executableName) && chosen(process.pid)) {
            EndProcess(process.pid);
            return 1;
        }
    }
    return 0;
}

} // namespace

bool ProcessNameMatches(const QString& processName, const QString& wanted)
{
    const QString name = processName.toLower();
    const QString pattern = wanted.toLower();
    return name == pattern || LikeMatch(name, QString(pattern + u'*'));
}

int KillProcessByName(const QString& executableName)
{
    return KillFirstProcess(executableName, [](pid_t) { return true; });
}

int KillProcessByNameIn(const QString& executableName, const QStringList& folders)
{
    // The kernel names a program by its real path: the folders are compared as real paths too.
    QStringList realFolders;
    for (const QString& folder : folders) {
        if (const QString real = QFileInfo(folder).canonicalFilePath(); !real.isEmpty())
            realFolders << (real == QLatin1String("/") ? real : real + u'/');
    }
    return KillFirstProcess(executableName, [&realFolders](pid_t pid) {
        const QString program = ExecutablePath(pid);
        return realFolders.contains(program.left(program.lastIndexOf(u'/') + 1));
    });
}

} // namespace vantrel
