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

#include <QString>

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

// Whether `signature` (64 raw bytes) is the Ed25519 signature of the whole file under the public
// key (base64 of 32 raw bytes). Any fault (missing file, malformed key or signature) is false.
bool HasValidSignature(const QString& file, const QByteArray& signature,
                       const QString& publicKeyBase64);

// Downloads `url` into `file` together with its detached signature (the address + ".sig"), and
// keeps the file only when the signature holds under UpdatePublicKey(). On any failure nothing
// is left at `file`; the signature is never left behind.
bool DownloadSignedFile(const QString& url, const QString& file);

} // namespace vantrel
