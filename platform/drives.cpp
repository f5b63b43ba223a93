/*
 * Builds the list of drives by filtering the mounted volumes and finding, on each one kept, a
 * folder in which this user may create others. A volume without such a folder is dropped, and the
 * home folder's file system is tried only when the list ends up empty. The result is not cached:
 * each call looks at the mounts and permissions afresh.
 */
#include "platform/drives.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vantrel {

namespace {

// File systems that live in memory, describe the kernel, or come over the network.
bool IsScratchCapable(const QByteArray& type)
{
    static const QSet<QByteArray> excluded = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2",
        "securityfs", "debugfs", "tracefs", "mqueue", "hugetlbfs", "pstore", "bpf", "configfs",
        "fusectl", "autofs", "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs", "squashfs",
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs"};
    return !excluded.contains(type);
}

bool MayCreateFoldersIn(const QString& folder)
{
    // Adding an entry to a folder takes both write and search permission, so either one alone is
    // not enough.
    return QFileInfo(folder).isDir()
        && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString WithFinalSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString RootOf(const QStorageInfo& volume)
{
    if (MayCreateFoldersIn(volume.rootPath()))
        return WithFinalSlash(volume.rootPath());
    // With "/" closed to the user and home "/home/u" on the same volume, the root is "/home/u/".
    // Were "/home" a mount of its own, "/" would get no root and ReadyDrives would drop it.
    const QString home = QDir::homePath();
    if (QStorageInfo(home).rootPath() == volume.rootPath() && MayCreateFoldersIn(home))
        return WithFinalSlash(home);
    return {};
}

// When no mount is visible (a chroot or a container that hides its mounts), the home folder's
// file system still holds scratch files: it is the one drive then.
QList<ReadyDrive> HomeDriveAlone()
{
    const QString home = QDir::homePath();
    struct statvfs space {};
    if (!MayCreateFoldersIn(home) || ::statvfs(QFile::encodeName(home).constData(), &space) != 0
        || (space.f_flag & ST_RDONLY) != 0)
        return {};
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
    const auto available = static_cast<std::int64_t>(space.f_bavail) * static_cast<std::int64_t>(space.f_frsize);
    return {ReadyDrive{home, WithFinalSlash(home), available}};
}

} // namespace

QList<ReadyDrive> ReadyDrives()
{
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath() < b.rootPath();
    });
    QList<ReadyDrive> drives;
    for (const QStorageInfo& volume : volumes) {
        // A mount point can be a single file, as with bind mounts in containers; the folder test
        // leaves those out.
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly()
            || !IsScratchCapable(volume.fileSystemType()) || !QFileInfo(volume.rootPath()).isDir())
            continue;
        const QString root = RootOf(volume);
        if (root.isEmpty())
            continue;
        drives << ReadyDrive{volume.rootPath(), root, volume.bytesAvailable()};
    }
    return drives.isEmpty() ? HomeDriveAlone() : drives;
}

} // namespace vantrel
