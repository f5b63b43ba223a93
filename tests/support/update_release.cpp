/*
 * Builds a version file with sizes and hashes, signs it and delivers it through a loopback server
 * or as files beside a package. Both ways sign and hand out the same byte array, since a signature
 * covers every byte, line endings included.
 */
#include "support/update_release.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace vantrel::test {

namespace {

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure too, not only a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

QByteArray ManifestText(const QByteArray& version, const QList<PublishedFile>& files)
{
    // For version "0032" and a three-byte a.rar the text is "0032", CR LF, then "a.rar 3 " with 64
    // lowercase hex digits and CR LF.
    QByteArray text = version + "\r\n";
    for (const PublishedFile& file : files)
        text += file.name + ' ' + QByteArray::number(file.bytes.size()) + ' '
            + QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha256).toHex() + "\r\n";
    return text;
}

void PublishRelease(LoopbackHttpServer& server, const SigningKey& key, const QByteArray& version,
                    const QList<PublishedFile>& files)
{
    const QByteArray manifest = ManifestText(version, files);
    server.Serve("/downs/Vantrel.txt", {200, manifest, {}, -1});
    server.Serve("/downs/Vantrel.txt.sig", {200, key.Sign(manifest), {}, -1});
    for (const PublishedFile& file : files)
        server.Serve("/downs/" + file.name, {200, file.bytes, {}, -1});
}

bool SignPackageBeside(const SigningKey& key, const QString& package)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray manifest =
        ManifestText("0032", {{QFileInfo(package).fileName().toUtf8(), file.readAll()}});
    // The signature is written only after the version file was written in full.
    return WriteWhole(package + QStringLiteral(".manifest"), manifest)
        && WriteWhole(package + QStringLiteral(".manifest.sig"), key.Sign(manifest));
}

} // namespace vantrel::test
