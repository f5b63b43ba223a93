/*
 * Runs DownloadFile against an HTTP server on the loopback interface, so the tests need no outside
 * network. The fixture registers a set of good and faulty answers before the server starts, and
 * single tests add their own paths later. A test usually checks the result code first and then the
 * folder, because a failed download must leave no new file and must not touch an older one. The
 * limits in the third argument are the byte cap, the deadline in seconds and the size the file
 * should have.
 */
#include "services/download.h"

#include "support/loopback_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class Download : public ::testing::Test {
protected:
    // "/cut" announces 100000 bytes but sends nine, while "/unannounced" sends the same nine
    // without a length. The assertion comes last: if the server does not start, the test body is
    // skipped.
    void SetUp() override
    {
        server.Serve("/downs/Vantrel.txt", {200, "0032\r\nnotes\r\n", {}, -1});
        server.Serve("/moved", {302, "", "/downs/Vantrel.txt", -1});
        server.Serve("/cut", {200, "only part", {}, 100000});
        server.Serve("/unannounced", {.status = 200, .body = "only part", .sendLength = false});
        server.Serve("/part", {206, "only part", {}, -1});
        ASSERT_TRUE(server.Start());
    }
    // Hidden files and subfolders are not listed, since QDir::Files alone leaves them out.
    QStringList FolderEntries() { return QDir(dir.path()).entryList(QDir::Files); }

    LoopbackHttpServer server;
    QTemporaryDir dir;
};

TEST_F(Download, FetchesFromTheServerEveryTimeWithoutCache)
{
    const QString file = dir.filePath("Vantrel.txt");
    ASSERT_EQ(DownloadFile(server.Url("/downs/Vantrel.txt"), file, {}), DownloadResult::Done);
    EXPECT_EQ(ReadAll(file), "0032\r\nnotes\r\n");
    // The target exists by now, so this also covers replacing a file; the count of 2 proves that
    // the server was asked again.
    ASSERT_EQ(DownloadFile(server.Url("/downs/Vantrel.txt"), file, {}), DownloadResult::Done);
    EXPECT_EQ(server.RequestCount("/downs/Vantrel.txt"), 2);
    EXPECT_TRUE(server.LastRequestHeaders("/downs/Vantrel.txt").contains("cache-control: no-cache"));
    EXPECT_EQ(FolderEntries(), QStringList{"Vantrel.txt"});
}

TEST_F(Download, FollowsRedirects)
{
    // A target name with a space and non-ASCII characters. The redirect's own body is empty, so
    // the expected content can only come from the second address.
    const QString file = dir.filePath("版本 文件.txt");
    ASSERT_EQ(DownloadFile(server.Url("/moved"), file, {}), DownloadResult::Done);
    EXPECT_EQ(ReadAll(file), "0032\r\nnotes\r\n");
}

TEST_F(Download, FailuresLeaveNoPartialFileAndKeepAnOlderOne)
{
    const QString fresh = dir.filePath("fresh.txt");
    EXPECT_EQ(DownloadFile(server.Url("/missing"), fresh, {}), DownloadResult::Failed);        // 404
    EXPECT_EQ(DownloadFile(server.Url("/cut"), fresh, {}), DownloadResult::Failed);            // connection ends early
    // No length of its own: the connection's end ends the body, before the size the file has.
    EXPECT_EQ(DownloadFile(server.Url("/unannounced"), fresh, {-1, 0, 100000}), DownloadResult::CutShort);
    // A part of the file where the whole was asked for.
    EXPECT_EQ(DownloadFile(server.Url("/part"), fresh, {}), DownloadResult::CutShort);
    EXPECT_EQ(DownloadFile("", fresh, {}), DownloadResult::Failed);
    EXPECT_EQ(DownloadFile(server.Url("/downs/Vantrel.txt"), dir.filePath("no/such/folder/f"), {}), DownloadResult::Failed);
    // A transfer that breaks off is not tried again.
    EXPECT_EQ(server.RequestCount("/cut"), 1);
    EXPECT_TRUE(FolderEntries().isEmpty());

    const QString older = dir.filePath("older.txt");
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0031");
    // Closing flushes the old content to disk before the download and the comparison look at it.
    file.close();
    EXPECT_EQ(DownloadFile(server.Url("/missing"), older, {}), DownloadResult::Failed);
    EXPECT_EQ(ReadAll(older), "0031");
    EXPECT_EQ(FolderEntries(), QStringList{"older.txt"});
}

TEST_F(Download, UnreachableServerFailsQuickly)
{
    // Nothing listens on this port, so the connection should be refused at once instead of running
    // into a long wait.
    const quint16 closedPort = ClosedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DownloadFile(QStringLiteral("http://127.0.0.1:%1/downs/Vantrel.txt").arg(closedPort),
                              dir.filePath("Vantrel.txt"), {}), DownloadResult::Failed);
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(Download, NoMoreBytesThanTheCapReachTheDisk)
{
    constexpr qint64 cap = 1024 * 1024;
    server.Serve("/exact", {200, QByteArray(1000, 'a'), {}, -1});
    // 3 GiB does not fit a 32-bit int, hence the LL before the shift.
    server.Serve("/announced", {.status = 200, .paddingBytes = 3LL << 30});
    // Without a length the bytes are counted as they come; the server stops once refused.
    server.Serve("/endless", {.status = 200, .paddingBytes = 3LL << 30, .sendLength = false});
    struct Case {
        const char* path;
        qint64 cap;
        DownloadResult result;
    };
    // The cap is inclusive: 1000 bytes pass a cap of 1000 and fail one of 999. The two large
    // answers must stop at 1 MiB, one by its announced length and one by counting.
    for (const Case& c : {Case{"/exact", 1000, DownloadResult::Done},
                          Case{"/exact", 999, DownloadResult::TooLarge},
                          Case{"/announced", cap, DownloadResult::TooLarge},
                          Case{"/endless", cap, DownloadResult::TooLarge}}) {
        const QString file = dir.filePath("f");
        EXPECT_EQ(DownloadFile(server.Url(c.path), file, {c.cap, 30}), c.result) << c.path;
        EXPECT_EQ(QFile::exists(file), c.result == DownloadResult::Done) << c.path;
        // All cases share one file name, so a successful download has to go before the next round.
        QFile::remove(file);
        EXPECT_TRUE(FolderEntries().isEmpty()) << c.path;
    }
}

TEST_F(Download, ATricklingServerIsLeftAtTheDeadlineWithTheEventLoopTurning)
{
    server.Serve("/trickle", {.status = 200, .body = QByteArray(1000, 'a'), .trickleDelayMs = 300});
    // Declared before the timer, so it outlives the lambda that refers to it. The ticks only grow
    // if DownloadFile itself lets events run, as nothing else here does; 50 ms steps give about 20
    // in one second, and asking for more than 2 leaves ample room.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DownloadFile(server.Url("/trickle"), dir.filePath("f"), {-1, 1}), DownloadResult::TimedOut);
    EXPECT_LT(clock.elapsed(), 5000); // 1 s, with room for a busy machine
    EXPECT_GT(ticks, 2);
    EXPECT_TRUE(FolderEntries().isEmpty());
}

} // namespace
} // namespace vantrel
