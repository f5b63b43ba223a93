// The update server's settings and the authenticity test of downloaded files: detached Ed25519
// signatures checked against the public key of the settings.

#include "services/update_server.h"

#include "platform/settings_store.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"
#include "support/signing_key.h"
#include "support/update_release.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Follows an update from the settings to a package on disk. The settings give the server address
// and public key, a version file is accepted only with its detached signature, and the sizes and
// digests it lists then decide which archives are kept. The Signatures fixture plays the publisher
// with its own keys and a loopback server, whose replies each case replaces. The settings file
// outlives a test, so tests that write to it remove it again.
void SetUpdateSetting(const QString& name, const QString& value)
{
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection), name,
                 value);
}

TEST(UpdateSettings, DefaultsPointAtThisMachineAndSettingsReplaceThem)
{
    // Values left in the file would hide the defaults that are checked next.
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
    EXPECT_EQ(UpdateBaseUrl(), QStringLiteral("http://127.0.0.1/downs/"));
    EXPECT_EQ(HomeSiteUrl(), QStringLiteral("http://127.0.0.1"));
    // Only the decoded length is checked: a raw Ed25519 public key has 32 bytes.
    EXPECT_EQ(QByteArray::fromBase64(UpdatePublicKey().toLatin1()).size(), 32);

    // The two addresses are normalised in opposite ways: "/downs" gains a closing slash so that
    // file names can be appended, while the home address loses its slash.
    SetUpdateSetting(QStringLiteral("UpdateBaseUrl"), QStringLiteral("https://updates.example/downs"));
    SetUpdateSetting(QStringLiteral("HomeSiteUrl"), QStringLiteral("https://www.example/"));
    EXPECT_EQ(UpdateBaseUrl(), QStringLiteral("https://updates.example/downs/"));
    EXPECT_EQ(HomeSiteUrl(), QStringLiteral("https://www.example"));
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
}

class Signatures : public ::testing::Test {
protected:
    // Runs even when an ASSERT has cut the test short, so no server address leaks into the next
    // test.
    void TearDown() override { QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings))); }

    void Serve(const QByteArray& path, const QByteArray& body)
    {
        // The last field is the length to announce; -1 leaves it unforced, while cases below set
        // it to differ from the body's real size.
        server.Serve(path, {200, body, {}, -1});
    }
    // The server must be running before its address is stored; a failed start returns before the
    // setting is written.
    void UseServer()
    {
        key.Install();
        ASSERT_TRUE(server.Start());
        SetUpdateSetting(u"UpdateBaseUrl"_qs, server.Url(u"/downs/"_qs));
    }
    QStringList FolderEntries() const { return QDir(dir.path()).entryList(QDir::Files); }
    QString Folder() const { return dir.path() + u'/'; }

    QTemporaryDir dir;
    test::SigningKey key;
    // Makes well-formed signatures that must still be refused, because the public key in use is
    // that of the other member.
    test::SigningKey otherKey;
    LoopbackHttpServer server;
};

TEST_F(Signatures, OnlyTheSignatureOfTheseBytesUnderThisKeyHolds)
{
    const QByteArray content = "0032\r\n";
    const QByteArray good = key.Sign(content);
    struct Case {
        const char* name;
        QByteArray data;
        QByteArray signature;
        QString publicKey;
        bool valid;
    };
    // An Ed25519 signature has 64 bytes, so the cut one has 63 and the extended one 65. "AAAA" is
    // proper Base64 but decodes to 3 bytes instead of 32. Signed empty data is valid at this
    // level; it is the manifest parser that turns it down.
    const Case cases[] = {
        {"good", content, good, key.PublicKeyBase64(), true},
        {"nothing signed", {}, key.Sign({}), key.PublicKeyBase64(), true},
        {"other bytes", "0033\r\n", good, key.PublicKeyBase64(), false},
        {"another key", content, otherKey.Sign(content), key.PublicKeyBase64(), false},
        {"cut signature", content, good.left(63), key.PublicKeyBase64(), false},
        {"signature with extra bytes", content, good + "x", key.PublicKeyBase64(), false},
        {"malformed key", content, good, u"not*base64"_qs, false},
        {"short key", content, good, u"AAAA"_qs, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasValidSignature(c.data, c.signature, c.publicKey), c.valid) << c.name;
}

TEST(Manifest, ReadsTheVersionAndEachWellFormedFileLine)
{
    const QByteArray digest(32, '\x5a');
    const QByteArray hex = digest.toHex();
    // The version line is trimmed, and both line endings occur. Of the six lines after it, the
    // negative size, the four-digit digest, the doubled blank and the note are skipped without
    // spoiling the rest, which leaves two files.
    const std::optional<UpdateManifest> manifest = ParseManifest(
        "  0032 \r\nVantrel.rar 123 " + hex + "\r\nwrar411sc.rar 7 " + hex.toUpper()
        + "\nbad.rar -1 " + hex + "\nshort.rar 1 abcd\nspaces.rar  1 " + hex + "\n# a note\n");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, u"0032"_qs);
    EXPECT_EQ(manifest->files.keys().size(), 2);
    EXPECT_EQ(manifest->files.value(u"Vantrel.rar"_qs).size, 123);
    EXPECT_EQ(manifest->files.value(u"Vantrel.rar"_qs).sha256, digest);
    // This digest was written in capitals; it must decode to the same 32 bytes.
    EXPECT_EQ(manifest->files.value(u"wrar411sc.rar"_qs).sha256, digest);

    EXPECT_FALSE(ParseManifest(""));
    // A well-formed file line does not make up for an empty version line.
    EXPECT_FALSE(ParseManifest("\r\nVantrel.rar 1 " + hex));
    EXPECT_FALSE(ParseManifest(QByteArray(kManifestMaxBytes + 1, '1')));
}

