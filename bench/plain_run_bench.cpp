// The plain edit run over a batch of clips against the same media-tool commands run one after
// another by a shell script, in rounds (script, run, script, run ...) so that a change of the
// machine's load falls on both. Prints each round, the best wall times, their ratio, and the
// editor's own processor time against the tools'. Targets: ratio at most 1.05, editor's share
// under 2 %.
//
// Usage: plain_run_bench PROGRAM_DIR [clips, default 20] [rounds, default 3]

#include "runs/direct/plain_commands.h"
#include "runs/direct/plain_edit.h"
#include "services/source_file_row.h"
#include "bench_host.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace vantrel;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

struct CpuTimes {
    double self = 0;
    double children = 0;
};

CpuTimes CpuNow()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return {Seconds(self.ru_utime) + Seconds(self.ru_stime), Seconds(children.ru_utime) + Seconds(children.ru_stime)};
}

bool MakeClip(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=6,noise=alls=30:allf=t",
                  "-f", "lavfi", "-i", "sine=duration=6", "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "1500k",
                  "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

QString ShellQuoted(const QString& argument)
{
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: plain_run_bench PROGRAM_DIR [clips] [rounds]\n");
        return 2;
    }
    const int clips = argc > 2 ? std::atoi(argv[2]) : 20;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QTemporaryDir work;
    const QString in = work.path() + "/in/", out = work.path() + "/out/", shellOut = work.path() + "/shell/";
    for (const QString& folder : {in, out, shellOut, work.path() + "/data/"})
        QDir().mkpath(folder);

    BenchHost host;
    host.programDir = QString::fromLocal8Bit(argv[1]) + "/";
    host.dataDir = work.path() + "/data/";
    host.scratchRoot = work.path() + "/";
    RunSettings options;
    options.scope.allRows = true;
    options.timeCut.on = true;
    options.timeCut.head = ReadTypedNumber("1");
    options.timeCut.tail = ReadNumber("1");
    options.compression.crf = ReadCompressionCrf(true, "23");
    options.scope.editCount = 2;
    options.scope.outputFolder = out;

    // The same commands for the shell, built by the same builders, into another folder.
    QFile script(work.path() + "/batch.sh");
    script.open(QIODevice::WriteOnly);
    QTextStream shell(&script);
    for (int i = 1; i <= clips; ++i) {
        const QString name = QStringLiteral("clip %1").arg(i);
        if (!MakeClip(in + name + ".mp4"))
            return 1;
        host.grid.append({name, "avi", in.chopped(1), "640", "360", "6", "1500", ""});
        QFile::rename(in + name + ".mp4", in + name + ".avi"); // re-encoded forms: the real work
        // The editor's collection probes every file it adds, and the probes keep what they read:
        // a run finds its sources parsed. Without this, the first round alone parsed them (and
        // paid for the library's first use), about 4 % of the tools' time on top of the run's.
        ProbeSourceFacts(in + name + ".avi");
        MainCommandInput input;
        input.cut = CutFragment(ComputeTimeCut(options, 6));
        input.compression = CompressionFragment(options);
        input.sourceExtension = "avi";
        input.sourcePath = in + name + ".avi";
        input.outputPath = shellOut + name + ".mp4";
        input.bitRate = "1500";
        QStringList line{ShellQuoted(QString::fromLocal8Bit(argv[1]) + "/DuzEdeda")};
        for (const QString& argument : BuildMainCommand(options, input).arguments)
            line << ShellQuoted(argument);
        shell << line.join(' ') << " >/dev/null 2>&1 </dev/null\n";
    }
    shell.flush();
    script.close();

    QElapsedTimer clock;
    double shellBest = 1e9, runBest = 1e9, selfShare = 0;
    std::vector<double> roundRatios;
    for (int round = 0; round < rounds; ++round) {
        clock.start();
        QProcess::execute("bash", {script.fileName()});
        const double shellTime = clock.elapsed() / 1000.0;
        shellBest = std::min(shellBest, shellTime);

        const CpuTimes before = CpuNow();
        clock.start();
        RunPlainEdit(host, options);
        const double runTime = clock.elapsed() / 1000.0;
        const CpuTimes after = CpuNow();
        const double share = (after.self - before.self) / (after.children - before.children);
        if (runTime < runBest) {
            runBest = runTime;
            selfShare = share;
        }
        roundRatios.push_back(runTime / shellTime);
        std::printf("round %d: shell script %.2f s, plain run %.2f s, ratio %.3f, editor %.2f %%\n", round + 1,
                    shellTime, runTime, runTime / shellTime, share * 100);
        std::fflush(stdout);
        for (int row = 1; row <= clips; ++row)
            if (!host.grid[row][kColumnStatus].startsWith("Ok!"))
                std::fprintf(stderr, "row %d: %s\n", row, qPrintable(host.grid[row][kColumnStatus]));
    }
    std::sort(roundRatios.begin(), roundRatios.end());
    std::printf("clips %d, best of %d rounds\nshell script %.2f s\nplain run    %.2f s\nratio        %.3f\n"
                "editor CPU / tools' CPU %.2f %%\nmedian of the rounds' ratios %.3f\n",
                clips, rounds, shellBest, runBest, runBest / shellBest, selfShare * 100,
                roundRatios[roundRatios.size() / 2]);
    return runBest / shellBest <= 1.05 && selfShare < 0.02 ? 0 : 1;
}
