/*
 * Makes an Ed25519 key pair with OpenSSL, signs data with it and gives out the public half as
 * Base64. Each object generates its own pair and frees it at the end, so a signature verifies only
 * against the key of the object that made it.
 */
#include "support/signing_key.h"

#include "platform/settings_store.h"
#include "services/update_server.h"

#include <openssl/evp.h>

namespace vantrel::test {

namespace {
EVP_PKEY* Key(void* key)
{
    return static_cast<EVP_PKEY*>(key);
}
} // namespace

SigningKey::SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}

SigningKey::~SigningKey()
{
    EVP_PKEY_free(Key(key_));
}

QString SigningKey::PublicKeyBase64() const
{
    QByteArray raw(32, '\0');
    size_t size = static_cast<size_t>(raw.size());
    // On entry size is the buffer's capacity, on return the number of bytes written.
    EVP_PKEY_get_raw_public_key(Key(key_), reinterpret_cast<unsigned char*>(raw.data()), &size);
    return QString::fromLatin1(raw.left(static_cast<qsizetype>(size)).toBase64());
}

QByteArray SigningKey::Sign(const QByteArray& data) const
{
    QByteArray signature(64, '\0');
    size_t size = static_cast<size_t>(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The digest stays null because Ed25519 does its own hashing; it also allows only the one-shot
    // EVP_DigestSign, not signing in pieces.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, Key(key_));
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<size_t>(data.size()));
    EVP_MD_CTX_free(context);
    return signature.left(static_cast<qsizetype>(size));
}

void SigningKey::Install() const
{
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                 QStringLiteral("PublicKey"), PublicKeyBase64());
}

} // namespace vantrel::test