TEST_F(Signatures, OnlyASignedVersionFileIsTakenAndNoneIsLeftBehind)
{
    UseServer();
    const QByteArray manifest = test::ManifestText("0032", {{"Vantrel.rar", "archive"}});
    struct Case {
        const char* name;
        LoopbackHttpServer::Reply text;
        LoopbackHttpServer::Reply signature;
        FetchResult result;
    };
    // The results show the order of the checks: a portal page fails as not authentic before anyone
    // parses it, and only the correctly signed empty text gets as far as Malformed. A missing
    // signature counts as a failed fetch, a wrong one as not authentic.
    const Case cases[] = {
        {"signed", {200, manifest, {}, -1}, {200, key.Sign(manifest), {}, -1}, FetchResult::Done},
        {"no version file", {404, "", {}, -1}, {404, "", {}, -1}, FetchResult::Failed},
        {"unsigned", {200, manifest, {}, -1}, {404, "", {}, -1}, FetchResult::Failed},
        {"another publisher", {200, manifest, {}, -1}, {200, otherKey.Sign(manifest), {}, -1},
         FetchResult::NotAuthentic},
        {"portal page", {200, "<html>log in</html>", {}, -1}, {200, "<html>log in</html>", {}, -1},
         FetchResult::NotAuthentic},
        {"changed after signing", {200, manifest + "x", {}, -1}, {200, key.Sign(manifest), {}, -1},
         FetchResult::NotAuthentic},
        {"a line of 1 GB", {.status = 200, .paddingBytes = 1LL << 30}, {200, key.Sign(manifest), {}, -1},
         FetchResult::NotAuthentic},
        {"a line without end", {.status = 200, .paddingBytes = 1LL << 30, .sendLength = false},
         {200, key.Sign(manifest), {}, -1}, FetchResult::NotAuthentic},
        {"signed, but empty", {200, "", {}, -1}, {200, key.Sign(""), {}, -1}, FetchResult::Malformed},
    };
    for (const Case& c : cases) {
        server.Serve("/downs/Vantrel.txt", c.text);
        server.Serve("/downs/Vantrel.txt.sig", c.signature);
        // Even a failed fetch must clear this file away, as the empty folder is expected in every
        // round.
        QFile old(dir.filePath(u"Vantrel.txt"_qs)); // left by an earlier try
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        SignedManifest fetched;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(FetchSignedManifest(Folder(), 10, &fetched), c.result) << c.name;
        // Keeps the endless and 1 GB replies honest: the fetch has to give up early instead of
        // reading them through.
        EXPECT_LT(clock.elapsed(), 5000) << c.name;
        EXPECT_TRUE(FolderEntries().isEmpty()) << c.name;
        if (c.result == FetchResult::Done) {
            EXPECT_EQ(fetched.manifest.version, u"0032"_qs);
            // The exact bytes matter, since the signature covers them and not the parsed values.
            EXPECT_EQ(fetched.text, manifest);
        }
    }
}

