/*
 * Turns the run settings and one row's facts into argument lists for the media tool; it starts no
 * process and touches no file. Small fragments (compression, rotation, time cut) are built first
 * and travel in MainCommandInput. ChooseMainForm then picks one form from the ticked options, and
 * BuildMainCommand strings the fragments together in that form's order and names the file the job
 * will write. No state is kept between calls, so the same input gives the same command.
 */
#include "runs/direct/plain_commands.h"

#include "platform/numbers.h"
#include "runs/even_size.h"
#include "runs/mp4_streams.h"
#include "runs/picture_timing.h"

#include <algorithm>

namespace vantrel {

namespace {

// The "-y" makes the tool overwrite an existing target instead of asking, which would hang a job
// that nobody answers. Every form that builds arguments includes this list.
const QStringList kQuality = {QStringLiteral("-y"), QStringLiteral("-q:v"), QStringLiteral("0"),
                              QStringLiteral("-q:a"), QStringLiteral("0")};

QStringList Input(const MainCommandInput& input)
{
    return CutInput(input.cut, input.sourcePath);
}

// The grid's number gets the unit the tool expects: "2500" becomes "-b:v 2500k".
QStringList BitRate(const MainCommandInput& input)
{
    return {QStringLiteral("-b:v"), input.bitRate + QLatin1Char('k')};
}

// The source's own rate, exact ("24000/1001"). Without one the tool keeps the source's timing:
// "-r 0" is refused.
QStringList FrameRate(const MainCommandInput& input)
{
    if (input.frameRate.isEmpty())
        return {};
    return {QStringLiteral("-r"), input.frameRate};
}

// The video filter of a form that re-encodes: the even-size crop for a source with an odd side,
// then the rotation when the form carries it; one -vf, as a second one would replace the first.
QStringList VideoFilter(const MainCommandInput& input, bool withRotation)
{
    // The crop comes first because width and height describe the picture before it is turned. An
    // odd-sided source with transpose 1 gives the crop, a comma, then "transpose=1".
    QStringList filters;
    if (HasOddSide(input.width, input.height))
        filters << kEvenSizeCrop;
    // The rotation fragment is "-vf" followed by its filter, so the last element is the bare
    // filter that can be joined to others.
    if (withRotation && !input.rotation.isEmpty())
        filters << input.rotation.last();
    if (filters.isEmpty())
        return {};
    return {QStringLiteral("-vf"), filters.join(QLatin1Char(','))};
}

// A copied stream keeps its encoded picture, so anything that changes it rules the copy out.
// ChooseMainForm asks only after rotation and the precise cut have been excluded, which is why
// neither is tested here.
bool StreamCopyPossible(const RunSettings& options, const MainCommandInput& input)
{
    return input.sourceExtension.toLower() == QStringLiteral("mp4") && input.compression.isEmpty()
           && !options.size.resize;
}

// The compression is applied once, by the last job that re-encodes the picture: a later pass
// (picture watermark, background overlay, text watermark) takes it when one follows.
bool CompressionLeftToLaterPass(const RunSettings& options, const MainCommandInput& input)
{
    return !input.watermark.isEmpty() || options.textWatermark.on || options.background.on;
}

} // namespace

QStringList CompressionFragment(const RunSettings& options)
{
    if (!options.compression.crf)
        return {};
    return {QStringLiteral("-preset"), QStringLiteral("fast"), QStringLiteral("-crf:v"), DoubleText(*options.compression.crf)};
}

// An empty result also steers ChooseMainForm, which treats it as no rotation; this includes a
// choice outside 0 to 5.
QStringList RotationFragment(const RunSettings& options)
{
    if (options.scope.mode != RunMode::Edit || !options.rotation.on)
        return {};
    switch (options.rotation.choice) {
    case 0:
    case 1:
    case 2:
    case 3:
        return {QStringLiteral("-vf"),
                QStringLiteral("transpose=") + WholeText(options.rotation.transpose)};
    case 4:
        return {QStringLiteral("-vf"), QStringLiteral("hflip")};
    case 5:
        return {QStringLiteral("-vf"), QStringLiteral("vflip")};
    default:
        return {};
    }
}

// With 10 percent off the head and 20 off the tail of a 50 s clip, the length is 70 * 50 / 100 =
// 35 and the start 5. In seconds, 10 and 20 leave 20 s.
TimeCut ComputeTimeCut(const RunSettings& options, double duration)
{
    const double head = options.timeCut.head.value;
    const double tail = options.timeCut.tail;
    TimeCut cut;
    double length = 0;
    if (options.timeCut.inPercent) {
        length = RoundToDecimals((100 - head - tail) * duration / 100, 3);
        cut.startText = DoubleText(RoundToDecimals(head * duration / 100, 3));
    } else {
        length = duration - head - tail;
        // Blanks only separate arguments; the typed number is the element.
        cut.startText = options.timeCut.head.typed.trimmed();
        // A start typed as ".5" becomes "0.5"; for "0.5" the extra zero leaves the value
        // unchanged.
        if (head < 1)
            cut.startText.prepend(QLatin1Char('0'));
    }
    cut.lengthNotPositive = length <= 0;
    cut.lengthText = DoubleText(length);
    return cut;
}

QStringList CutFragment(const TimeCut& cut)
{
    const QStringList start{QStringLiteral("-ss"), cut.startText};
    const QStringList length{QStringLiteral("-t"), cut.lengthText};
    return cut.seekAfterInput ? length + start : start + length;
}

// Only a fragment that begins with "-ss" is split, after its value. One that begins with "-t" has
// a split point of 0 and goes wholly behind the input, as does an empty one, for which value(0)
// yields an empty string rather than failing.
QStringList CutInput(const QStringList& cut, const QString& sourcePath)
{
    // The bound keeps first() and sliced() within the list when the fragment is shorter than an
    // option and its value.
    const qsizetype startEnd = cut.value(0) == QLatin1String("-ss") ? std::min<qsizetype>(cut.size(), 2) : 0;
    return cut.first(startEnd) + QStringList{QStringLiteral("-i"), sourcePath} + cut.sliced(startEnd);
}

// The tests run from the narrowest case to the widest, so their order matters: the two pair forms
// must come before the plain precise one, which would otherwise take their rows.
MainForm ChooseMainForm(const RunSettings& options, const MainCommandInput& input)
{
    const bool rotation = !input.rotation.isEmpty();
    const bool precise = options.timeCut.precise;
    const bool pair = options.scope.editCount == 2;
    if (!rotation && precise) {
        if (pair && options.pictureWatermark.on)
            return MainForm::PreciseWithWatermark;
        if (pair && options.textWatermark.on)
            return MainForm::TextPassCarriesCut;
        return MainForm::Precise;
    }
    if (!rotation) {
        if (!StreamCopyPossible(options, input))
            return MainForm::Reencode;
        // The separate scaling job is chosen only when the background is the single edit and a
        // size fragment exists; otherwise the picture is copied.
        if (!input.size.isEmpty() && options.scope.editCount == 1 && options.background.on)
            return MainForm::ScaleForBackground;
        return MainForm::StreamCopy;
    }
    if (precise)
        return pair ? MainForm::PreciseRotatedPair : MainForm::PreciseRotated;
    return MainForm::Rotated;
}

MainCommand BuildMainCommand(const RunSettings& options, const MainCommandInput& input)
{
    MainCommand command;
    command.form = ChooseMainForm(options, input);
    // With a text watermark the main job writes an intermediate file, which leaves the final
    // output to the text pass. Two forms below replace this choice.
    command.outputFile = options.textWatermark.on ? input.textPassInput : input.outputPath;
    const QStringList compression =
        CompressionLeftToLaterPass(options, input) ? QStringList() : input.compression;
    QStringList& args = command.arguments;
    QString rate; // the rate the form writes: the precise forms the source's exact one, the others its own
    switch (command.form) {
    case MainForm::PreciseWithWatermark:
        args = Input(input) + input.watermark + kQuality + BitRate(input) + FrameRate(input);
        rate = input.frameRate;
        break;
    case MainForm::TextPassCarriesCut:
        // Empty arguments tell the caller to start no main job; the form still tells the later
        // passes what is left to them.
        command.outputFile.clear();
        return command;
    case MainForm::Precise:
    case MainForm::PreciseRotated:
        // The rotation and compression that the user ticked belong in the result too: no later
        // pass applies them to these forms.
        args = Input(input) + VideoFilter(input, true) + kQuality + BitRate(input) + FrameRate(input)
               + compression;
        rate = input.frameRate;
        break;
    case MainForm::ScaleForBackground:
        command.outputFile = input.newSizePath;
        args = Input(input) + kQuality + input.size;
        break;
    case MainForm::StreamCopy:
        args = Input(input) + kQuality + QStringList{QStringLiteral("-c"), QStringLiteral("copy")};
        // This follows "-c copy" so that the more specific sound option overrides it: the picture
        // is still copied while the sound is converted.
        if (!input.soundCopies)
            args += SoundFragment(false);
        // Returns before the shared ending, since a copied picture cannot pass through a video
        // filter.
        args.append(command.outputFile);
        return command;
    case MainForm::Reencode:
        args = Input(input) + kQuality + SoundFragment(input.soundCopies) + BitRate(input)
               + VideoFilter(input, false) + compression;
        break;
    case MainForm::PreciseRotatedPair:
        args = Input(input) + VideoFilter(input, true) + kQuality + BitRate(input) + FrameRate(input);
        rate = input.frameRate;
        break;
    case MainForm::Rotated:
        args = Input(input) + kQuality + SoundFragment(input.soundCopies) + BitRate(input)
               + VideoFilter(input, true) + compression;
        break;
    }
    args += kPlayablePicture;
    args.append(command.outputFile);
    // An empty rate here means the form did not set one.
    args = WithFrameRateFilter(args, rate);
    return command;
}

// The result goes to a separate work file because the tool cannot write over the file it is still
// reading.
QStringList SpeedCommand(const QString& outputPath, const QStringList& speedFilterArgs,
                         const QString& workFile)
{
    return QStringList{QStringLiteral("-i"), outputPath, QStringLiteral("-y")} + speedFilterArgs
           + QStringList{QStringLiteral("-q:v"), QStringLiteral("0"), QStringLiteral("-q:a"), QStringLiteral("0")}
           + kPlayablePicture + QStringList{workFile};
}

} // namespace vantrel
