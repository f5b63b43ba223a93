#pragma once
// How the streams of an MP4 that a job writes are encoded, where the source's own form will not do.

#include <QStringList>

namespace vantrel {

// 8-bit 4:2:0: the only H.264 picture that phones, browsers and TVs all play. The encoder would
// otherwise keep a 10-bit or 4:2:2 source's format (High 10, High 4:2:2).
inline const QStringList kPlayablePicture = {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};

// The picture of the passes that draw text (text watermark, subtitle parts): H.264 at the row's
// bit rate, a key frame at least every 150 frames. MPEG-4 Part 2 at "-q:v 0" ignored the bit
// rate and wrote three to four times the source's.
inline const QStringList kTextPassVideoCodec = {QStringLiteral("-vcodec"), QStringLiteral("libx264"),
                                                QStringLiteral("-x264opts"),
                                                QStringLiteral("keyint=150:min-keyint=15")};

// The sound kept in step with the picture by a job that writes it apart from the picture: silence
// in front of sound that starts after the first frame (cameras, edited clips). An MP3 keeps no
// start time and a tempo change would not scale it, so such sound played early.
inline const QString kSoundFromPictureStartFilter = QStringLiteral("aresample=async=1:first_pts=0");
inline const QStringList kSoundFromPictureStart = {QStringLiteral("-af"), kSoundFromPictureStartFilter};

// Silence as an input of the media tool (44.1 kHz, two channels): the sound of a clip or an item
// that has none.
inline const QStringList kSilentSoundInput = {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                              QStringLiteral("anullsrc=r=44100:cl=stereo")};

// The sound of a job that writes an MP4: copied when the MP4 can hold it as it is, else encoded
// to AAC (a camera's PCM sound cannot be copied into an MP4 at all).
inline QStringList SoundFragment(bool soundCopies)
{
    if (soundCopies)
        return {QStringLiteral("-acodec"), QStringLiteral("copy")};
    return {QStringLiteral("-acodec"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("192k")};
}

} // namespace vantrel
