#include "runs/frame/frame_files.h"

#include <QDir>

namespace vantrel {

QString WatermarkCopyPath(const FrameContext& context)
{
    return context.host.AppDataDir() + QStringLiteral("png") + context.run.watermarkExtension;
}

QString BackgroundPicturePath(const FrameContext& context)
{
    return context.host.AppDataDir() + QStringLiteral("Back.bmp");
}

std::int64_t CountFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
}

} // namespace vantrel
