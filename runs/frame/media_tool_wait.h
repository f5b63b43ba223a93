#pragma once
// The guarded wait of the frame edit run: it waits until no media tool job of the run is left,
// shows the caller's progress texts at every pass, clears a tool that hangs with a window of its
// own (besides the group's own hang guard), and honours the stop button by ending the run's
// running jobs and leaving.

#include "platform/steady_moment.h"
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace vantrel {

class RunHost;
class ToolJobGroup;

// Clears a hanging media tool: looks (for about half a second) for a top-level window titled
// exactly "DuzEdeda.exe"; when one shows and belongs to a job of the run, ends that job and
// closes the window. A window of another program is left alone. One object serves a whole run.
class ToolHangGuard {
public:
    virtual ~ToolHangGuard() = default;
    virtual void ClearHangingTool(ToolJobGroup& jobs) = 0;
};

// The guard on the window automation of the desktop.
std::unique_ptr<ToolHangGuard> MakeWindowHangGuard();

// The caller's status texts of one pass, from the watched file's size in megabytes (the last
// size measured while the file cannot be read; 0 before the first) and the elapsed seconds.
using ToolWaitText = std::function<QString(double megabytes, std::int64_t elapsed)>;

struct ToolWaitItem {
    int row = 0;
    SteadyMoment itemStart;
    QString watchedFile; // empty: no size is measured
};

void WaitForMediaTool(RunHost& host, ToolJobGroup& jobs, ToolHangGuard& guard, const ToolWaitItem& item,
                      const ToolWaitText& cellText, const ToolWaitText& panelText);

// The size number of a file in megabytes (three decimals); `last` when it cannot be measured.
double MeasuredMegabytes(const QString& file, double last = 0);

} // namespace vantrel
