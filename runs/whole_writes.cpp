/*
 * Loops on pwrite until the buffer is written, leaving the descriptor's own file position unmoved.
 */
#include "runs/whole_writes.h"

#include <cerrno>
#include <unistd.h>

namespace vantrel {

bool WriteWholeAt(int fd, const char* bytes, qsizetype size, off_t offset)
{
    for (qsizetype written = 0; written < size;) {
        const ssize_t put = ::pwrite(fd, bytes + written, static_cast<size_t>(size - written), offset + written);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero ends the loop too, which would otherwise never advance.
        if (put <= 0)
            return false;
        written += put;
    }
    return true;
}

} // namespace vantrel
