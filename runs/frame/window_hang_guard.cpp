#include "runs/frame/media_tool_wait.h"

namespace vantrel {

namespace {

class PendingHangGuard : public ToolHangGuard {
public:
    void ClearHangingTool() override {}
};

} // namespace

std::unique_ptr<ToolHangGuard> MakeWindowHangGuard()
{
    return std::make_unique<PendingHangGuard>();
}

} // namespace vantrel
