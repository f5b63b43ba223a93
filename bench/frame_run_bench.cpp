// The frame edit run on one 1280x720 clip with a background, a picture watermark and a text
// watermark, against one media-tool command that makes the same picture with overlay and
// drawtext filters. Two figures, measured side by side in one run:
//   1. wall time of the whole run (RunFrameEdit with the real tool, every pause and poll it
//      makes) against the one command; target: at most 2.0 times;
//   2. frames per second of the compositor against those of the frame extraction, each timed on
//      its own through the run's own stages; target: at least 1.
// It also prints where the whole run spends its time (by the status panel's texts) and how many
// frames the compositor had left when the extraction ended.
//
// Usage: frame_run_bench PROGRAM_DIR CLIP BACKGROUND WATERMARK FONT_FILE [rounds, default 2]

#include "bench_host.h"
#include "runs/frame/frame_edit.h"
#include "runs/frame/frame_stages.h"
#include "runs/media_tool.h"
#include "services/tool_jobs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace vantrel;

constexpr double kWallTimeTarget = 2.0;
constexpr double kFrameRateTarget = 1.0;
const QString kClipName = QStringLiteral("clip");
const QString kWatermarkText = QStringLiteral("Vantrel 水印");

// One text of the status panel and when it was first shown, in seconds since the clock started.
struct Phase {
    QString text;
    double since = 0;
};

// The benchmarks' host, with ChClip as the window starts (unticked) and a yellow text; it keeps
// the status panel's phases and the frames composed after the extraction ended (those are the
// ones the canvas is shown for).
class FrameBenchHost : public BenchHost {
public:
    QElapsedTimer clock;
    std::vector<Phase> phases;
    int framesAfterExtraction = 0;
    double firstFrameAfterExtraction = -1;

    void Restart()
    {
        phases.clear();
        framesAfterExtraction = 0;
        firstFrameAfterExtraction = -1;
        clock.start();
    }
    double Now() const { return static_cast<double>(clock.nsecsElapsed()) / 1e9; }

    void SetStatusText(const QString& text) override
    {
        // Texts of one phase differ only in their figures: keep what stands before the first digit.
        const auto digit = std::find_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        const QString phase = text.left(static_cast<int>(digit - text.begin()));
        if (phases.empty() || phases.back().text != phase)
            phases.push_back({phase, Now()});
    }
    bool MemoryPathTicked() const override { return false; }
    QColor CanvasForeColor() const override { return Qt::yellow; }
    void ShowCanvas() override
    {
        if (framesAfterExtraction++ == 0)
            firstFrameAfterExtraction = Now();
    }
};

// Where the run puts things, as the stages computed them: what the one command must reproduce.
struct Layout {
    QRect foreground;
    QPoint text;
    int textPixelSize = 0;
};

struct StageFigures {
    Layout layout;
    std::int64_t frames = 0;
    double extractionSeconds = 0;
    double composingSeconds = 0;
};

// The extraction and the compositor of one item, each timed alone through the run's stages: the
// extraction from the start of its jobs to their end, then the compositor over the frames it
// left (no tool runs any more, so every frame is composed in the loop that does not wait). The
// bench clip asks for neither crop nor trim, so those stages are left out.
StageFigures MeasureStages(FrameBenchHost& host, RunSettings& options)
{
    StageFigures figures;
    FrameContext context{host, options, {}};
    if (!StartFrameRun(context))
        return figures;
    std::optional<ItemSource> source = StartFrameItem(context, 1);
    if (!source)
        return figures;
    FrameItem item;
    item.source = std::move(*source);
    item.trim = TimeTrimStage(context, item.source).value_or(ItemTrim{});
    item.foreground = ForegroundStage(context, item.source);
    item.watermark = PictureWatermarkStage(context, item.source, item.foreground.size);
    QElapsedTimer clock;
    clock.start();
    item.sound = ExtractionStage(context, item.source, item.trim, {item.watermark.overlay, {}, item.foreground.scale});
    item.text = TextWatermarkStage(context, item.source, item.foreground.size);
    context.run.jobs.WaitForToolJobs(kMediaTool, StopPolicy::WaitThrough);
    figures.extractionSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    figures.frames = item.trim.frameCount;
    clock.start();
    ComposeFramesStage(context, item);
    figures.composingSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    figures.layout = {QRect(item.foreground.offset, item.foreground.size), item.text.position,
                      QFontInfo(host.CanvasFont()).pixelSize()};
    EndFrameRun(context);
    return figures;
}

