#include "services/update_server.h"

#include "platform/settings_store.h"
#include "services/download.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace vantrel {

namespace {

// The publisher's key as shipped; a settings value replaces it.
constexpr const char* kBuiltInPublicKey = "UoGpYVxwvLOYoV0+Xma1LwNXjOp6l2sEV5b+fVJcbVI=";
constexpr int kPublicKeyBytes = 32;
constexpr int kSignatureBytes = 64;

QString Setting(const char16_t* name, const QString& fallback)
{
    const QString value = ReadSetting(QString::fromUtf16(kEditorSettings),
                                      QString::fromUtf16(kUpdateSection), QString::fromUtf16(name),
                                      fallback)
                              .trimmed();
    return value.isEmpty() ? fallback : value;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool Verify(const QByteArray& rawKey, const QByteArray& signature, const uchar* data, qint64 size)
{
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const uchar*>(rawKey.constData()),
        static_cast<size_t>(rawKey.size())));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!key || !context
        || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    static const uchar nothing = 0;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const uchar*>(signature.constData()),
                            static_cast<size_t>(signature.size()), size > 0 ? data : &nothing,
                            static_cast<size_t>(size))
        == 1;
}

} // namespace

QString UpdateBaseUrl()
{
    QString url = Setting(u"UpdateBaseUrl", QStringLiteral("http://127.0.0.1/downs/"));
    return url.endsWith(u'/') ? url : url + u'/';
}

QString HomeSiteUrl()
{
    QString url = Setting(u"HomeSiteUrl", QStringLiteral("http://127.0.0.1"));
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString UpdatePublicKey()
{
    return Setting(u"PublicKey", QString::fromLatin1(kBuiltInPublicKey));
}

bool HasValidSignature(const QString& file, const QByteArray& signature,
                       const QString& publicKeyBase64)
{
    const auto decoded = QByteArray::fromBase64Encoding(publicKeyBase64.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kPublicKeyBytes || signature.size() != kSignatureBytes)
        return false;
    QFile content(file);
    if (!content.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = content.size();
    // The whole file is signed at once (Ed25519 has no streaming form): map it instead of
    // reading it.
    const uchar* data = size > 0 ? content.map(0, size) : nullptr;
    if (size > 0 && !data)
        return false;
    return Verify(decoded.decoded, signature, data, size);
}

bool DownloadSignedFile(const QString& url, const QString& file)
{
    const QString signatureFile = file + QStringLiteral(".sig");
    QFile::remove(file);
    bool valid = false;
    if (DownloadFile(url, file) && DownloadFile(url + QStringLiteral(".sig"), signatureFile)) {
        QFile signature(signatureFile);
        valid = signature.open(QIODevice::ReadOnly)
            && HasValidSignature(file, signature.read(kSignatureBytes + 1), UpdatePublicKey());
    }
    QFile::remove(signatureFile);
    if (!valid)
        QFile::remove(file);
    return valid;
}

} // namespace vantrel
