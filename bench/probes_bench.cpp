// Times the three probes that the file collection runs for every added file (bit rate,
// duration, width and height) against one run of the mediainfo command-line program on the
// same file. Usage: probes_bench FOLDER [mediainfo program]. Each side's time for a file is the
// best of a few rounds, so that a moment of scheduling noise does not decide a file. Prints
// per-file figures and exits with 1 when the probes of any file took longer than the program's
// run on it. Every timed round of the probes parses the file at hand.

#include "platform/numbers.h"
#include "services/media_probes.h"
#include "unseen_by_probes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace vantrel;

namespace {

constexpr int kRounds = 5;

template <typename Timed>
double BestOf(Timed timed)
{
    double best = timed();
    for (int round = 1; round < kRounds; ++round)
        best = std::min(best, timed());
    return best;
}

double ProbeMilliseconds(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    GetVideoBitRate(path);
    GetMediaDuration(path);
    GetVideoInfo(path);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double ProgramMilliseconds(const QString& program, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {path});
    process.waitForFinished(-1);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Summary {
    double mean = 0;
    double median = 0;
    double maximum = 0;
};

Summary Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size()),
            values[values.size() / 2], values.back()};
}

QString Figures(const Summary& s)
{
    return QStringLiteral("mean %1 ms, median %2 ms, max %3 ms")
        .arg(DoubleText(RoundToDecimals(s.mean, 2)), DoubleText(RoundToDecimals(s.median, 2)),
             DoubleText(RoundToDecimals(s.maximum, 2)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: probes_bench FOLDER [mediainfo program]\n");
        return 2;
    }
    const QString program = arguments.size() > 2 ? arguments[2] : QStringLiteral("mediainfo");
    const QDir folder(arguments[1]);
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no files in %s\n", qPrintable(arguments[1]));
        return 2;
    }

    // One untimed round first, so that neither side pays for loading libraries or the disk.
    ProbeMilliseconds(files.first().filePath());
    ProgramMilliseconds(program, files.first().filePath());

    std::vector<double> probes, runs;
    int slower = 0;
    for (const QFileInfo& file : files) {
        const QString path = file.filePath();
        probes.push_back(BestOf([&] {
            MakeUnseenByTheProbes(path);
            return ProbeMilliseconds(path);
        }));
        runs.push_back(BestOf([&] { return ProgramMilliseconds(program, path); }));
        if (probes.back() > runs.back()) {
            ++slower;
            std::fprintf(stderr, "slower: %s (%s ms against %s ms)\n", qPrintable(file.fileName()),
                         qPrintable(DoubleText(RoundToDecimals(probes.back(), 2))),
                         qPrintable(DoubleText(RoundToDecimals(runs.back(), 2))));
        }
    }
    QTextStream out(stdout);
    out << "files: " << files.size() << "\n"
        << "best of " << kRounds << " rounds per file and side\n"
        << "three probes per file: " << Figures(Summarise(probes)) << "\n"
        << "one mediainfo run per file: " << Figures(Summarise(runs)) << "\n"
        << "files where the probes took longer: " << slower << "\n";
    return slower == 0 ? 0 : 1;
}