// The same picture in one command: the watermark over the source (before it is scaled, as the
// extraction's overlay puts it), the source scaled into the foreground over the background, the
// text on top; encoded as the run's direct assembly encodes (1.5 times the row's bit rate, the
// audio as MP3 at 192 kbit/s).
QStringList OneCommand(const QString& clip, const QString& background, const QString& watermark,
                       const QString& fontFile, const Layout& layout, const RunSettings& options,
                       const QString& bitRateText, const QString& output)
{
    const QRect& fg = layout.foreground;
    const QString filter =
        QStringLiteral("[0:v][2:v]overlay=%1,scale=%2:%3[fg];[1:v]scale=1280:720[bg];"
                       "[bg][fg]overlay=%4:%5:shortest=1,"
                       "drawtext=fontfile=%6:text='%7':fontsize=%8:fontcolor=yellow:x=%9:y=%10[v]")
            .arg(options.derived.overlayPosition)
            .arg(fg.width())
            .arg(fg.height())
            .arg(fg.x())
            .arg(fg.y())
            .arg(fontFile, kWatermarkText)
            .arg(layout.textPixelSize)
            .arg(layout.text.x())
            .arg(layout.text.y());
    return {"-v", "error", "-y", "-i", clip, "-loop", "1", "-framerate", "25", "-i", background, "-i", watermark,
            "-filter_complex", filter, "-map", "[v]", "-map", "0:a", "-r", "25",
            "-b:v", QString::number(bitRateText.toDouble() * 1.5) + "k", "-c:a", "libmp3lame", "-b:a", "192k",
            "-ar", "44100", "-ac", "2", output};
}

double Seconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e9; }

double FileMegabytes(const QString& path) { return static_cast<double>(QFileInfo(path).size()) / 1048576.0; }

