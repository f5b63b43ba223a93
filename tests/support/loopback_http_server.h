#pragma once
// A small HTTP server on 127.0.0.1 for tests of downloads. It answers from its own thread, so
// a download that blocks the test's thread is still served. Set the replies, then Start().

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <thread>

namespace vantrel {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body{};
        QByteArray location{};       // sent as "Location" (for redirects) when not empty
        qint64 announcedLength = -1; // a Content-Length beyond the body: the body is cut off
        qint64 paddingBytes = 0;     // this many "x" follow the body (a huge file, never held whole)
        bool sendLength = true;      // without Content-Length the connection's end ends the body
        int trickleDelayMs = 0;      // when set, the body goes out one byte per this many ms
    };

    LoopbackHttpServer() = default;
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Paths without a reply get 404. Replies may change while the server runs.
    void Serve(const QByteArray& path, const Reply& reply);
    bool Start();

    QString Url(const QString& path) const;
    int RequestCount(const QByteArray& path) const;
    // The header lines of the last request for the path, names lower-cased:
    // "cache-control: no-cache".
    QList<QByteArray> LastRequestHeaders(const QByteArray& path) const;

private:
    void AcceptLoop();
    void Answer(int connection);

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    QHash<QByteArray, Reply> replies_;
    mutable QMutex mutex_;
    QHash<QByteArray, int> counts_;
    QHash<QByteArray, QList<QByteArray>> headers_;
};

// A port on 127.0.0.1 on which nobody listens (it was free a moment ago).
quint16 ClosedLoopbackPort();

} // namespace vantrel
