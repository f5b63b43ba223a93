#pragma once
// One archiver per folder at a time: an exclusive lock (flock) held on the folder itself, so no
// file is left behind and the system lets go of it however the holder ends. The archiver holds
// it while it works; whoever puts back an interrupted unpack takes it first.

#include <QString>

namespace vantrel {

class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process holds it (or the folder cannot be opened).
    bool Locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

} // namespace vantrel
