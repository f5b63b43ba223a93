#include "services/imaging_files.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace vantrel {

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
    if (image.isNull() || encoding.format.isEmpty() || path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, encoding.format);
    writer.setQuality(encoding.quality);
    writer.setCompression(encoding.compression);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace vantrel