TEST_F(Signatures, AFileIsKeptOnlyWithTheSizeAndDigestTheVersionFileLists)
{
    UseServer();
    const QByteArray archive = "archive of version 0032";
    const QByteArray older = "archive of version 0031, once validly signed";
    // Parsed directly, without a signature, because FetchListedFile takes the manifest as already
    // checked.
    const std::optional<UpdateManifest> release =
        ParseManifest(test::ManifestText("0032", {{"Vantrel.rar", archive}}));
    ASSERT_TRUE(release);
    struct Case {
        const char* name;
        LoopbackHttpServer::Reply reply;
        FetchResult result;
    };
    // Changing one letter keeps all 23 bytes of length, so only the digest can tell the two apart.
    QByteArray sameSize = archive;
    sameSize[0] = 'A';
    // A wrong length and a broken transfer give different results: 10 bytes where the listed 23
    // were announced is Failed, but announcing 1023 is SizeDiffers. The 3 GB padding exceeds a
    // signed 32-bit number, so sizes must be counted in 64 bits.
    const Case cases[] = {
        {"listed", {200, archive, {}, -1}, FetchResult::Done},
        {"other bytes of the listed size", {200, sameSize, {}, -1}, FetchResult::NotAuthentic},
        {"older archive replayed", {200, older, {}, -1}, FetchResult::SizeDiffers},
        {"fewer than listed, announced", {200, archive.left(5), {}, -1}, FetchResult::SizeDiffers},
        {"more than listed", {.status = 200, .body = archive, .paddingBytes = 3LL << 30}, FetchResult::SizeDiffers},
        {"more than listed, unannounced",
         {.status = 200, .body = archive, .paddingBytes = 3LL << 30, .sendLength = false},
         FetchResult::SizeDiffers},
        {"more announced, then the end", {200, archive, {}, archive.size() + 1000}, FetchResult::SizeDiffers},
        {"a part (206)", {206, archive.left(10), {}, -1}, FetchResult::Failed},
        {"ended short of its length", {200, archive.left(10), {}, archive.size()}, FetchResult::Failed},
        {"missing", {404, "", {}, -1}, FetchResult::Failed},
    };
    const QString file = dir.filePath(u"Vantrel.rar"_qs);
    for (const Case& c : cases) {
        server.Serve("/downs/Vantrel.rar", c.reply);
        EXPECT_EQ(FetchListedFile(*release, u"Vantrel.rar"_qs, file), c.result) << c.name;
        // The first round leaves a good archive behind, so the second also proves that a refused
        // download does not leave the earlier copy in place.
        EXPECT_EQ(FolderEntries(), c.result == FetchResult::Done ? QStringList{u"Vantrel.rar"_qs}
                                                                 : QStringList{})
            << c.name;
    }
    // The file is really on offer, so the refusal and the request count of 0 show that the list is
    // consulted before the network.
    Serve("/downs/other.rar", archive);
    EXPECT_EQ(FetchListedFile(*release, u"other.rar"_qs, dir.filePath(u"other.rar"_qs)),
              FetchResult::NotListed);
    EXPECT_EQ(server.RequestCount("/downs/other.rar"), 0);
}

TEST_F(Signatures, APackageIsCheckedAgainstTheSignedVersionFileKeptBesideIt)
{
    key.Install();
    const QByteArray archive = "archive of version 0032";
    const QByteArray text = test::ManifestText("0032", {{"Vantrel.rar", archive}});
    const QString package = dir.filePath(u"Vantrel.rar"_qs);
    // The file is closed when the lambda returns, so the bytes are on disk before the next check.
    // Opening for writing truncates, so each call replaces the whole content.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(package, archive);
    EXPECT_FALSE(PackageMatchesItsManifest(package)); // nothing kept beside it
    ASSERT_TRUE(KeepManifestBeside(package, {text, key.Sign(text), *ParseManifest(text)}));
    EXPECT_TRUE(PackageMatchesItsManifest(package));
    write(package, archive + "changed while it waited");
    EXPECT_FALSE(PackageMatchesItsManifest(package));
    // Puts the good package back, so that the last refusal can come only from the replaced version
    // file.
    write(package, archive);
    // The signature kept earlier belongs to the former text, and the new text lists a different
    // size and digest.
    write(package + u".manifest"_qs, test::ManifestText("0032", {{"Vantrel.rar", archive + "!"}}));
    EXPECT_FALSE(PackageMatchesItsManifest(package));
}

} // namespace
} // namespace vantrel
