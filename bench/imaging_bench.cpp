// Composing one 1280x720 frame of the frame edit run: load the extracted JPEG frame, draw the
// background, the frame into the foreground, the kept PNG watermark and the text watermark, and
// save the canvas as JPEG 92. Target: under 15 ms per frame on one core (processor time; the
// process is pinned to one processor). A second figure repeats it with the background work file
// read again for every frame and the frame flipped, as the compositor does with those options.

#include "services/imaging.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vantrel;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 300;
constexpr int kWarmUp = 10;
constexpr double kTargetMilliseconds = 15;

// Keeps this process and every thread it starts on the first processor it may use, so that
// Qt's multi-threaded image conversions count as the single core they would share.
void PinToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
}

// A picture with the detail of a video frame: gradients, shapes and fine noise, so the JPEG
// coder has real work to do.
QImage FrameLikePicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(220, 180, 90));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(seed);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000u));
        painter.drawEllipse(random.bounded(width), random.bounded(height), 40 + random.bounded(200),
                            40 + random.bounded(200));
    }
    painter.end();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] ^= random.generate() & 0x000f0f0fu;
    }
    return image;
}

QImage Watermark()
{
    QImage image(240, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 80, 0, 200));
    painter.drawEllipse(image.rect().adjusted(4, 4, -4, -4));
    return image;
}

struct Files {
    QString background;
    QString frame;     // as the extraction wrote it
    QString watermark;
    QString composed;  // where the composed frame goes
};

struct Scenario {
    const char* name;
    bool reloadBackground;
    bool flip;
};

class FrameComposer {
public:
    explicit FrameComposer(const Files& files)
        : files_(files)
        , canvas_(kWidth, kHeight, QImage::Format_RGB32)
        , font_(QStringLiteral("WenQuanYi Micro Hei"))
    {
        LoadImageFromFile(files.background, background_);
        LoadImageFromFile(files.watermark, watermark_);
        font_.setPixelSize(40);
        font_.setBold(true);
    }

    void Compose(const Scenario& scenario)
    {
        if (scenario.reloadBackground)
            LoadImageFromFile(files_.background, background_);
        canvas_.fill(Qt::black);
        QPainter painter(&canvas_);
        DrawImageToHdc(background_, painter, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight);
        ImageHandle frame;
        LoadImageFromFile(files_.frame, frame);
        if (scenario.flip)
            FlipHorizontal(frame);
        DrawImageToHdc(frame, painter, 64, 36, 1152, 648, 0, 0, 1152, 648);
        DisposeImage(frame);
        DrawImageToHdc(watermark_, painter, 1000, 40, 240, 120, 0, 0, 240, 120);
        painter.setFont(font_);
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(QPoint(80, 680), QStringLiteral("Vantrel 批量处理 水印文字"));
        painter.end();
        SaveImageToJpgFile(ImageHandle(canvas_), files_.composed, 92);
    }

private:
    Files files_;
    QImage canvas_;
    ImageHandle background_;
    ImageHandle watermark_;
    QFont font_;
};

// Processor time of this thread: what the frame costs the one core, whatever else the machine runs.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::size_t(fraction * double(values.size() - 1))];
}

// Runs the scenario and prints its figures; returns the median processor time.
double Measure(FrameComposer& composer, const Scenario& scenario)
{
    std::vector<double> processor;
    std::vector<double> wall;
    QElapsedTimer timer;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        const double started = ThreadMilliseconds();
        timer.start();
        composer.Compose(scenario);
        if (i >= kWarmUp) {
            wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            processor.push_back(ThreadMilliseconds() - started);
        }
    }
    const double median = Percentile(processor, 0.5);
    std::printf("%s\n  processor time median %.2f ms, 90th percentile %.2f ms; wall time median "
                "%.2f ms\n",
                scenario.name, median, Percentile(processor, 0.9), Percentile(wall, 0.5));
    return median;
}

} // namespace

int main(int argc, char** argv)
{
    PinToOneCore();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const Files files{dir.filePath(QStringLiteral("Back.bmp")),
                      dir.filePath(QStringLiteral("000001.jpg")),
                      dir.filePath(QStringLiteral("Png.png")),
                      dir.filePath(QStringLiteral("000003.jpg"))};
    // The background work file holds a JPEG under its .bmp name, as the run leaves it.
    if (!SaveImageToJpgFile(ImageHandle(FrameLikePicture(kWidth, kHeight, 1)), files.background, 94)
        || !SaveImageToJpgFile(ImageHandle(FrameLikePicture(1152, 648, 2)), files.frame, 92)
        || !Watermark().save(files.watermark, "png")) {
        std::fprintf(stderr, "could not write the fixtures\n");
        return 2;
    }

    FrameComposer composer(files);
    std::printf("imaging_bench: one %dx%d frame, %d frames each, one core\n", kWidth, kHeight, kFrames);
    const double median = Measure(composer, {"frame composed (target < 15 ms)", false, false});
    Measure(composer, {"with the background file read per frame and a flip", true, true});
    std::printf("target %s\n", median < kTargetMilliseconds ? "met" : "MISSED");
    return median < kTargetMilliseconds ? 0 : 1;
}
