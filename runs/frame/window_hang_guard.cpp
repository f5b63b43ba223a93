#include "runs/frame/media_tool_wait.h"

#include "automation/window.h"
#include "runs/media_tool.h"
#include "services/tool_jobs.h"

namespace vantrel {

namespace {

// How long one look for the tool's window lasts: two tries, half a second apart.
constexpr std::int32_t kWindowSearchSeconds = 1;

class WindowHangGuard : public ToolHangGuard {
public:
    void ClearHangingTool(ToolJobGroup& jobs) override
    {
        // A tool that hangs shows a window titled exactly with its name (an error box).
        if (window_.GetWindowHwndByTitle(kMediaTool, kWindowSearchSeconds) == 0)
            return;
        if (jobs.EndJobHolding(window_.ProcessID(), ToolJobEnd::Hang))
            window_.CloseWindow();
    }

private:
    clsWindow window_;
};

} // namespace

std::unique_ptr<ToolHangGuard> MakeWindowHangGuard()
{
    return std::make_unique<WindowHangGuard>();
}

} // namespace vantrel
