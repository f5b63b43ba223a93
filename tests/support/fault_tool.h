#pragma once
// The media tool that fails on purpose (tests/programs/vantrel-fault-tool) in a test's program
// folder, and a process of the media tool's name outside any run.

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace vantrel {

// Copies the fault tool into the folder under the media tool's file name "DuzEdeda". fault is
// "exit", "garbage", "half", "hang", "stall", "linger", "stray", "gate", "mute", "shrink",
// "rerate", "shorten", "full", "fsize" or "crash" ("" runs the real tool for every call; see
// tests/programs/vantrel-fault-tool); only calls with an argument containing `when` fail ("" every call). The
// settings go into this process's environment, which the runs' tool jobs inherit.
bool InstallFaultTool(const QString& programFolder, const QString& fault, const QString& when = QString());

// A process named "DuzEdeda" that no run started: it hangs in a folder of its own until the
// object goes.
class NamesakeProcess {
public:
    NamesakeProcess();
    ~NamesakeProcess();
    NamesakeProcess(const NamesakeProcess&) = delete;
    NamesakeProcess& operator=(const NamesakeProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether it still runs (it is this process's child, so its end is seen at once).
    bool Running() const;

private:
    QTemporaryDir folder_;
    pid_t pid_ = 0;
};

} // namespace vantrel
