#include "runs/frame/frame_commands.h"

#include "runs/scratch_folder.h"

namespace vantrel {

QString FramePattern(const EditOptions& options)
{
    return IsTicked(options.ChBackup) ? QStringLiteral("%09d.jpg") : QStringLiteral("%06d.jpg");
}

QStringList IntroFramesCommand(const QString& introPath, const QString& scratchRoot, const EditOptions& options)
{
    return {QStringLiteral("-i"), introPath, QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("image2"),
            QStringLiteral("-q:v"), QStringLiteral("0"), QStringLiteral("-sn"), QStringLiteral("-an"),
            QStringLiteral("-r"), QStringLiteral("25"),
            ScratchPath(scratchRoot, QStringLiteral("Head/") + FramePattern(options))};
}

QStringList IntroAudioCommand(const QString& introPath, const QString& scratchRoot)
{
    return {QStringLiteral("-i"), introPath, QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("mp3"),
            QStringLiteral("-q:a"), QStringLiteral("0"), QStringLiteral("-vn"), QStringLiteral("-f"),
            QStringLiteral("mp3"), QStringLiteral("-b:a"), QStringLiteral("192k"), QStringLiteral("-ar"),
            QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2"),
            ScratchPath(scratchRoot, QStringLiteral("HeadA.mp3"))};
}

} // namespace vantrel
