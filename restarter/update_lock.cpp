/*
 * Takes a per-folder lock by binding a local socket to a name derived from the folder. The
 * constructor makes the one attempt without waiting and records the outcome; bind alone claims the
 * name, so nothing listens or connects.
 */
#include "restarter/update_lock.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantrel {

namespace {

// "\0vantrel-update-" and the SHA-256 of the folder's canonical path: the same folder reached
// through a link gets the same name, and the name always fits.
QByteArray LockName(const QString& programFolder)
{
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; the absolute path then names
    // the lock.
    const QString folder = canonical.isEmpty() ? QFileInfo(programFolder).absoluteFilePath() : canonical;
    return QByteArray(1, '\0') + "vantrel-update-"
        + QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex();
}

} // namespace

UpdateLock::UpdateLock(const QString& programFolder)
{
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const QByteArray name = LockName(programFolder);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    // The length must end with the name, here 1 + 15 + 64 = 80 bytes: in an abstract name trailing
    // zero bytes would count as part of it.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        state_ = State::Held;
        return;
    }
    // errno is read before Release(), whose close may change it.
    state_ = errno == EADDRINUSE ? State::Busy : State::Unavailable;
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    Release();
}

UpdateLock::~UpdateLock()
{
    Release();
}

void UpdateLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second call do nothing, such as the destructor's after an early Release(). state_
    // keeps the constructor's result.
    fd_ = -1;
}

} // namespace vantrel
