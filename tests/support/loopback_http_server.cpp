#include "loopback_http_server.h"

#include "platform/numbers.h"

#include <QMutexLocker>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantrel {

namespace {

int BindLoopback(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, so the system picks a free one, and getsockname reads
    // back which.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

QByteArray ReadRequestHead(int connection)
{
    QByteArray request;
    char buffer[4096];
    // A head may arrive in several pieces. If the client leaves before the blank line, the result
    // is empty text.
    while (!request.contains("\r\n\r\n")) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, got);
    }
    return request.left(request.indexOf("\r\n\r\n"));
}

bool SendAll(int connection, const char* data, qsizetype size)
{
    qsizetype sent = 0;
    while (sent < size) {
        // Without MSG_NOSIGNAL, a client that has gone would end the whole program with SIGPIPE. A
        // send may also take only part of the data, hence the loop.
        const ssize_t done = ::send(connection, data + sent, size - sent, MSG_NOSIGNAL);
        if (done <= 0)
            return false;
        sent += done;
    }
    return true;
}

bool SendAll(int connection, const QByteArray& data)
{
    return SendAll(connection, data.constData(), data.size());
}

// Stops as soon as the client has gone.
void SendPadding(int connection, qint64 bytes)
{
    const QByteArray chunk(64 * 1024, 'x');
    while (bytes > 0) {
        // 150000 bytes go out as 65536, 65536 and 18928.
        const qsizetype piece = static_cast<qsizetype>(qMin<qint64>(bytes, chunk.size()));
        if (!SendAll(connection, chunk.constData(), piece))
            return;
        bytes -= piece;
    }
}

} // namespace

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The flag is set before the wake-up so that the loop sees it when accept fails. The listener
    // is closed only after the join, as the thread uses it until then.
    stopping_ = true;
    if (listener_ >= 0)
        ::shutdown(listener_, SHUT_RDWR); // wakes the accept
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

void LoopbackHttpServer::Serve(const QByteArray& path, const Reply& reply)
{
    QMutexLocker lock(&mutex_);
    replies_.insert(path, reply);
}

bool LoopbackHttpServer::Start()
{
    listener_ = BindLoopback(port_);
    if (listener_ < 0 || ::listen(listener_, 16) != 0)
        return false;
    // Started last, because the thread reads the listener without a lock.
    thread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

QString LoopbackHttpServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:") + WholeText(port_) + path;
}

int LoopbackHttpServer::RequestCount(const QByteArray& path) const
{
    QMutexLocker lock(&mutex_);
    return counts_.value(path);
}

QList<QByteArray> LoopbackHttpServer::LastRequestHeaders(const QByteArray& path) const
{
    QMutexLocker lock(&mutex_);
    return headers_.value(path);
}

void LoopbackHttpServer::AcceptLoop()
{
    while (!stopping_) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::Answer(int connection)
{
    QList<QByteArray> lines = ReadRequestHead(connection).split('\n');
    // "GET /a HTTP/1.1" gives "/a", with any query string kept as part of the key. A malformed
    // line gives an empty path.
    const QByteArray path = lines.takeFirst().trimmed().split(' ').value(1);
    QList<QByteArray> headerLines;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // Names are lowered so that tests need not care about the client's spelling: "Range:
        // bytes=5-" is kept as "range: bytes=5-".
        headerLines << line.left(colon).trimmed().toLower() + ": " + line.mid(colon + 1).trimmed();
    }
    Reply reply;
    {
        QMutexLocker lock(&mutex_);
        ++counts_[path];
        headers_[path] = headerLines;
        // The reply is copied out under the lock and sent without it, so a slow answer does not
        // hold up Serve or the counters.
        reply = replies_.value(path, Reply{404, "not found", {}, -1});
    }
    // A larger announced length wins: 100 for a 10-byte body without padding makes the connection
    // end 90 bytes short.
    const qint64 length = qMax<qint64>(reply.announcedLength, reply.body.size() + reply.paddingBytes);
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + " Reply\r\n"
                          + "Connection: close\r\n";
    if (reply.sendLength)
        response += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!reply.location.isEmpty())
        response += "Location: " + reply.location + "\r\n";
    if (reply.trickleDelayMs <= 0) {
        if (SendAll(connection, response + "\r\n" + reply.body))
            SendPadding(connection, reply.paddingBytes);
        return;
    }
    if (!SendAll(connection, response + "\r\n"))
        return;
    // Checking the flag at each byte keeps the destructor from waiting for the whole slow body.
    for (qsizetype i = 0; i < reply.body.size() && !stopping_; ++i) {
        if (!SendAll(connection, reply.body.constData() + i, 1))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleDelayMs));
    }
}

// Binds a port and releases it at once, so connections to it are refused as long as nothing else
// takes it. Gives 0 when the bind fails.
quint16 ClosedLoopbackPort()
{
    quint16 port = 0;
    const int fd = BindLoopback(port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace vantrel
