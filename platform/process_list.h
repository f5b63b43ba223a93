#pragma once
// The running processes, read from /proc. Zombies (ended but not yet reaped) and dying
// processes are left out: they no longer run.

#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace vantrel {

struct ProcessInfo {
    pid_t pid = 0;
    pid_t parentPid = 0;
    QString logicalName;   // see LogicalProcessName: "DuzEdeda.exe"
    uid_t uid = 0;
    QString userName;      // "" when the user id has no name
    QStringList arguments; // argv, argv[0] first
};

// Every live process in ascending process id order. An unreadable /proc gives an empty list.
QList<ProcessInfo> RunningProcesses();

// How many live processes carry the logical name, letter case ignored, counting no further
// than `enough`. The cheap form for polling waits: only processes whose command line could give
// the name are looked at closely.
int CountProcessesNamed(const QString& logicalName, int enough);

} // namespace vantrel
