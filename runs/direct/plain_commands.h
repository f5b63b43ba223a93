#pragma once
// The tool commands of the plain edit run as pure functions of the run settings and the row.
// Every command is an argument list for the media tool, one element per argument; an empty
// fragment is an empty list.

#include "runs/run_settings.h"

#include <QString>
#include <QStringList>

namespace vantrel {

// " -preset fast -crf:v N" when the settings compress (N the constant rate factor).
QStringList CompressionFragment(const RunSettings& options);

// Edit mode with the rotation on, by its choice: 0 to 3 "-vf transpose=D" (D the number
// its item begins with), 4 "-vf hflip", 5 "-vf vflip"; otherwise empty.
QStringList RotationFragment(const RunSettings& options);

// The time cut of one row.
struct TimeCut {
    // A length of 0 or below: the row is skipped with "裁剪参数异常，忽略处理！". A length of 0
    // would make the tool write the whole rest of the file ("-t 0" sets no limit).
    bool lengthNotPositive = false;
    QString startText;
    QString lengthText;
    // The source is an MPEG-TS (IsTransportStream): the tool cannot seek in it (it lands past the
    // next key frame, and on a short clip past the only one, leaving no picture), so the start is
    // found by decoding from the beginning.
    bool seekAfterInput = false;
};

// Percent mode: start and length rounded to three decimals. Seconds mode: the start as typed
// (a "0" in front when its leading number is below 1), the length not rounded.
TimeCut ComputeTimeCut(const RunSettings& options, double duration);

// "-ss START -t LENGTH"; with seekAfterInput "-t LENGTH -ss START", which CutInput puts wholly
// after the input.
QStringList CutFragment(const TimeCut& cut);

// A source read through a cut fragment: a leading "-ss START" seeks before the file is read, the
// rest follows the input and limits what is written: "-ss START -i SOURCE -t LENGTH" ("-i SOURCE"
// without a cut). Given before the input, the length counts from the file's first time stamp,
// which a camcorder's MPEG-TS puts at 1 s or later: its cuts came out several seconds too long.
QStringList CutInput(const QStringList& cut, const QString& sourcePath);

// The forms of the main command, in the order in which their conditions are tested.
enum class MainForm {
    PreciseWithWatermark = 1, // the picture watermark rides on the precise cut
    TextPassCarriesCut = 2,   // no main command: the text watermark pass cuts
    Precise = 3,
    ScaleForBackground = 4,   // the background alone: scale into Merg/NewSize.mp4
    StreamCopy = 5,
    Reencode = 6,
    PreciseRotatedPair = 7,   // the precise cut with the rotation as the two options
    PreciseRotated = 8,       // three or more options: the rotation is left out
    Rotated = 9,
};

// What the main command of one row is made of.
struct MainCommandInput {
    QStringList cut;          // CutFragment, or empty without a time cut
    QStringList compression;  // CompressionFragment
    QStringList rotation;     // RotationFragment
    QStringList watermark;    // the picture watermark's fragment, empty without one
    QStringList size;         // the background's size fragment, empty without one
    QString sourceExtension;  // grid column 1
    QString sourcePath;
    bool soundCopies = true;  // the source's sound can be copied into an MP4 (else AAC)
    QString outputPath;
    double width = 0;         // grid columns 3 and 4, their leading numbers: an odd side is cropped to even
    double height = 0;
    QString bitRate;          // grid column 6, kbit/s
    QString frameRate;        // probed for the precise cut, exact; empty when the source tells none or its frames come unsteadily
    QString newSizePath;      // Merg/NewSize.mp4
    QString textPassInput;    // Merg/Tmp.mp4, the main result when a text watermark follows
};

struct MainCommand {
    MainForm form = MainForm::StreamCopy;
    QStringList arguments; // empty for MainForm::TextPassCarriesCut
    QString outputFile;    // the file the command writes
};

MainForm ChooseMainForm(const RunSettings& options, const MainCommandInput& input);
// Every form that re-encodes the picture converts its rate inside its video filter
// (runs/picture_timing.h): the precise forms to the source's exact rate, the others to its own.
MainCommand BuildMainCommand(const RunSettings& options, const MainCommandInput& input);

// The speed pass: the output through the speed filters into the work file.
QStringList SpeedCommand(const QString& outputPath, const QStringList& speedFilterArgs,
                         const QString& workFile);

} // namespace vantrel
