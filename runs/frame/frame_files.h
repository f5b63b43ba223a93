#pragma once
// The frame edit run's files in the data folder (AppDataDir) and the one frame-file count.

#include "runs/frame/frame_context.h"

#include <QString>
#include <cstdint>

namespace vantrel {

// The picture watermark's working copy: AppDataDir + "png" + its extension.
QString WatermarkCopyPath(const FrameContext& context);
// The background at the video's size, which the compositor draws first: AppDataDir + "Back.bmp".
QString BackgroundPicturePath(const FrameContext& context);

// The number of files in a folder (0 when it cannot be read).
std::int64_t CountFiles(const QString& folder);

} // namespace vantrel
