#pragma once
// Picture files for the imaging operations. A picture is recognised by its content, never by its
// extension: the background work file "Back.bmp" may hold a JPEG. Every write goes to a temporary
// file beside the target that replaces the target only once the whole picture is written, so a
// failed save leaves the old file in place, also when the target is the picture's own source.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vantrel {

// How a picture is written: Qt's writer name and the settings that writer takes.
struct PictureEncoding {
    QByteArray format;   // "jpeg", "png", "bmp", "tiff"...
    int quality = -1;    // JPEG quality 0..100; -1 leaves the writer's default
    int compression = 0; // the writer's compression (TIFF: 1 is LZW)
};

// JPEG with the quality clamped to 0..100.
PictureEncoding JpegEncoding(int quality);

// The encoding that a target's extension names, compared without regard to case; an empty format
// when no installed writer serves it (GIF has none).
PictureEncoding EncodingOfExtension(const QString& path);

// The picture in the file; a null image when the file is missing or not a readable picture.
QImage ReadPictureFile(const QString& path);

// The picture's size, read without decoding the picture where the format allows; an invalid size
// when the file holds no readable picture.
QSize PictureFileSize(const QString& path);

// Writes the picture through a temporary file; false (and the target untouched) on any failure.
bool WritePictureFile(const QImage& image, const QString& path, const PictureEncoding& encoding);

// The picture's file content (empty when it cannot be encoded), for callers that write it more
// than once.
QByteArray EncodePicture(const QImage& image, const PictureEncoding& encoding);

// A picture written whole to a temporary file beside its target, not yet in place: callers that
// write on other threads than the one that decides when each target changes stage there and
// place here. Place() renames it over the target in one step (false when nothing was staged or
// the rename failed; the target is then as it was). A staged file that is never placed is removed.
class StagedPicture {
public:
    StagedPicture() = default;
    StagedPicture(QString target, QString staged);
    StagedPicture(StagedPicture&& other) noexcept;
    StagedPicture& operator=(StagedPicture&& other) noexcept;
    StagedPicture(const StagedPicture&) = delete;
    StagedPicture& operator=(const StagedPicture&) = delete;
    ~StagedPicture();

    bool IsEmpty() const { return staged_.isEmpty(); }
    bool Place();
    void Discard();

private:
    QString target_;
    QString staged_;
};

// The picture, or encoded content, staged beside the target; an empty StagedPicture on any
// failure. WritePictureFile is StagePicture followed by Place().
StagedPicture StagePicture(const QImage& image, const QString& path, const PictureEncoding& encoding);
StagedPicture StagePictureBytes(const QString& path, const QByteArray& bytes);

// The picture held in a file's content; a null image when it holds none.
QImage DecodePicture(const QByteArray& bytes);

} // namespace vantrel
