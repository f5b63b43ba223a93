// The update server's settings and the authenticity test of downloaded files: detached Ed25519
// signatures checked against the public key of the settings.

#include "services/update_server.h"

#include "platform/settings_store.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"
#include "support/signing_key.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

void SetUpdateSetting(const QString& name, const QString& value)
{
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection), name,
                 value);
}

TEST(UpdateSettings, DefaultsPointAtThisMachineAndSettingsReplaceThem)
{
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
    EXPECT_EQ(UpdateBaseUrl(), QStringLiteral("http://127.0.0.1/downs/"));
    EXPECT_EQ(HomeSiteUrl(), QStringLiteral("http://127.0.0.1"));
    EXPECT_EQ(QByteArray::fromBase64(UpdatePublicKey().toLatin1()).size(), 32);

    SetUpdateSetting(QStringLiteral("UpdateBaseUrl"), QStringLiteral("https://updates.example/downs"));
    SetUpdateSetting(QStringLiteral("HomeSiteUrl"), QStringLiteral("https://www.example/"));
    EXPECT_EQ(UpdateBaseUrl(), QStringLiteral("https://updates.example/downs/"));
    EXPECT_EQ(HomeSiteUrl(), QStringLiteral("https://www.example"));
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
}

class Signatures : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir;
    test::SigningKey key;
    test::SigningKey otherKey;
};

TEST_F(Signatures, OnlyTheSignatureOfThisFileUnderThisKeyHolds)
{
    const QByteArray content = "archive content";
    const QString file = Write(QStringLiteral("Vantrel.rar"), content);
    const QString empty = Write(QStringLiteral("empty"), {});
    const QByteArray good = key.Sign(content);
    struct Case {
        const char* name;
        QString file;
        QByteArray signature;
        QString publicKey;
        bool valid;
    };
    const Case cases[] = {
        {"good", file, good, key.PublicKeyBase64(), true},
        {"empty file signed", empty, key.Sign({}), key.PublicKeyBase64(), true},
        {"another file's signature", file, key.Sign("other content"), key.PublicKeyBase64(), false},
        {"another key", file, otherKey.Sign(content), key.PublicKeyBase64(), false},
        {"cut signature", file, good.left(63), key.PublicKeyBase64(), false},
        {"signature with extra bytes", file, good + "x", key.PublicKeyBase64(), false},
        {"malformed key", file, good, QStringLiteral("not*base64"), false},
        {"short key", file, good, QStringLiteral("AAAA"), false},
        {"missing file", dir.filePath(QStringLiteral("none")), good, key.PublicKeyBase64(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasValidSignature(c.file, c.signature, c.publicKey), c.valid) << c.name;
}

TEST_F(Signatures, DownloadKeepsOnlyFilesWithAValidSignature)
{
    key.Install();
    const QByteArray archive = "PK archive bytes";
    LoopbackHttpServer server;
    server.Serve("/downs/good.rar", {200, archive, {}, -1});
    server.Serve("/downs/good.rar.sig", {200, key.Sign(archive), {}, -1});
    server.Serve("/downs/tampered.rar", {200, archive + "!", {}, -1});
    server.Serve("/downs/tampered.rar.sig", {200, key.Sign(archive), {}, -1});
    server.Serve("/downs/unsigned.rar", {200, archive, {}, -1});
    server.Serve("/downs/page.rar", {200, "<html>error</html>", {}, -1});
    server.Serve("/downs/page.rar.sig", {200, "<html>error</html>", {}, -1});
    server.Serve("/downs/foreign.rar", {200, archive, {}, -1});
    server.Serve("/downs/foreign.rar.sig", {200, otherKey.Sign(archive), {}, -1});
    ASSERT_TRUE(server.Start());

    const QString target = dir.filePath(QStringLiteral("Vantrel.rar"));
    ASSERT_TRUE(DownloadSignedFile(server.Url("/downs/good.rar"), target));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), archive);
    kept.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Vantrel.rar"_qs});

    for (const char* refused : {"/downs/tampered.rar", "/downs/unsigned.rar", "/downs/page.rar",
                                "/downs/foreign.rar", "/downs/missing.rar"}) {
        EXPECT_FALSE(DownloadSignedFile(server.Url(QString::fromLatin1(refused)), target)) << refused;
        // An older file at the path is never handed on after a failed download.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << refused;
        Write(QStringLiteral("Vantrel.rar"), "older archive");
    }
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
}

} // namespace
} // namespace vantrel
