#pragma once
// The probes keep the reports of the files they read last, each under its device, inode, size and
// modification time. Giving a file a modification time it has never had makes the next probe
// parse it, as probing a file the editor has not seen does: a bench that times the probes or the
// collection then times a parse, not the probes' memory.

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace vantrel {

inline void MakeUnseenByTheProbes(const QString& path)
{
    static time_t unseenSecond = 1000000000;
    const timespec times[2] = {{0, UTIME_OMIT}, {++unseenSecond, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0) {
        std::fprintf(stderr, "cannot set the modification time of %s\n", qPrintable(path));
        std::exit(2);
    }
}

} // namespace vantrel
