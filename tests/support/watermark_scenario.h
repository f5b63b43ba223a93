#pragma once
// The background and watermark passes end to end: the scenario driver collects a clip, picks
// the pictures through the window's own pickers, ticks the options and presses CmdDo; the real
// FFmpeg makes the result, which the tests judge by probing it and by pixels of a decoded frame.

#include "support/scenario.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel::test {

inline const QColor kBlue(0, 0, 255);
inline const QColor kMagenta(255, 0, 255);
inline constexpr int kMagentaIndex = 20; // in CmbColor
inline constexpr int kTopLeft = 2;       // in CmbSYPic and CmbPosSY
inline constexpr int kBottomCentre = 4;

// A 4-second 320x240 clip with sound as MP4, the same as AVI, and the same MP4 without sound,
// made once for the test program.
class WatermarkClips {
public:
    static const WatermarkClips& Get();

    QString mp4;
    QString avi;
    QString silent;
    bool made = true;
    QTemporaryDir dir;

private:
    WatermarkClips();
};

// The MP4 clip's frame at 1 s.
QImage SourceFrame();

class WatermarkScenario : public ::testing::Test {
protected:
    void SetUp() override;

    // A picture file of one colour (transparent where alpha < 255).
    QString Picture(const QString& name, int width, int height, const QColor& colour);
    // Black on the left half, white on the right: a blur shows at the edge.
    QString HalvesPicture();

    static QStringList Background(const QString& picture, bool blur = false);
    static QStringList PictureWatermark(const QString& picture, bool zoom = true);
    // Two or more options tick frame mode again; the colour list shows only without it.
    static QStringList TextWatermark(const QString& text, int position = kBottomCentre);

    // Collects the source, sets the options, presses the start button and declines the closing
    // question. Frame mode goes off last: two or more options tick it.
    ScenarioResult Start(const QString& source, const QStringList& options);

    QString Output(const QString& source) const;

    // Runs one row and checks that it was accepted, 320x240, of the length and with the source
    // unchanged; returns the result's frame at 1 s.
    QImage RunAccepted(const QString& source, const QStringList& options, double duration = 4);

    QTemporaryDir work;
    QString out;
};

} // namespace vantrel::test