void PrintPhases(const FrameBenchHost& host, double total)
{
    for (std::size_t i = 0; i < host.phases.size(); ++i) {
        const double end = i + 1 < host.phases.size() ? host.phases[i + 1].since : total;
        std::printf("    %6.2f s  %6.2f s  %s\n", host.phases[i].since, end - host.phases[i].since,
                    qPrintable(host.phases[i].text));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: frame_run_bench PROGRAM_DIR CLIP BACKGROUND WATERMARK FONT_FILE [rounds]\n");
        return 2;
    }
    const QString clip = QString::fromLocal8Bit(argv[2]);
    const QString background = QString::fromLocal8Bit(argv[3]);
    const QString watermark = QString::fromLocal8Bit(argv[4]);
    const QString fontFile = QString::fromLocal8Bit(argv[5]);
    const int rounds = argc > 6 ? std::max(1, std::atoi(argv[6])) : 2;
    const QString bitRate = QStringLiteral("3000");

    QTemporaryDir work;
    const QString out = work.path() + "/out/", reference = work.path() + "/reference.mp4";
    for (const QString& folder : {out, work.path() + "/data/"})
        QDir().mkpath(folder);

    FrameBenchHost host;
    host.programDir = QString::fromLocal8Bit(argv[1]) + "/";
    host.dataDir = work.path() + "/data/";
    host.scratchRoot = work.path() + "/";
    const QFileInfo source(clip);
    host.grid.append({source.completeBaseName(), source.suffix(), source.absolutePath(), "1280", "720", "60", bitRate,
                      ""});
    host.font = QFont(QStringLiteral("WenQuanYi Micro Hei"));
    host.font.setBold(true);
    host.label.setFont(host.font);
    host.label.setText(kWatermarkText);

    RunSettings options;
    options.scope.mode = RunMode::Edit;
    options.scope.byFrames = true;
    options.background.on = true;
    options.background.picture = background;
    options.pictureWatermark.on = true;
    options.pictureWatermark.picture = watermark;
    options.textWatermark.on = true;
    options.textWatermark.text = kWatermarkText;
    options.scope.editCount = 3;
    options.scope.outputFolder = out;

    const StageFigures stages = MeasureStages(host, options);
    if (stages.frames == 0 || stages.extractionSeconds <= 0 || stages.composingSeconds <= 0) {
        std::fprintf(stderr, "the stages did not run\n");
        return 2;
    }
    const double extractionRate = static_cast<double>(stages.frames) / stages.extractionSeconds;
    const double composingRate = static_cast<double>(stages.frames) / stages.composingSeconds;

    const QStringList command = OneCommand(clip, background, watermark, fontFile, stages.layout, options, bitRate,
                                           reference);
    QElapsedTimer clock;
    double commandBest = 1e9, runBest = 1e9;
    std::vector<Phase> bestPhases;
    int bestTail = 0;
    double bestTailStart = 0;
    for (int round = 0; round < rounds; ++round) {
        clock.start();
        const int exitCode = QProcess::execute(QStringLiteral("ffmpeg"), command);
        const double commandTime = Seconds(clock);
        if (exitCode != 0) {
            std::fprintf(stderr, "the one command failed (%d)\n", exitCode);
            return 2;
        }
        commandBest = std::min(commandBest, commandTime);

        QFile::remove(out + kClipName + ".mp4");
        host.Restart();
        RunFrameEdit(host, options);
        const double runTime = host.Now();
        const QString status = host.grid[1][kColumnStatus];
        std::printf("round %d: one command %.2f s, frame run %.2f s (%s)\n", round + 1, commandTime, runTime,
                    qPrintable(status));
        if (!status.startsWith(QStringLiteral("Ok！"))) {
            std::fprintf(stderr, "the frame run failed: %s\n", qPrintable(status));
            return 2;
        }
        if (runTime < runBest) {
            runBest = runTime;
            bestPhases = host.phases;
            bestTail = host.framesAfterExtraction;
            bestTailStart = host.firstFrameAfterExtraction;
        }
    }

    std::printf("\nframe run, best round, by status panel text (start, duration):\n");
    host.phases = bestPhases;
    PrintPhases(host, runBest);
    std::printf("frames composed after the extraction ended: %d of %lld composed (from %.2f s)\n", bestTail,
                static_cast<long long>((stages.frames + 1) / 2), bestTailStart);
    std::printf("outputs: frame run %.1f MB, one command %.1f MB\n\n", FileMegabytes(out + kClipName + ".mp4"),
                FileMegabytes(reference));

    const double ratio = runBest / commandBest;
    const double rateRatio = composingRate / extractionRate;
    std::printf("one command            %7.2f s\nframe run              %7.2f s\nratio                  %7.3f"
                "   (target <= %.1f)\n",
                commandBest, runBest, ratio, kWallTimeTarget);
    std::printf("extraction             %7.1f frames/s (%lld frames in %.2f s)\n"
                "compositor             %7.1f frames/s (%.2f s, %.1f composed frames/s)\nratio                  %7.3f"
                "   (target >= %.1f)\n",
                extractionRate, static_cast<long long>(stages.frames), stages.extractionSeconds, composingRate,
                stages.composingSeconds, composingRate / 2, rateRatio, kFrameRateTarget);
    const bool met = ratio <= kWallTimeTarget && rateRatio >= kFrameRateTarget;
    std::printf("targets %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
