// Wait overhead: while a tool job keeps one processor core busy for some seconds, the editor's
// WaitForToolJobs must cost it only a small share of that work (target: under 2 % of the tool's
// processor time). The program is its own tool: started as "BurnTool" with "--burn SECONDS" it
// spins for that long.
#include "platform/program_start.h"
#include "services/tool_jobs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr double targetPercent = 2.0;

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double ProcessorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

int Burn(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    volatile unsigned long long counter = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 100000; ++i)
            counter = counter + 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--burn")
        return Burn(QByteArray(argv[2]).toDouble());
    const QByteArray burnSeconds = argc > 1 ? QByteArray(argv[1]) : QByteArray("10");

    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!QFile::link(QApplication::applicationFilePath(), folder.filePath("BurnTool"))) {
        std::fprintf(stderr, "cannot link the tool into %s\n", qPrintable(folder.path()));
        return 2;
    }

    const double waiterBefore = ProcessorSeconds(RUSAGE_SELF);
    const double toolBefore = ProcessorSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    vantrel::ToolJobGroup jobs;
    if (jobs.StartToolJob("BurnTool.exe", {"--burn", QString::fromLatin1(burnSeconds)}, folder.path()).StartResult()
        != vantrel::StartResult::Started) {
        std::fprintf(stderr, "the tool did not start\n");
        return 2;
    }
    long polls = 0;
    jobs.WaitForToolJobs("BurnTool.exe", vantrel::StopPolicy::WaitThrough, [&] { ++polls; });
    const double wallSeconds = clock.elapsed() / 1000.0;
    const double waiterSeconds = ProcessorSeconds(RUSAGE_SELF) - waiterBefore;
    // The tool's time counts once it is collected, a moment after it has ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double toolSeconds = ProcessorSeconds(RUSAGE_CHILDREN) - toolBefore;
    const double percent = toolSeconds > 0 ? 100.0 * waiterSeconds / toolSeconds : 100.0;

    std::printf("tool job: %.2f s wall, %.2f s processor\n", wallSeconds, toolSeconds);
    std::printf("waiting:  %.3f s processor in %ld polls (%.1f polls/s)\n", waiterSeconds, polls,
                polls / wallSeconds);
    std::printf("overhead: %.2f %% of the tool's processor time (target < %.0f %%)\n", percent,
                targetPercent);
    return percent < targetPercent ? 0 : 1;
}
