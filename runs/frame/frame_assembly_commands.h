#pragma once
// The tool commands that put an item's frames and audio back together, as pure functions of the
// scratch root, the row's cells and the settings. Every command is an argument list; the
// scratch paths come from runs/scratch_folder.h.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vantrel {

// The codec arguments kept by the fast-mode box (" -vcodec libx264 ") as list elements.
QStringList VideoCodecArguments(const QString& videoCodecArgs);

// The row's cells that the assembly passes on as the grid holds them.
struct AssemblyCells {
    QString width;
    QString height;
    QString bitRate; // kbit/s
};

// Silence of the given length in the form of the extracted audio (MP3, 192 kbit/s, 44100 Hz, two
// channels), for a source or an intro without sound: every assembly joins an audio file.
QStringList SilentAudioCommand(double seconds, const QString& target);

// Alternative processing: JpgToAvi turns every file of the frame folder into Merg/Main.avi.
QStringList MainAviCommand(const QString& scratchRoot, std::int64_t frameFiles, const AssemblyCells& cells);

// Alternative processing with the intro: the intro's AVI and audio joined in front of the item's.
QStringList IntroVideoJoinCommand(const QString& scratchRoot);
QStringList IntroAudioJoinCommand(const QString& scratchRoot);
QStringList IntroVideoJoinParts(const QString& scratchRoot);
QStringList IntroAudioJoinParts(const QString& scratchRoot);

// Alternative processing: audio and AVI muxed into the output (the joined M.mp3 and M.avi with
// the intro, Tmp.mp3 and Main.avi without).
QStringList MuxCommand(const QString& scratchRoot, bool withIntro, const AssemblyCells& cells,
                       const QString& videoCodecArgs, const QString& outputPath);

// Direct processing with the intro: intro and main part encoded side by side, then joined by
// stream copy into the output. The intro is fitted into the item's size in its own shape with
// square pixels (FittedPictureFilter): stretched, it carried a pixel shape that the join gave
// the whole result (a portrait intro made a landscape video display 9:16).
QStringList IntroEncodeCommand(const QString& scratchRoot, const AssemblyCells& cells, const QString& videoCodecArgs);
QStringList MainEncodeCommand(const QString& scratchRoot, const AssemblyCells& cells, const QString& videoCodecArgs);
QStringList EncodedPartsJoinCommand(const QString& scratchRoot, const QString& outputPath);
QStringList EncodedParts(const QString& scratchRoot);

} // namespace vantrel
