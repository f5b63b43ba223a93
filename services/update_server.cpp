/*
 * Fetches a signed list of files, and the files it names, from the configured server, and judges
 * every result by that list. The order matters: the signature is checked over the raw text first,
 * only then is the text parsed, and a parsed entry's size and SHA-256 decide whether a download is
 * kept. The same checks run later from disk, on a copy of the text and signature beside a package,
 * so KeepManifestBeside must have succeeded before PackageMatchesItsManifest can.
 */
#include "services/update_server.h"

#include "platform/environment.h"
#include "platform/settings_store.h"
#include "services/download.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// The publisher's key as shipped; a settings value replaces it.
constexpr const char* kBuiltInPublicKey = "UoGpYVxwvLOYoV0+Xma1LwNXjOp6l2sEV5b+fVJcbVI=";
constexpr int kPublicKeyBytes = 32;
constexpr int kSignatureBytes = 64;
constexpr int kSha256Bytes = 32;
const QString kManifestName = QStringLiteral("Vantrel.txt");
const QString kSignatureSuffix = QStringLiteral(".sig");
const QString kKeptManifestSuffix = QStringLiteral(".manifest");
// A listed file gets this long, plus a second for every 100 KiB it holds.
constexpr int kListedFileBaseSeconds = 30;
constexpr qint64 kListedFileBytesPerSecond = 100 * 1024;

QString Setting(const char16_t* name, const QString& fallback)
{
    // An entry that is present but blank counts as unset, so a caller gets an empty string only
    // from an empty fallback.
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

QByteArray TrimBlanks(const QByteArray& text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == ' ')
        ++first;
    qsizetype last = text.size();
    // Stopping at `first` keeps the length from going negative when the text is all blanks; the
    // result is then empty.
    while (last > first && text.at(last - 1) == ' ')
        --last;
    return text.mid(first, last - first);
}

bool AllDigits(const QByteArray& text)
{
    // The test for empty text is needed because all_of is true for an empty range.
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "name size sha256"; false for anything else.
bool ReadFileLine(const QByteArray& line, QString* name, ManifestEntry* entry)
{
    const QList<QByteArray> fields = line.split(' ');
    // Each single blank splits, so a doubled blank gives a fourth, empty field and the line is
    // refused. Fifteen digits at most keep the size within qint64.
    if (fields.size() != 3 || fields.at(0).isEmpty() || !AllDigits(fields.at(1))
        || fields.at(1).size() > 15 || fields.at(2).size() != 2 * kSha256Bytes)
        return false;
    const auto digest = QByteArray::fromHex(fields.at(2));
    // fromHex skips characters that are not hexadecimal: 63 good digits and one bad character
    // still give 32 bytes. Writing the digest out again and comparing catches that; capitals are
    // allowed.
    if (digest.size() != kSha256Bytes || digest.toHex() != fields.at(2).toLower())
        return false;
    *name = QString::fromUtf8(fields.at(0));
    *entry = {fields.at(1).toLongLong(), digest};
    return true;
}

// Reads at most `maxBytes` of a small file; nothing when it is missing or longer.
std::optional<QByteArray> ReadSmallFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is requested, so a longer file shows itself without being read
    // whole: with a limit of 64, 65 bytes come back.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}

// Hashes from the file's current position, so the caller passes it freshly opened. An empty result
// means failure and cannot equal a digest from ReadFileLine, which has 32 bytes.
QByteArray Sha256OfFile(QFile& file)
{
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        // A read error must not pass for the end of the file, or the digest would cover only the
        // part read so far.
        if (read < 0)
            return {};
        if (read == 0)
            break;
        if (EVP_DigestUpdate(context.get(), chunk.constData(), static_cast<size_t>(read)) != 1)
            return {};
    }
    QByteArray digest(kSha256Bytes, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<uchar*>(digest.data()), &length) != 1
        || length != kSha256Bytes)
        return {};
    return digest;
}

