#include "services/imaging_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <utility>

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

// Encodes the picture into the device as the encoding says; false when the writer refuses it.
bool WritePicture(QIODevice& device, const QImage& image, const PictureEncoding& encoding)
{
    QImageWriter writer(&device, encoding.format);
    writer.setQuality(encoding.quality);
    writer.setCompression(encoding.compression);
    return writer.write(image);
}

// A new file beside the target holding what `write` put into it; empty when the file could not
// be made or written (nothing is left behind then).
template <typename Write>
StagedPicture Staged(const QString& path, Write write)
{
    QFile file;
    if (path.isEmpty() || !CreateSibling(path, file))
        return {};
    const bool written = write(file) && file.flush();
    file.close();
    if (!written) {
        file.remove();
        return {};
    }
    return StagedPicture(path, file.fileName());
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
    return StagePicture(image, path, encoding).Place();
}

StagedPicture StagePicture(const QImage& image, const QString& path, const PictureEncoding& encoding)
{
    if (image.isNull() || encoding.format.isEmpty())
        return {};
    return Staged(path, [&](QFile& file) { return WritePicture(file, image, encoding); });
}

QByteArray EncodePicture(const QImage& image, const PictureEncoding& encoding)
{
    if (image.isNull() || encoding.format.isEmpty())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return WritePicture(buffer, image, encoding) ? bytes : QByteArray();
}

StagedPicture StagePictureBytes(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    return Staged(path, [&](QFile& file) { return file.write(bytes) == bytes.size(); });
}

StagedPicture::StagedPicture(QString target, QString staged)
    : target_(std::move(target))
    , staged_(std::move(staged))
{
}

StagedPicture::StagedPicture(StagedPicture&& other) noexcept
    : target_(std::move(other.target_))
    , staged_(std::exchange(other.staged_, QString()))
{
}

StagedPicture& StagedPicture::operator=(StagedPicture&& other) noexcept
{
    if (this != &other) {
        Discard();
        target_ = std::move(other.target_);
        staged_ = std::exchange(other.staged_, QString());
    }
    return *this;
}

StagedPicture::~StagedPicture() { Discard(); }

// The rename replaces the target in one step; no flush to disk: these are work files, and a
// flush per frame would cost more than the encoding.
bool StagedPicture::Place()
{
    if (staged_.isEmpty())
        return false;
    const bool renamed = std::rename(QFile::encodeName(staged_).constData(), QFile::encodeName(target_).constData()) == 0;
    if (renamed)
        staged_.clear();
    else
        Discard();
    return renamed;
}

void StagedPicture::Discard()
{
    if (!staged_.isEmpty())
        QFile::remove(std::exchange(staged_, QString()));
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
