#include "services/media_probes.h"
#include "services/mediainfo_report.h"
#include "support/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace vantrel;

namespace {

class MediaProbes : public ::testing::Test {
protected:
    QString Clip(const QString& relativePath, const ClipSpec& spec)
    {
        const QString path = dir_.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(MakeClip(path, spec)) << relativePath.toStdString();
        return path;
    }

    QTemporaryDir dir_;
};

ClipSpec Spec(int width, int height, double seconds, const char* rate, const char* bitRate)
{
    ClipSpec spec;
    spec.width = width;
    spec.height = height;
    spec.seconds = seconds;
    spec.frameRate = QString::fromUtf8(rate);
    spec.videoBitRate = QString::fromUtf8(bitRate);
    return spec;
}

// MediaInfo works the video bit rate out of the stream size and duration; ffprobe reports it
// too. They agree to within a few per cent.
void ExpectBitRateNear(std::int32_t kbps, qint64 bitsPerSecond)
{
    EXPECT_NEAR(kbps, bitsPerSecond / 1000.0, bitsPerSecond / 1000.0 * 0.05 + 1);
}

} // namespace

TEST_F(MediaProbes, ReadTheFactsOfRealClips)
{
    ClipSpec silent = Spec(176, 144, 1, "25", "");
    silent.audio = false;
    ClipSpec camcorder = Spec(320, 240, 2, "30000/1001", "500k");
    camcorder.audioCodec = "ac3";
    const struct { const char* name; ClipSpec spec; std::int16_t frameRate; const char* exactRate; } cases[] = {
        {"a.mp4", Spec(160, 120, 2, "25", "300k"), 25, "25"},
        {"ntsc.mp4", Spec(320, 240, 1, "30000/1001", "500k"), 30, "30000/1001"},
        {"film.mkv", Spec(160, 120, 3, "24000/1001", ""), 24, "24000/1001"},
        // "Audio Video Interleave" in the general section must not count as the video section.
        {"old.avi", [] { ClipSpec s = Spec(160, 120, 1, "25", "800k"); s.codec = "mpeg4"; return s; }(),
         25, "25"},
        {"silent.mp4", silent, 25, "25"},
        // The quick reading of an H.264 MPEG-TS shows no frame rate: the whole file is read.
        {"cam.mts", camcorder, 30, "30000/1001"},
        // Every track starts a second late (an empty edit in front): MediaInfo counts it into the
        // length, though it plays nothing.
        {"late.mov", [] { ClipSpec s = Spec(160, 120, 2, "25", "300k"); s.timeOffset = 1; return s; }(), 25, "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Clip(QString::fromUtf8(c.name), c.spec);
        const ProbedMedia truth = ProbeMedia(path);
        ASSERT_TRUE(truth.ok);

        const auto info = GetVideoInfo(path);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->width, QString::number(c.spec.width));
        EXPECT_EQ(info->height, QString::number(c.spec.height));
        // An MPEG-TS stores no bit rate for ffprobe; MediaInfo takes the encoder's.
        if (truth.videoBitRate > 0) {
            ExpectBitRateNear(info->bitRate, truth.videoBitRate);
        } else if (!c.spec.videoBitRate.isEmpty()) {
            EXPECT_GT(info->bitRate, 0);
        }
        EXPECT_EQ(GetVideoBitRate(path), info->bitRate);

        const auto rateAndBitRate = GetFrameRateAndBitRate(path);
        ASSERT_TRUE(rateAndBitRate.has_value());
        EXPECT_EQ(rateAndBitRate->frameRate, c.frameRate);
        EXPECT_EQ(rateAndBitRate->exactFrameRate, QString::fromUtf8(c.exactRate));
        EXPECT_EQ(rateAndBitRate->bitRate, info->bitRate);

        const auto duration = GetMediaDuration(path);
        ASSERT_TRUE(duration.has_value());
        EXPECT_NEAR(*duration, c.spec.seconds, 0.06);
    }
}

