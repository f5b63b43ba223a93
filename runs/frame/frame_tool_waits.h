#pragma once
// The waits of the frame run's later stages, on the item whose row and clock they show.

#include "runs/frame/frame_context.h"
#include "runs/frame/frame_item.h"

namespace vantrel {

// The guarded wait (media_tool_wait.h) for the item, with the run's hang guard.
void WaitForItemTool(FrameContext& context, const ItemSource& source, const QString& watchedFile,
                     const ToolWaitText& cellText, const ToolWaitText& panelText);

// An unguarded wait until no job of the run's group with the tool's name runs, showing the texts at every pass; it does
// not read the stop flag.
void WaitShowingElapsed(FrameContext& context, const ItemSource& source, const QString& executableName,
                        const std::function<QString(std::int64_t)>& cellText,
                        const std::function<QString(std::int64_t)>& panelText);

} // namespace vantrel
