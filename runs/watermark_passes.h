#pragma once
// The picture and text watermark passes of the plain edit run. The picture watermark lays a
// PNG over the video with the movie source and the overlay filter, optionally scaled to a size
// that depends on the video's area; the text watermark draws a text with drawtext at one of six
// positions, at the font size fitted on the measuring label. Command builders are pure; the
// picture steps work on files. The frame run names its picture's working copy the same way.

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

// The extension of the picture's working copies: the picture's own, in lower case (a ".PNG"
// picture's copy is "png.png"), or ".png" when it holds a character that the filter graph reads
// as syntax. The picture's format is found from its content either way.
QString WatermarkCopyExtension(const QString& picturePath);

// The chosen picture as the run prepares it once: its working copies' extension, its size in
// pixels (0 when the probe cannot read it), and its copy in the data folder.
struct WatermarkPicture {
    QString path;      // the chosen picture
    QString extension; // ".png"
    int width = 0;
    int height = 0;
    QString workCopy;  // data folder + "SYTmp" + extension

    // The working copy that the filter reads from the job's working folder (the data folder).
    QString FilterFile() const { return QStringLiteral("png") + extension; }
};

// Copies the picture to the data folder and probes its size.
WatermarkPicture PrepareWatermarkPicture(const QString& picturePath, const QString& appDataDir);

struct PictureSize {
    double width = 0;
    double height = 0;
};

// The sizing rule: a picture smaller in area than a tenth of the reference size gets a tenth
// of the reference width; one larger than three tenths gets three tenths of the video's own
// width; the height follows the picture's proportions. No new size between the two, or for a
// picture whose size is unknown.
std::optional<PictureSize> NewWatermarkSize(int pictureWidth, int pictureHeight, int referenceWidth,
                                            int referenceHeight, int videoWidth);

// Makes the data folder's "png" + extension for one row: scaled to the new size with `zoom`
// (when the scale is not 1), else a copy of the picture. An old file is removed first, so that
// a picture that cannot be read leaves no earlier row's watermark behind.
enum class WatermarkFile {
    Made,
    BelowOnePixel, // scaled to the video, a side of the picture is under one pixel (a 2x2 video)
    NotMade,       // the picture could not be read, scaled (a GIF cannot be written) or copied
};
WatermarkFile MakeWatermarkFile(const WatermarkPicture& picture, const std::optional<PictureSize>& newSize, bool zoom,
                                const QString& appDataDir);

// "-vf movie=FILE[watermark];[in][watermark] overlay=POSITION" for the working copy FILE
// ("png.png", "png.jpg"), followed by the even-size crop for a video with an odd side (the H.264
// encoder takes only even sides).
QStringList WatermarkFragment(const QString& filterFile, const QString& overlayPosition, bool oddSide = false);

// The picture watermark pass: the input re-encoded with the watermark at the row's bit rate,
// reduced to the foreground size when a background follows, compressed when asked; the sound
// copied when the MP4 can hold it (soundCopies), else encoded to AAC.
QStringList PictureWatermarkCommand(const QString& inputPath, bool soundCopies, const QStringList& watermark,
                                    const QString& bitRate, const QStringList& size,
                                    const QStringList& compression, const QString& outputPath);

// Where the text goes, by its placement index: 0 top right, 1 bottom right, 2 top left, 3 bottom
// left, 4 bottom centre, 5 top centre; no margin, not rounded.
struct TextPoint {
    double x = 0;
    double y = 0;
};
TextPoint TextPosition(int positionIndex, int videoWidth, int videoHeight, int labelWidth, int labelHeight);

struct TextWatermarkInput {
    QStringList cut;     // the time cut, when the pass reads the source itself
    QString inputPath;
    QString fontFile;    // as the filter is to read it (already resolved)
    QString text;        // exactly as typed
    TextPoint position;
    int fontSize = 0;
    QString colourName;  // the tool's colour name
    QString bitRate;
    QStringList compression; // CompressionFragment: this pass is the row's last
    bool soundCopies = true; // the input's sound can be copied into an MP4 (else AAC)
    QString outputPath;
};

// The text watermark pass: the video re-encoded as H.264 at the row's bit rate with the text
// drawn in displayed pixels (DrawnTextFilter).
QStringList TextWatermarkCommand(const TextWatermarkInput& input);

} // namespace vantrel