TEST_F(MediaProbes, BitRatesPrintedInMegabitsComeOutInKilobits)
{
    ClipSpec raw = Spec(320, 240, 1, "25", "");
    raw.codec = "rawvideo";
    raw.audio = false;
    const QString path = Clip("raw.avi", raw); // 320 x 240 x 12 bits x 25 = 23.04 Mbit/s
    EXPECT_NEAR(GetVideoBitRate(path).value_or(0), 23040, 100);
    EXPECT_NEAR(GetVideoInfo(path)->bitRate, 23040, 100);
    EXPECT_NEAR(GetFrameRateAndBitRate(path)->bitRate, 23040, 100);
}

// Blanks and Chinese characters in the path, "video" in the folder and file names; the
// character locale of the process must not matter either.
TEST_F(MediaProbes, PathsWithVideoBlanksAndChineseCharacters)
{
    const QString path = Clip(QStringLiteral("My Videos/视频 video 一/片 段 video.mp4"),
                              Spec(160, 120, 1, "25", "250k"));
    const ProbedMedia truth = ProbeMedia(path);
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        std::setlocale(LC_CTYPE, locale);
        const auto info = GetVideoInfo(path);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->width, "160");
        ExpectBitRateNear(info->bitRate, truth.videoBitRate);
        EXPECT_NEAR(GetMediaDuration(path).value_or(0), 1, 0.06);
    }
    std::setlocale(LC_CTYPE, previous.c_str());
}

// Made as phones and cameras write them: the sizes the grid shows are the displayed ones, and
// PCM sound is known to need encoding for an MP4.
TEST_F(MediaProbes, PhoneRotationAndCameraSound)
{
    ClipSpec phone = Spec(320, 180, 1, "30000/1001", "");
    phone.displayRotation = 90;
    const QString portrait = Clip("phone.mp4", phone);
    ASSERT_EQ(ProbeMedia(portrait).rotation, -90);
    const auto info = GetVideoInfo(portrait);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, "180");
    EXPECT_EQ(info->height, "320");
    EXPECT_TRUE(SoundCopiesIntoMp4(portrait));

    ClipSpec camera = Spec(320, 180, 1, "25", "");
    camera.audioCodec = QStringLiteral("pcm_s16le");
    const QString mov = Clip("camera.mov", camera);
    EXPECT_FALSE(SoundCopiesIntoMp4(mov));
    EXPECT_NE(StreamLayout(mov), StreamLayout(portrait));
    EXPECT_FALSE(StreamLayout(mov).isEmpty());
    EXPECT_TRUE(StreamLayout(dir_.filePath("missing.mp4")).isEmpty());
}

TEST_F(MediaProbes, FileWithoutVideo)
{
    const QString tone = dir_.filePath("tone.m4a");
    ASSERT_TRUE(MakeTone(tone, 2));
    EXPECT_FALSE(GetVideoInfo(tone).has_value());
    EXPECT_FALSE(GetVideoBitRate(tone).has_value());
    EXPECT_FALSE(GetFrameRateAndBitRate(tone).has_value());
    EXPECT_NEAR(GetMediaDuration(tone).value_or(0), 2, 0.06);
}

TEST_F(MediaProbes, UnreadableFilesFailEveryProbe)
{
    const QString text = dir_.filePath("notes.mp4");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a media file\n");
    file.close();
    for (const QString& path : {text, dir_.filePath("missing.mp4"), dir_.path(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(GetVideoInfo(path).has_value());
        EXPECT_FALSE(GetVideoBitRate(path).has_value());
        EXPECT_FALSE(GetFrameRateAndBitRate(path).has_value());
        EXPECT_FALSE(GetMediaDuration(path).has_value());
    }
    EXPECT_TRUE(MediaInfoReport(dir_.filePath("missing.mp4"), ReportDetail::Complete).isEmpty());
}
