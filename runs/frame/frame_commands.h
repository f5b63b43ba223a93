#pragma once
// The tool commands of the frame edit run as pure functions of the settings and the item's
// records (runs/frame/frame_item.h). Every command is an argument list, one element per
// argument; an empty fragment is an empty list. Paths under the scratch tree come from
// runs/scratch_folder.h.

#include "runs/frame/frame_item.h"
#include "runs/run_settings.h"

#include <QString>
#include <QStringList>

namespace vantrel {

// The JPEG-to-AVI tool of the program folder.
inline const QString kJpgToAviTool = QStringLiteral("JpgToAvi.exe");

// The digits of the frame files' names: nine for the alternative assembly, else six
// (runs/frame_file_names.h).
int FrameNameDigits(const RunSettings& options);
// The media tool's pattern of the item's and the intro's frame files ("%06d.jpg" / "%09d.jpg").
QString FramePattern(const RunSettings& options);

// The intro's frames into Merg/Head and its audio into Merg/HeadA.mp3, once per run. The frames
// are written in square pixels (SquarePixelsFilter), so that the assembly fits them into each
// item's size in their displayed shape.
QStringList IntroFramesCommand(const QString& introPath, const QString& scratchRoot, const RunSettings& options);
QStringList IntroAudioCommand(const QString& introPath, const QString& scratchRoot);

// A picture of non-square pixels at its displayed size (the item's video size) in square pixels,
// "scale=W:H,setsar=1,", in front of the filters that work in displayed pixels (the crop, the
// watermark's place and size); empty for square pixels. The tool's filters see stored pixels:
// a 720x576 picture shown 1024x576 took the crop for 1024 pixels and the watermark stretched.
QString ShownPictureFilter(const ItemSource& source);

// The crop job's filter and bit rate: "-vf crop=W:H:X:Y -b:v <width cell>k -y -q:v 0 -q:a 0".
QStringList CropJobFragment(const ItemSource& source, const CropGeometry& crop);
// The crop-only job, the whole processing of an item when the crop is all it asks for.
QStringList CropOnlyCommand(const ItemSource& source, const CropGeometry& crop, const QStringList& compression);

// "-s W:H" of the foreground with a background, and for a picture of non-square pixels, whose
// frames are extracted at their displayed size; else empty.
QStringList ForegroundScaleFragment(const ItemSource& source, QSize foreground, const RunSettings& options);
// With the random crop the crop of the frame extraction, followed by the foreground's size (with a
// background) or the video's size; else empty.
QStringList CropFilterFragment(const ItemSource& source, const CropGeometry& crop, QSize foreground,
                               const RunSettings& options);
// The media tool's picture overlay of the watermark's working copy ("png.png", "png.jpg" ...,
// a plain file name in the tool's working folder) at the place OverlayPosition names, on the
// picture at its displayed size.
QStringList OverlayFragment(const RunSettings& options, const QString& workingCopyName, const ItemSource& source);

// The picture filters of the frame extraction, in the order they stand in its command.
struct ExtractionFilters {
    QStringList overlay;         // the picture watermark's overlay, or empty
    QStringList crop;            // the random crop's filter, or empty
    QStringList foregroundScale; // the foreground's size, or empty
};

// The item's audio into Merg/Tmp.mp3 and its frames into Merg/Images at 25 per second.
QStringList AudioExtractionCommand(const ItemSource& source, const ItemTrim& trim, const QString& scratchRoot);
QStringList FrameExtractionCommand(const ItemSource& source, const ItemTrim& trim, const ExtractionFilters& filters,
                                   const QString& scratchRoot, const RunSettings& options);

// The file the assembly writes first: Merg/Main.avi (alternative assembly), Merg/Main.mp4 (intro) or the output.
QString AssemblyTarget(const RunSettings& options, const QString& scratchRoot, const QString& outputPath);

// The arguments of the JPEG-to-AVI tool: frame folder, frame count, frame rate in tenths of a
// frame per second (always the working frame rate, runs/working_frame_rate.h), width, height,
// output AVI.
QStringList JpgToAviArguments(const QString& frameFolder, std::int64_t frameCount, const QString& widthText,
                              const QString& heightText, const QString& outputAvi);
// The intro's frames of Merg/Head into Merg/Head.avi.
QStringList IntroAviArguments(const ItemSource& source, const QString& scratchRoot, std::int64_t introFrames);

// The direct assembly: the composed frames and Merg/Tmp.mp3 into the assembly target at 1.5
// times the row's bit rate (kbit/s).
QStringList DirectAssemblyCommand(const QString& target, const QString& scratchRoot, const QStringList& compression,
                                  double bitRate);

} // namespace vantrel