// Done, NotAuthentic, or Malformed when the signature holds but the text has no version line.
FetchResult VerifyManifest(const QByteArray& text, const QByteArray& signature, SignedManifest* result)
{
    // The signature covers the exact bytes, so it is tested before any parsing. `result` is
    // written only on Done.
    if (!HasValidSignature(text, signature, UpdatePublicKey()))
        return FetchResult::NotAuthentic;
    const std::optional<UpdateManifest> manifest = ParseManifest(text);
    if (!manifest)
        return FetchResult::Malformed;
    *result = {text, signature, *manifest};
    return FetchResult::Done;
}

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

QString UpdateBaseUrl()
{
    QString url = Setting(u"UpdateBaseUrl", QStringLiteral("http://127.0.0.1/downs/"));
    // Callers append file names directly, so the slash must be there.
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

bool HasValidSignature(const QByteArray& data, const QByteArray& signature,
                       const QString& publicKeyBase64)
{
    // Without this option the decoder skips invalid characters, and a damaged key text could still
    // yield some key.
    const auto decoded = QByteArray::fromBase64Encoding(publicKeyBase64.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kPublicKeyBytes || signature.size() != kSignatureBytes)
        return false;
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const uchar*>(decoded.decoded.constData()),
        static_cast<size_t>(decoded.decoded.size())));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so the digest argument stays null and the data goes in with
    // one call, not in pieces.
    if (!key || !context
        || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    static const uchar nothing = 0;
    const auto* bytes = data.isEmpty() ? &nothing : reinterpret_cast<const uchar*>(data.constData());
    // The call can also return a negative value for an error, which would count as true if it were
    // not compared with 1.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const uchar*>(signature.constData()),
                            static_cast<size_t>(signature.size()), bytes,
                            static_cast<size_t>(data.size()))
        == 1;
}

std::optional<UpdateManifest> ParseManifest(const QByteArray& text)
{
    if (text.size() > kManifestMaxBytes)
        return std::nullopt;
    QList<QByteArray> lines = text.split('\n');
    // A CR left in place would make the hash field 65 characters long, and ReadFileLine would
    // refuse the line.
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    UpdateManifest manifest;
    manifest.version = QString::fromUtf8(TrimBlanks(lines.value(0)));
    if (manifest.version.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString name;
        ManifestEntry entry;
        // For a name listed twice the later line wins, as insert replaces the value.
        if (ReadFileLine(lines.at(i), &name, &entry))
            manifest.files.insert(name, entry);
    }
    return manifest;
}

FetchResult FetchSignedManifest(const QString& folder, int deadlineSeconds, SignedManifest* result)
{
    const QString text = folder + kManifestName;
    const QString signature = text + kSignatureSuffix;
    const QDeadlineTimer deadline(deadlineSeconds * 1000LL);
    const auto remaining = [&deadline] {
        // Rounds up to whole seconds and never below 1: 1500 ms left give 2, and 0 ms give 1.
        return std::max(1, static_cast<int>((deadline.remainingTime() + 999) / 1000));
    };
    const QString url = UpdateBaseUrl() + kManifestName;
    FetchResult outcome = FetchResult::Failed;
    DownloadResult got = DownloadFile(url, text, {kManifestMaxBytes, remaining()});
    if (got == DownloadResult::Done && !deadline.hasExpired())
        got = DownloadFile(url + kSignatureSuffix, signature, {kSignatureBytes, remaining()});
    if (got == DownloadResult::TooLarge) {
        // More bytes than the limit cannot be an acceptable text or signature, so this is not
        // reported as a failed download.
        outcome = FetchResult::NotAuthentic;
    } else if (got == DownloadResult::Done) {
        const std::optional<QByteArray> textBytes = ReadSmallFile(text, kManifestMaxBytes);
        const std::optional<QByteArray> signatureBytes = ReadSmallFile(signature, kSignatureBytes);
        outcome = textBytes && signatureBytes ? VerifyManifest(*textBytes, *signatureBytes, result)
                                              : FetchResult::NotAuthentic;
    }
    // Also files an earlier failed try left alone.
    QFile::remove(text);
    QFile::remove(signature);
    return outcome;
}

