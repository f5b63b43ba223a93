#pragma once
// The frame edit run's work files: the item's and the intro's files in the scratch tree
// (runs/scratch_folder.h), which the stages and the command builders name only through these,
// the files in the data folder (AppDataDir), and the one frame-file count.

#include <QString>
#include <cstdint>

namespace vantrel {

struct FrameContext;

// The frame folders, relative to the scratch tree (for RecreateScratchFolder and
// DeleteScratchFolder): the item's extracted and composed frames, the intro's frames.
inline const QString kItemFramesFolder = QStringLiteral("Images");
inline const QString kIntroFramesFolder = QStringLiteral("Head");
// The same folders as paths ending in "/": Merg/Images/, Merg/Head/.
QString ItemFramesPath(const QString& scratchRoot);
QString IntroFramesPath(const QString& scratchRoot);
// The item's and the intro's extracted sound: Merg/Tmp.mp3, Merg/HeadA.mp3.
QString ItemSoundPath(const QString& scratchRoot);
QString IntroSoundPath(const QString& scratchRoot);
// The concat lists of the joins with the intro: Merg/List.txt (video, or the encoded parts),
// Merg/List2.txt (sound).
QString VideoJoinListPath(const QString& scratchRoot);
QString AudioJoinListPath(const QString& scratchRoot);

// The picture watermark's working copy: AppDataDir + "png" + its extension.
QString WatermarkCopyPath(const FrameContext& context);
// The background at the video's size, which the compositor draws first: AppDataDir + "Back.bmp".
QString BackgroundPicturePath(const FrameContext& context);
// The background scaled in its own format before it becomes "Back.bmp": AppDataDir + "Back" +
// the background's extension.
QString ScaledBackgroundPath(const FrameContext& context);
// The BMP path's work file, which each composed frame passes through: AppDataDir + "Tmp.bmp".
QString BmpWorkFilePath(const FrameContext& context);

// The number of files in a folder (0 when it cannot be read).
std::int64_t CountFiles(const QString& folder);

} // namespace vantrel
