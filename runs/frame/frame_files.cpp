/*
 * Builds work file paths by joining fixed names to the scratch root or the data folder, so that
 * writers and readers of a file agree on its place. The path functions neither create nor check
 * anything; CountFiles alone looks at the disk.
 */
#include "runs/frame/frame_files.h"

#include "runs/frame/frame_context.h"
#include "runs/scratch_folder.h"

#include <QDir>

namespace vantrel {

QString ItemFramesPath(const QString& scratchRoot)
{
    return ScratchPath(scratchRoot, kItemFramesFolder + QLatin1Char('/'));
}

QString IntroFramesPath(const QString& scratchRoot)
{
    return ScratchPath(scratchRoot, kIntroFramesFolder + QLatin1Char('/'));
}

QString ItemSoundPath(const QString& scratchRoot)
{
    return ScratchPath(scratchRoot, QStringLiteral("Tmp.mp3"));
}

QString IntroSoundPath(const QString& scratchRoot)
{
    return ScratchPath(scratchRoot, QStringLiteral("HeadA.mp3"));
}

QString VideoJoinListPath(const QString& scratchRoot)
{
    return ScratchPath(scratchRoot, QStringLiteral("List.txt"));
}

QString AudioJoinListPath(const QString& scratchRoot)
{
    return ScratchPath(scratchRoot, QStringLiteral("List2.txt"));
}

QString WatermarkCopyPath(const FrameContext& context)
{
    // The name follows straight after the folder text, and the extension must be set first: ".jpg"
    // gives "png.jpg".
    return context.host.AppDataDir() + QStringLiteral("png") + context.run.watermarkExtension;
}

QString BackgroundPicturePath(const FrameContext& context)
{
    return context.host.AppDataDir() + QStringLiteral("Back.bmp");
}

QString ScaledBackgroundPath(const FrameContext& context)
{
    // With the extension ".bmp" this is the same file as BackgroundPicturePath; with ".png" it is
    // "Back.png".
    return context.host.AppDataDir() + QStringLiteral("Back") + context.run.backgroundExtension;
}

QString BmpWorkFilePath(const FrameContext& context)
{
    return context.host.AppDataDir() + QStringLiteral("Tmp.bmp");
}

std::int64_t CountFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size();
}

} // namespace vantrel
