#pragma once
// A file's bytes, whole or in short, for tests that read what a program wrote or check that a
// source or a finished result was left as it was.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace vantrel::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The SHA-256 of the file's bytes; empty when it cannot be read.
inline QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace vantrel::test
