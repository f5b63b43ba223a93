#include "restarter/update_lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vantrel {

UpdateLock::UpdateLock(const QString& lockFile)
    : fd_(::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

UpdateLock::~UpdateLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace vantrel
