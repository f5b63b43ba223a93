// The frame edit run on a 1280x720, 25 fps clip with a background picture, a picture watermark
// and a text watermark, against one FFmpeg command that makes the same picture with overlay and
// drawtext filters, measured side by side. Then the frame extraction alone against the
// compositor alone on the extracted frames.
// Targets: the run takes at most 2.0 times the single command's wall time; the compositor
// covers at least as many frames per second as the extraction writes.
//
// Usage: frame_run_bench PROGRAM_DIR [seconds of clip, default 60]

#include "bench_host.h"
#include "platform/numbers.h"
#include "runs/frame/frame_compositor.h"
#include "runs/frame/frame_edit.h"
#include "services/imaging.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace vantrel;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const QString kText = QStringLiteral("Vantrel 水印");

bool RunFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + arguments);
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

bool MakeMedia(const QString& folder, int seconds)
{
    QImage back(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&back);
    QLinearGradient gradient(0, 0, kWidth, kHeight);
    gradient.setColorAt(0, QColor(20, 60, 160));
    gradient.setColorAt(1, QColor(220, 140, 40));
    painter.fillRect(back.rect(), gradient);
    painter.end();
    QImage mark(240, 120, QImage::Format_ARGB32);
    mark.fill(QColor(255, 220, 0, 180));
    return back.save(folder + "back.png") && mark.save(folder + "mark.png")
           && RunFfmpeg({"-f", "lavfi", "-i",
                         QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=%3").arg(kWidth).arg(kHeight).arg(seconds),
                         "-f", "lavfi", "-i", QStringLiteral("sine=duration=%1").arg(seconds), "-c:v", "libx264",
                         "-b:v", "3000k", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", folder + "clip.mp4"});
}

// One command for the same picture: background, the clip at 80 % in the middle, the watermark in
// the top right corner of the clip, the text at the bottom; audio and bit rate as the run's.
QStringList SingleCommand(const QString& folder, const QString& output)
{
    const QString font = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    const QString graph =
        QStringLiteral("[1:v]scale=%1:%2[bg];[0:v]scale=1024:576[fg];[fg][2:v]overlay=main_w-overlay_w-10:10[mk];"
                       "[bg][mk]overlay=128:72[cv];[cv]drawtext=fontfile=%3:text='%4':fontsize=64:fontcolor=white:"
                       "x=(w-text_w)/2:y=h-text_h-80[v]")
            .arg(kWidth).arg(kHeight).arg(font, kText);
    return {"-i", folder + "clip.mp4", "-i", folder + "back.png", "-i", folder + "mark.png", "-filter_complex", graph,
            "-map", "[v]", "-map", "0:a", "-b:a", "192k", "-ar", "44100", "-ac", "2", "-b:v", "4500k", "-vcodec",
            "libx264", "-r", "25", output};
}

double Timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.elapsed()) / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_run_bench PROGRAM_DIR [seconds]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    QTemporaryDir work;
    const QString folder = work.path() + "/";
    for (const char* sub : {"out", "data", "single", "frames"})
        QDir().mkpath(folder + sub);
    if (!MakeMedia(folder, seconds)) {
        std::fprintf(stderr, "could not make the clip\n");
        return 1;
    }

    BenchHost host;
    host.programDir = QString::fromLocal8Bit(argv[1]) + "/";
    host.dataDir = folder + "data/";
    host.scratchRoot = folder;
    host.font = QFont(QStringLiteral("WenQuanYi Micro Hei"));
    host.label.setFont(host.font);
    host.label.setText(kText);
    host.grid.append({"clip", "mp4", work.path(), WholeText(kWidth), WholeText(kHeight), WholeText(seconds), "3000", ""});
    EditOptions options;
    options.LOutDir = folder + "out/";
    options.ChAddBack = kTicked;
    options.LBack = folder + "back.png";
    options.ChAddTokens = kTicked;
    options.LSYPic = folder + "mark.png";
    options.ChAddTxt = kTicked;
    options.TSY = kText;
    options.CmbPosSY = 4;
    options.EditOptionCount = 3;

    // Side by side, best of two rounds each.
    double singleBest = 1e9, runBest = 1e9;
    for (int round = 0; round < 2; ++round) {
        singleBest = std::min(singleBest, Timed([&] { RunFfmpeg(SingleCommand(folder, folder + "single/clip.mp4")); }));
        runBest = std::min(runBest, Timed([&] { RunFrameEdit(host, options); }));
        if (!host.grid[1][kColumnStatus].startsWith(QStringLiteral("Ok！")))
            std::fprintf(stderr, "run: %s\n", qPrintable(host.grid[1][kColumnStatus]));
    }

    // The extraction alone, then the compositor alone on its frames.
    const std::int64_t frames = static_cast<std::int64_t>(seconds) * 25;
    const double extraction = Timed([&] {
        RunFfmpeg({"-i", folder + "clip.mp4", "-s", "1024:576", "-q:v", "0", "-an", "-f", "image2", "-y", "-r", "25",
                   folder + "frames/%06d.jpg"});
    });
    CompositorItem item;
    item.imagesFolder = folder + "frames/";
    item.backgroundFile = folder + "back.png";
    item.watermarkFile = folder + "mark.png";
    item.bmpWorkFile = folder + "data/Tmp.bmp";
    item.frameCount = frames;
    item.background = true;
    item.foreground = QRect(128, 72, 1024, 576);
    item.drawText = true;
    item.text = kText;
    item.font = host.font;
    item.font.setPointSize(48);
    item.textPosition = QPoint(400, 600);
    item.textColour = Qt::white;
    item.row = 1;
    item.itemStart = QDateTime::currentDateTime();
    host.SetCanvasSize(kWidth, kHeight);
    ImageHandle watermark;
    const double composing = Timed([&] { ComposeItemFrames(host, item, watermark, [] { return false; }); });

    const double ratio = runBest / singleBest;
    const double extractionRate = static_cast<double>(frames) / extraction;
    const double composingRate = static_cast<double>(frames) / composing;
    std::printf("clip                %d s, %lld frames\nsingle command      %.2f s\nframe run           %.2f s\n"
                "ratio               %.2f (target <= 2.0)\nextraction          %.1f frames/s\n"
                "compositor          %.1f frames/s (target >= extraction)\n",
                seconds, static_cast<long long>(frames), singleBest, runBest, ratio, extractionRate, composingRate);
    return ratio <= 2.0 && composingRate >= extractionRate ? 0 : 1;
}
