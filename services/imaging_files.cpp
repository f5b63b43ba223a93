#include "services/imaging_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace vantrel {
namespace {

constexpr int kTemporaryNameAttempts = 8;

// Creates a file of a new, unused name beside the target, with the permissions a new file gets.
bool CreateSibling(const QString& path, QFile& file)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const quint32 number = QRandomGenerator::global()->generate();
        file.setFileName(path + QStringLiteral(".%1.part").arg(number, 8, 16, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo(file.fileName()).exists())
            return false; // the folder refuses, not the name
    }
    return false;
}

// Writes the bytes to a new file beside the target and renames it over the target. The rename
// replaces the target in one step; on any failure the new file goes and the target stays. No
// flush to disk: these are work files, and a flush per frame would cost more than the encoding.
bool ReplaceFileContent(const QString& path, const QByteArray& bytes)
{
    QFile file;
    if (!CreateSibling(path, file))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    const bool renamed =
        written && std::rename(QFile::encodeName(file.fileName()).constData(),
                               QFile::encodeName(path).constData()) == 0;
    if (!renamed) {
        file.remove();
        return false;
    }
    return true;
}

} // namespace

PictureEncoding JpegEncoding(int quality)
{
    return {"jpeg", std::clamp(quality, 0, 100)};
}

PictureEncoding EncodingOfExtension(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toUtf8();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix))
        return {};
    return {suffix};
}

QImage ReadPictureFile(const QString& path)
{
    // Qt refuses pictures above 128 MB by default; users pick background and watermark
    // pictures of 8000x8000 (244 MB with transparency), which the runs scale down at once.
    constexpr int kLargestPictureMegabytes = 512;
    if (QImageReader::allocationLimit() < kLargestPictureMegabytes)
        QImageReader::setAllocationLimit(kLargestPictureMegabytes);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QSize PictureFileSize(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isEmpty())
        return size;
    const QImage picture = ReadPictureFile(path);
    return picture.isNull() ? QSize() : picture.size();
}

bool WritePictureFile(const QImage& image, const QString& path, const PictureEncoding& encoding)
{
    return !path.isEmpty() && WritePictureBytes(path, EncodePicture(image, encoding));
}

QByteArray EncodePicture(const QImage& image, const PictureEncoding& encoding)
{
    if (image.isNull() || encoding.format.isEmpty())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoding.format);
    writer.setQuality(encoding.quality);
    writer.setCompression(encoding.compression);
    return writer.write(image) ? bytes : QByteArray();
}

bool WritePictureBytes(const QString& path, const QByteArray& bytes)
{
    return !bytes.isEmpty() && !path.isEmpty() && ReplaceFileContent(path, bytes);
}

QImage DecodePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace vantrel
