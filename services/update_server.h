#pragma once
// The update server and the maker's web site, as settings of the editor (section "Update" of the
// settings file Vantrel.ini), and the authenticity test of the files taken from the server.
//
//     [Update]
//     UpdateBaseUrl=https://example.org/downs/
//     HomeSiteUrl=https://example.org
//     PublicKey=<base64 of the publisher's raw 32-byte Ed25519 public key>
//
// The defaults point at this machine, where normally nothing answers, so that an editor without
// a configured server starts at once.
//
// The version file Vantrel.txt is the release's manifest: line 1 the version, then one line per
// published file, "name size sha256" (decimal size, hexadecimal SHA-256), lines ending in CR LF
// or LF. Vantrel.txt.sig holds the 64-byte Ed25519 signature of the whole version file. So the
// signature binds every file to the version it belongs to: an older archive served for a newer
// version does not match, and an older version file announces an older version.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace vantrel {

// The download folder, ending in "/".
QString UpdateBaseUrl();
// The home site, without a final "/".
QString HomeSiteUrl();
// The publisher's Ed25519 public key, base64 of its 32 raw bytes.
QString UpdatePublicKey();

// The names under which the settings are kept, for tests and for the settings file's readers.
inline constexpr const char16_t* kEditorSettings = u"Vantrel";
inline constexpr const char16_t* kUpdateSection = u"Update";

// Whether `signature` (64 raw bytes) is the Ed25519 signature of `data` under the public key
// (base64 of 32 raw bytes). Any fault (malformed key or signature) is false.
bool HasValidSignature(const QByteArray& data, const QByteArray& signature,
                       const QString& publicKeyBase64);

// One published file as the manifest lists it.
struct ManifestEntry {
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

struct UpdateManifest {
    QString version;                      // line 1 without the blanks around it
    QHash<QString, ManifestEntry> files; // by the file's name on the server
};

// The manifest in a version file's text; lines that are not well-formed file lines are skipped.
// Nothing when the text is longer than kManifestMaxBytes or has no first line.
std::optional<UpdateManifest> ParseManifest(const QByteArray& text);
inline constexpr qint64 kManifestMaxBytes = 4096;

// A version file whose signature held, with the signature.
struct SignedManifest {
    QByteArray text;
    QByteArray signature;
    UpdateManifest manifest;
};

enum class FetchResult {
    Done,
    Failed,       // the download failed: no answer, an HTTP error, the deadline, a part only
    NotAuthentic, // a signature that does not hold, or bytes other than those listed
    Malformed,    // a version file whose signature holds, without a version line
    NotListed,    // the version file lists no file of that name
    SizeDiffers,  // the server announced or sent another size than the listed one
};

// Downloads Vantrel.txt and its signature from the update folder into `folder` (ending in "/"),
// both within the deadline, and checks the signature under UpdatePublicKey(): Done, Failed,
// NotAuthentic or Malformed. Neither file is left in the folder, also not an old one of an
// earlier try.
FetchResult FetchSignedManifest(const QString& folder, int deadlineSeconds, SignedManifest* result);

// Downloads the published file `name` into `file`, taking no more bytes than the manifest lists
// and no longer than a deadline that grows with that size; keeps it only when its size and
// SHA-256 are the manifest's. On any failure nothing is left at `file`. Failed: the download
// failed (no answer, an HTTP error, the deadline, a transfer that ended short of what it
// announced, a part of the file, one without a length that ended short of the listed size);
// NotListed: the manifest lists no such file (nothing is requested); SizeDiffers: the length the
// server announced, or the whole transfer, is not the listed size; NotAuthentic: the listed size
// with other bytes.
FetchResult FetchListedFile(const UpdateManifest& manifest, const QString& name, const QString& file);

// The folder of this user's update files (the version file, the downloads, the restarter's log),
// ending in "/": the installation's data folder (made when missing) when it is this user's own
// and writable; else a folder of the same name in this user's own data folder (UserDataHome: an
// absolute $XDG_DATA_HOME, else ~/.local/share), created when missing. A data folder shared
// through programdata belongs to whoever made it first, and another user can write nothing there.
QString UserUpdateFolder(const QString& dataFolder);

// Whether the file has the size and SHA-256 of the entry.
bool FileMatches(const QString& file, const ManifestEntry& entry);

// The copy of the signed version file kept beside a package for the restarter, and its check:
// the signature holds and the package's size and SHA-256 are those the manifest lists for the
// package's file name.
bool KeepManifestBeside(const QString& package, const SignedManifest& manifest);
bool PackageMatchesItsManifest(const QString& package);

} // namespace vantrel
