#pragma once
// One update at a time per installation: the update mode holds an exclusive lock on a file in
// the installation's data folder for its whole run. The system lets go of it when the restarter
// ends, however it ends, so a stale lock never blocks a later update.

#include <QString>

namespace vantrel {

class UpdateLock {
public:
    explicit UpdateLock(const QString& lockFile);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    // False when another update holds the lock (or the file cannot be opened).
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace vantrel
