#pragma once
// A fresh Ed25519 key pair for tests of the update server's signatures: the test installs its
// public key as the editor's setting and signs the files it serves.

#include <QByteArray>
#include <QString>

namespace vantrel::test {

class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    // Base64 of the 32 raw bytes of the public key.
    QString PublicKeyBase64() const;
    // The 64-byte signature of the data.
    QByteArray Sign(const QByteArray& data) const;
    // Writes the public key into the editor's settings (the private XDG_CONFIG_HOME of the test).
    void Install() const;

private:
    void* key_ = nullptr; // EVP_PKEY
};

} // namespace vantrel::test
