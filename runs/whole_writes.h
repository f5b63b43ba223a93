#pragma once
// Writing a whole buffer into an open file: a write may put fewer bytes than asked, or be
// interrupted by a signal before it puts any, and both only mean "go on".

#include <QtGlobal>

#include <sys/types.h>

namespace vantrel {

// Writes the `size` bytes into the open file from `offset` on. False, with errno set where the
// system set it, when a write failed or put nothing.
bool WriteWholeAt(int fd, const char* bytes, qsizetype size, off_t offset);

} // namespace vantrel
