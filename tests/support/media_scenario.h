#pragma once
// The clips of the media scenarios (camcorder and broadcast streams, odd frame rates, late sound,
// non-square pixels, portrait clips, a subtitle file of a hundred cues) and the runs those
// scenarios make of them through the scenario driver with the real FFmpeg. A clip is made the
// first time a test asks for it and kept for the rest of the program's run, so that each program
// makes only the clips its own cases use.

#include "support/scenario.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel::test {

inline constexpr double kNtsc = 30000.0 / 1001;

// The path of a clip of the set, made (with the subtitle file or stream-copy reference that
// belongs to it) on first use; empty when it could not be made. The set: "cam.mts" (an MPEG-TS of
// 6 s at 29.97 fps with AC-3 sound whose time stamps start at 10 s) and "cam reference.mp4" (its
// pictures copied into an MP4), "ts/news.ts" (10 s, likewise) with "ts/news.srt" (cues at 2, 4.1
// and 7.05 s) and "news reference.mp4", "film.mp4" and "ntsc.mp4" (4 s at 23.976 and 29.97 fps),
// "late.mp4" (4 s, its 3 s of sound start at 1 s), "wide.mp4" (2 s of 720x576 in 64:45 pixels) and
// "pal/wide.mp4" (7 s) with "pal/wide.srt" (a cue at 1 s), "long sound.mp4" (2 s, 3 s of sound),
// "silent.mp4" (2 s without sound), "portrait.mp4" (2 s of 90x160), "talk/talk.mp4" (60 s of
// 160x96 at 29.97 fps) with "talk/talk.srt" (CueStarts(100, 60)), "back.png" (64x64 dark green)
// and "mark.png" (64x48 magenta). The clips are 320x240 unless named otherwise, 25 fps, with sound,
// and show the frame number.
QString ScenarioClip(const QString& name);

// The starts of `count` cues of 0.3 s, evenly spread over the seconds at times that fall between
// frames.
QList<double> CueStarts(int count, double seconds);

// Subtitle mode's options of the scenarios: every row, the subtitle file beside its video.
QStringList SubtitleOptions();

// A test that runs the driver on the clips, one run at a time, into its own output folder.
class MediaScenarioTest : public ::testing::Test {
protected:
    void SetUp() override;

    // ScenarioClip, failing the test when the clip could not be made.
    static QString Clip(const QString& name);

    // Runs the commands, then sets the output folder, declines the closing question, presses
    // the start button, dumps the window and reads TCutNum. The output folder starts empty.
    ScenarioResult Run(const QStringList& commands);
    // Edit mode (or the mode given) with one clip collected and the options set.
    ScenarioResult Edit(const QString& clip, const QStringList& options, const char* mode = "OptEdit");
    // One merge group of the clips, re-encoded at 320x180.
    ScenarioResult Merge(const QStringList& clips);

    QTemporaryDir work;
    QString out;
};

} // namespace vantrel::test