FetchResult FetchListedFile(const UpdateManifest& manifest, const QString& name, const QString& file)
{
    // Done before the lookup, so that an unlisted name leaves no old file behind either.
    QFile::remove(file);
    const auto entry = manifest.files.constFind(name);
    if (entry == manifest.files.cend())
        return FetchResult::NotListed;
    // 10 MiB gives 30 + 102 = 132 seconds. The cap of one day applies before the cast, since a
    // 15-digit size would give more seconds than an int holds.
    const int deadline = kListedFileBaseSeconds
        + static_cast<int>(std::min<qint64>(entry->size / kListedFileBytesPerSecond, 24 * 3600));
    const DownloadResult got =
        DownloadFile(UpdateBaseUrl() + name, file, {entry->size, deadline, entry->size});
    if (got == DownloadResult::Done && FileMatches(file, *entry))
        return FetchResult::Done;
    // Taken before the removal, because a missing file has size 0.
    const qint64 received = QFileInfo(file).size();
    QFile::remove(file);
    // A length above the listed one is refused as it is announced. A transfer cut short (also
    // one without a length of its own) failed as a download; only whole transfers are judged.
    if (got == DownloadResult::TooLarge || (got == DownloadResult::Done && received != entry->size))
        return FetchResult::SizeDiffers;
    return got == DownloadResult::Done ? FetchResult::NotAuthentic : FetchResult::Failed;
}

QString UserUpdateFolder(const QString& dataFolder)
{
    QString folder = dataFolder;
    // With a final slash, lstat would follow a symbolic link and fileName() below would be empty.
    // The root "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // A data folder that is not there yet is made, as start-up makes it: then it is this user's.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    struct stat status {};
    const QByteArray path = QFile::encodeName(folder);
    // lstat does not follow a link in the last place, so a link to a folder leads to the fallback.
    // Creating files in a folder takes both write and search permission.
    if (::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && ::access(path.constData(), W_OK | X_OK) == 0)
        return folder + u'/';
    const QString own = UserDataHome() + u'/' + QFileInfo(folder).fileName();
    // Only a folder made here is limited to its owner; an existing one keeps its permissions.
    if (!QFileInfo::exists(own) && QDir().mkpath(own))
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return own + u'/';
}

bool FileMatches(const QString& file, const ManifestEntry& entry)
{
    QFile content(file);
    // The size is compared first, so a file of the wrong length is not hashed.
    return content.open(QIODevice::ReadOnly) && content.size() == entry.size
        && Sha256OfFile(content) == entry.sha256;
}

bool KeepManifestBeside(const QString& package, const SignedManifest& manifest)
{
    const QString kept = package + kKeptManifestSuffix;
    // For a package "a.bin" this writes "a.bin.manifest" and "a.bin.manifest.sig". The text is
    // stored unchanged, as the signature would not hold for any other form of it.
    return WriteWhole(kept, manifest.text) && WriteWhole(kept + kSignatureSuffix, manifest.signature);
}

bool PackageMatchesItsManifest(const QString& package)
{
    const QString kept = package + kKeptManifestSuffix;
    const std::optional<QByteArray> text = ReadSmallFile(kept, kManifestMaxBytes);
    const std::optional<QByteArray> signature = ReadSmallFile(kept + kSignatureSuffix, kSignatureBytes);
    SignedManifest manifest;
    if (!text || !signature || VerifyManifest(*text, *signature, &manifest) != FetchResult::Done)
        return false;
    // The lookup goes by the package's present file name, so a renamed package fails unless its
    // new name is listed with the same contents.
    const auto entry = manifest.manifest.files.constFind(QFileInfo(package).fileName());
    return entry != manifest.manifest.files.cend() && FileMatches(package, *entry);
}

} // namespace vantrel
