#pragma once
// The background picture pass of the plain edit run: the picture at the video's size (blurred
// on request), turned into a five-second video of 125 stills, looped by the concat input to the
// length of the result, trimmed to it, and laid under the video with the overlay filter at a
// tenth of the width and height from the top left corner, reduced to 80 % so that it lies
// wholly inside. The command builders are pure; the
// picture steps work on files.

#include <QString>
#include <QStringList>

namespace vantrel {

// The sizes of one row's background, from the video's width and height in pixels.
struct BackgroundGeometry {
    int foregroundWidth = 0;  // 0.8 × width rounded (halves to even), made even
    int foregroundHeight = 0; // the same for the height
    int offsetX = 0;          // 0.1 × width rounded
    int offsetY = 0;          // 0.1 × height rounded
};

BackgroundGeometry BackgroundGeometryFor(int width, int height);

// "-s W:H": the foreground size, for the commands that reduce the video onto the background.
QStringList SizeFragment(const BackgroundGeometry& geometry);

// How often the five-second still video is listed to cover the length (seconds): length / 5
// + 0.5, rounded halves to even.
int LoopCount(double length);

// The number of stills and their file names in the stills folder (000001.jpg ...).
inline constexpr int kBackgroundStills = 125;
QString StillFileName(int number);

// The source's sound, cut like the video, as MP3.
QStringList BackgroundAudioCommand(const QStringList& cut, const QString& sourcePath, const QString& mp3Path);
// The stills at the working frame rate: exactly five seconds of background, whose rate the overlay
// gives the result.
QStringList StillVideoCommand(const QString& stillsFolder, const QString& bitRate, const QString& videoPath);
// The loop list joined by stream copy.
QStringList LoopCommand(const QString& listPath, const QString& loopedPath);
// The looped background cut to the length.
QStringList TrimCommand(const QString& lengthText, const QString& loopedPath, const QString& videoPath);

// The overlay of the foreground, scaled to the foreground size, onto the background, with the
// source's sound when there is one (mp3Path empty: the result has the foreground's streams only).
struct OverlayInput {
    QString mp3Path;
    QString backgroundPath;
    QString foregroundPath;
    BackgroundGeometry geometry;
    QString bitRate;
    QStringList compression;
    QString outputPath;
    bool oddSide = false; // the video has an odd side: the result is cropped to even sides
};
QStringList OverlayCommand(const OverlayInput& input);

// Back.jpg: the background picture scaled to exactly width × height, and with `blur` softened
// (radius 30) and saved again at JPEG quality 94. False when no picture was made; the target is
// then removed, so that an earlier row's picture is never taken for this one.
bool MakeBackgroundPicture(const QString& picturePath, const QString& target, int width, int height, bool blur);

// Copies Back.jpg into the stills folder 125 times. False when a copy failed.
bool CopyStills(const QString& picture, const QString& stillsFolder);

} // namespace vantrel
