#pragma once
// Releases as the publisher makes them, with a test's own key: the version file that lists each
// file's size and SHA-256, signed, served from a loopback server, or kept beside a package for
// the restarter.

#include "support/loopback_http_server.h"
#include "support/signing_key.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vantrel::test {

struct PublishedFile {
    QByteArray name; // on the server: "Vantrel.rar", "wrar411sc.rar"
    QByteArray bytes;
};

// The version file: the version, then "name size sha256" for each file, lines ending in CR LF.
QByteArray ManifestText(const QByteArray& version, const QList<PublishedFile>& files);

// Serves the signed version file (Vantrel.txt and Vantrel.txt.sig) and the files below /downs/.
void PublishRelease(LoopbackHttpServer& server, const SigningKey& key, const QByteArray& version,
                    const QList<PublishedFile>& files);

// Writes the signed version file that lists the package (under its own file name) beside it,
// as the update command leaves it for the restarter.
bool SignPackageBeside(const SigningKey& key, const QString& package);

} // namespace vantrel::test
