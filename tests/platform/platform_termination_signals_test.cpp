// The ends that come from outside: a termination signal leaves errno as the interrupted code
// had it, and a file-size limit makes a write fail instead of ending the program.

#include "platform/termination_signals.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vantrel {
namespace {

// Signals that come faster than the event loop reads them fill the handler's pipe, whose write
// then fails: the interrupted code's errno must still be its own.
TEST(PlatformTerminationSignals, TheHandlerKeepsErrno)
{
    QObject context;
    OnTerminationSignal(&context, [] {});
    constexpr int kMoreThanThePipeHolds = 10000; // it holds a few hundred single bytes
    int changed = 0;
    for (int i = 0; i < kMoreThanThePipeHolds && changed == 0; ++i) {
        errno = EDOM;
        ASSERT_EQ(::raise(SIGHUP), 0);
        if (errno != EDOM)
            ++changed;
    }
    EXPECT_EQ(changed, 0);
}

TEST(PlatformTerminationSignals, AWritePastTheFileSizeLimitFails)
{
    IgnoreFileSizeLimitSignal();
    QTemporaryDir folder;
    const int file = ::open(QFile::encodeName(folder.filePath("big")).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string block(8192, 'x');
    const ssize_t written = ::write(file, block.data(), block.size());
    const ssize_t past = ::write(file, block.data(), block.size());
    const int error = errno;
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::close(file);
    EXPECT_EQ(written, 4096);
    EXPECT_EQ(past, -1);
    EXPECT_EQ(error, EFBIG);
}

} // namespace
} // namespace vantrel
