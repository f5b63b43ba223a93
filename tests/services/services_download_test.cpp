#include "services/download.h"

#include "support/loopback_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Serve("/downs/Vantrel.txt", {200, "0032\r\nnotes\r\n", {}, -1});
        server.Serve("/moved", {302, "", "/downs/Vantrel.txt", -1});
        server.Serve("/cut", {200, "only part", {}, 100000});
        ASSERT_TRUE(server.Start());
    }
    QStringList FolderEntries() { return QDir(dir.path()).entryList(QDir::Files); }

    LoopbackHttpServer server;
    QTemporaryDir dir;
};

TEST_F(Download, FetchesFromTheServerEveryTimeWithoutCache)
{
    const QString file = dir.filePath("Vantrel.txt");
    ASSERT_TRUE(DownloadFile(server.Url("/downs/Vantrel.txt"), file));
    EXPECT_EQ(ReadAll(file), "0032\r\nnotes\r\n");
    ASSERT_TRUE(DownloadFile(server.Url("/downs/Vantrel.txt"), file));
    EXPECT_EQ(server.RequestCount("/downs/Vantrel.txt"), 2);
    EXPECT_TRUE(server.LastRequestHeaders("/downs/Vantrel.txt").contains("cache-control: no-cache"));
    EXPECT_EQ(FolderEntries(), QStringList{"Vantrel.txt"});
}

TEST_F(Download, FollowsRedirects)
{
    const QString file = dir.filePath("版本 文件.txt");
    ASSERT_TRUE(DownloadFile(server.Url("/moved"), file));
    EXPECT_EQ(ReadAll(file), "0032\r\nnotes\r\n");
}

TEST_F(Download, FailuresLeaveNoPartialFileAndKeepAnOlderOne)
{
    const QString fresh = dir.filePath("fresh.txt");
    EXPECT_FALSE(DownloadFile(server.Url("/missing"), fresh));        // 404
    EXPECT_FALSE(DownloadFile(server.Url("/cut"), fresh));            // connection ends early
    EXPECT_FALSE(DownloadFile("", fresh));
    EXPECT_FALSE(DownloadFile(server.Url("/downs/Vantrel.txt"), dir.filePath("no/such/folder/f")));
    EXPECT_EQ(server.RequestCount("/cut"), 1);
    EXPECT_TRUE(FolderEntries().isEmpty());

    const QString older = dir.filePath("older.txt");
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0031");
    file.close();
    EXPECT_FALSE(DownloadFile(server.Url("/missing"), older));
    EXPECT_EQ(ReadAll(older), "0031");
    EXPECT_EQ(FolderEntries(), QStringList{"older.txt"});
}

TEST_F(Download, UnreachableServerFailsQuickly)
{
    const quint16 closedPort = ClosedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(DownloadFile(QStringLiteral("http://127.0.0.1:%1/downs/Vantrel.txt").arg(closedPort),
                              dir.filePath("Vantrel.txt")));
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_TRUE(FolderEntries().isEmpty());
}

} // namespace
} // namespace vantrel
