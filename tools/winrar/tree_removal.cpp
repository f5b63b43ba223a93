#include "tools/winrar/tree_removal.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// An open folder, closed when it goes.
class OpenFolder {
public:
    explicit OpenFolder(int fd) : fd_(fd) {}
    ~OpenFolder() { Reset(-1); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int Fd() const { return fd_; }
    // Keeps errno: the reason an open failed outlives the closing of the folder before.
    void Reset(int fd)
    {
        const int saved = errno;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
        errno = saved;
    }

private:
    int fd_;
};

QString Why(const QByteArray& name, const QString& folder)
{
    return QStringLiteral("cannot remove %1 below %2: %3")
        .arg(QFile::decodeName(name), folder, QString::fromLocal8Bit(std::strerror(errno)));
}

// Opens the folder `name` in `parent`, first giving its owner the right to list and empty it.
int OpenForRemoval(int parent, const QByteArray& name)
{
    struct stat status {};
    if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    if ((status.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmodat(parent, name.constData(), (status.st_mode & 07777) | S_IRWXU, 0);
    return ::openat(parent, name.constData(), kFolderFlags);
}

// Removes every entry of the folder that is not a folder, up to the first folder found, whose
// name it gives in `folderFound` ("" when none is left). False when an entry cannot be removed.
bool RemoveEntriesUpToAFolder(int folder, QByteArray& folderFound, QByteArray& failed)
{
    folderFound.clear();
    const int listing = ::dup(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        failed = ".";
        return false;
    }
    bool removed = true;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
            folderFound = name;
            break;
        }
        if (::unlinkat(folder, entry->d_name, 0) != 0) {
            failed = name;
            removed = false;
            break;
        }
    }
    const int saved = errno;
    ::closedir(entries);
    errno = saved;
    return removed;
}

} // namespace

bool RemoveTree(const QString& folder, QString* error)
{
    const QFileInfo info(folder);
    const QByteArray top = QFile::encodeName(info.fileName());
    OpenFolder current(::open(QFile::encodeName(info.absolutePath()).constData(), kFolderFlags));
    struct stat status {};
    if (current.Fd() >= 0 && ::fstatat(current.Fd(), top.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        && errno == ENOENT)
        return true;
    const auto fail = [&](const QByteArray& name) {
        if (error)
            *error = Why(name, folder);
        return false;
    };
    if (current.Fd() < 0)
        return fail(top);
    current.Reset(OpenForRemoval(current.Fd(), top));
    if (current.Fd() < 0)
        return fail(top);
    // The names from the folder's parent down to the folder being emptied: going back up is
    // by "..", so no path is ever longer than one name.
    QList<QByteArray> below{top};
    while (!below.isEmpty()) {
        QByteArray sub;
        QByteArray failed;
        if (!RemoveEntriesUpToAFolder(current.Fd(), sub, failed))
            return fail(failed);
        if (!sub.isEmpty()) {
            current.Reset(OpenForRemoval(current.Fd(), sub));
            if (current.Fd() < 0)
                return fail(sub);
            below << sub;
            continue;
        }
        current.Reset(::openat(current.Fd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const QByteArray emptied = below.takeLast();
        if (current.Fd() < 0 || ::unlinkat(current.Fd(), emptied.constData(), AT_REMOVEDIR) != 0)
            return fail(emptied);
    }
    return true;
}

} // namespace vantrel
