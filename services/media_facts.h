#pragma once
// What the media probes can tell about a file. Each probe fills only its own fields.

#include <QString>
#include <cstdint>
#include <optional>

namespace vantrel {

struct MediaFacts {
    QString width;             // pixels, decimal digits only ("1280")
    QString height;            // pixels, decimal digits only
    double duration = 0;       // seconds, with fraction
    std::int32_t bitRate = 0;  // the video stream's bit rate in kbit/s
    std::int16_t frameRate = 0; // frames per second (their mean), rounded to a whole number
    // The frame rate as the media tool takes it: "24000/1001" for 23.976, "25"; empty when the
    // file tells none or its frames come unsteadily (a screen recording's long stills, written at
    // their mean of 1.3 frames per second, would move to steps of 0.77 s).
    QString exactFrameRate;
};

// What the verdict on a result reads, from one parse of the file: the displayed picture size, the
// frame rate and the lengths of the first video and sound streams. The lengths count from where
// the file starts playing: the time in front of a late first track (an empty edit at the start of
// a MOV) plays nothing, and no job keeps it.
struct StreamFacts {
    int width = 0;  // pixels as displayed (after a phone's rotation); 0 without a video stream
    int height = 0;
    std::optional<double> videoSeconds; // where the picture ends; none without a video stream or its length
    std::optional<double> soundSeconds; // where the sound ends; none without a sound stream or its length
    double framesPerSecond = 0;         // the video's frame rate (an average when variable); 0 when not told
    bool variableFrameRate = false;     // its frame rate mode is variable, or it tells another original rate
};

} // namespace vantrel
