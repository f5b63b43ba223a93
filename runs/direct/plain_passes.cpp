/*
 * Carries a row's video from the main command's result to the output path, one tool job per pass.
 * StartRun comes once, then each row goes through PrepareRow, StartBesideMainJob and
 * RunAfterMainJob in that order, because the later calls use the fragments, geometry and Back.jpg
 * made by the earlier ones. current_ names the file a pass starts from, and a pass that succeeds
 * moves it on to the file that now holds the result. A pass that fails calls Fail itself and
 * returns false, which stops the passes after it.
 */
#include "runs/direct/plain_passes.h"

#include "platform/numbers.h"
#include "runs/concat_list.h"
#include "runs/even_size.h"
#include "runs/failure_cause.h"
#include "runs/media_tool.h"
#include "runs/plain_tool.h"
#include "runs/output_names.h"
#include "runs/scratch_folder.h"
#include "runs/drawn_text.h"
#include "services/font_family.h"
#include "services/media_probes.h"
#include "services/tool_jobs.h"

#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

// The fitting starts one pixel below the first size tried.
constexpr int kTextFittingStart = 10;

// QFileInfo gives size 0 for a missing file, so a missing and an empty file both count as no
// result.
bool HoldsResult(const QString& file)
{
    return QFileInfo(file).size() > 0;
}

} // namespace

// Everything but the hooks is held by reference and must outlive this object.
PlainPasses::PlainPasses(RunHost& host, ToolJobGroup& jobs, const RunSettings& options,
                         const RunOutputNames& outputNames, const QStringList& compression, PlainRunHooks hooks)
    : host_(host), jobs_(jobs), options_(options), outputNames_(outputNames), compression_(compression), hooks_(std::move(hooks))
{
}

void PlainPasses::StartRun()
{
    // Without the option picture_ keeps its default values; PrepareRow reads it only under the
    // same option.
    if (options_.pictureWatermark.on)
        picture_ = PrepareWatermarkPicture(options_.pictureWatermark.picture, host_.AppDataDir());
}

QString PlainPasses::PrepareRow(int width, int height)
{
    // State of the row before is dropped here. Emptying the list deletes no files, so work files
    // that should go must be discarded before the next row is prepared.
    pictureWatermarkRan_ = false;
    workFiles_.clear();
    oddSide_ = IsOddSide(width) || IsOddSide(height);
    size_.clear();
    watermark_.clear();
    const bool background = options_.background.on;
    if (background) {
        // Back.jpg depends on this row's size, so it is made again for each row.
        // StartBesideMainJob later copies it into the stills folder.
        MakeBackgroundPicture(options_.background.picture, host_.AppDataDir() + QStringLiteral("Back.jpg"), width, height,
                              options_.background.blur);
        geometry_ = BackgroundGeometryFor(width, height);
        size_ = SizeFragment(geometry_);
    }
    if (options_.pictureWatermark.on) {
        // The watermark is drawn before the background overlay, so with a background it is sized
        // against the foreground, not against the whole frame.
        const int referenceWidth = background ? geometry_.foregroundWidth : width;
        const int referenceHeight = background ? geometry_.foregroundHeight : height;
        const auto newSize = NewWatermarkSize(picture_.width, picture_.height, referenceWidth, referenceHeight, width);
        // The fragment is set before the file is made, so after a returned cause watermark_ is
        // still filled and the row must not go on to its main command.
        watermark_ = WatermarkFragment(picture_.FilterFile(), options_.derived.overlayPosition, oddSide_);
        switch (MakeWatermarkFile(picture_, newSize, options_.pictureWatermark.zoom, host_.AppDataDir())) {
        case WatermarkFile::Made:
            break;
        case WatermarkFile::BelowOnePixel:
            return WatermarkTooLargeCause(width, height);
        case WatermarkFile::NotMade:
            return UnusableWatermarkCause(picture_.path);
        }
    }
    return QString();
}

void PlainPasses::StartBesideMainJob(const PlainRow& row)
{
    row_ = row;
    if (!options_.background.on)
        return;
    const QString mp3 = Scratch(QStringLiteral("Tmp.mp3"));
    const QString stillVideo = Scratch(QStringLiteral("Back.mp4"));
    // Files of an earlier row must never stand in for this row's.
    QFile::remove(mp3);
    QFile::remove(stillVideo);
    // Listed before the jobs start, so that a failed row also removes files that were only partly
    // written.
    workFiles_ << mp3 << stillVideo;
    const ToolJobHandle audio =
        jobs_.StartToolJob(kMediaTool, BackgroundAudioCommand(row_.cut, row_.sourcePath, mp3), host_.AppDataDir());
    // A source without sound gives no MP3 (the tool says so with its exit code); the overlay
    // does without it.
    if (!HasAudioStream(row_.sourcePath))
        audio.Excuse();
    // The stills must be in place before the job below starts, since it reads them from this
    // folder.
    const QString stills = ScratchPath(host_.ScratchDriveRoot(), kBackgroundStillsFolder + QLatin1Char('/'));
    CopyStills(host_.AppDataDir() + QStringLiteral("Back.jpg"), stills);
    // Neither job is waited for here. The caller's wait has to cover both before RunAfterMainJob,
    // which reads Back.mp4 and Tmp.mp3 as finished files.
    jobs_.StartToolJob(kMediaTool, StillVideoCommand(stills, row_.bitRate, stillVideo), host_.AppDataDir());
}

void PlainPasses::RunAfterMainJob(const PlainRow& row, MainForm form, const QString& mainResult)
{
    row_ = row;
    current_ = mainResult;
    // A main result outside the output path is only an intermediate file, so it is removed with
    // the others on failure.
    if (mainResult != row_.outputPath)
        workFiles_ << mainResult;
    // In the excepted form no main job has run, so there is no file to check yet; the text pass
    // makes the first one.
    if (form != MainForm::TextPassCarriesCut && !HoldsResult(current_)) {
        Fail();
        return;
    }
    const bool background = options_.background.on;
    if (background && !LoopAndTrimBackground())
        return;
    // In the excepted form the main command has already drawn the watermark, and this pass would
    // draw it a second time. pictureWatermarkRan_ then stays false, which changes the files
    // OverlayBackground uses.
    if (!watermark_.isEmpty() && form != MainForm::PreciseWithWatermark && !RunPictureWatermark())
        return;
    if (background && !OverlayBackground())
        return;
    if (options_.textWatermark.on)
        DrawTextWatermark(form);
}

// Back.mp4 is listed as often as needed, joined into M.mp4, and cut from there to the row's length
// back into Back.mp4, where OverlayBackground looks for it.
bool PlainPasses::LoopAndTrimBackground()
{
    const QString stillVideo = Scratch(QStringLiteral("Back.mp4"));
    const QString list = Scratch(QStringLiteral("List.txt"));
    const QString looped = Scratch(QStringLiteral("M.mp4"));
    const int loops = LoopCount(LeadingNumber(row_.lengthText));
    // The chain stops at the first step that fails, so no step reads a file the step before did
    // not deliver. With 3 loops the list names Back.mp4 three times.
    if (!HoldsResult(stillVideo) || !WriteConcatList(list, QStringList(loops, stillVideo))
        || !RunJob(LoopCommand(list, looped), looped, false)
        || !RunJob(TrimCommand(row_.lengthText, looped, stillVideo), stillVideo, false)) {
        Fail();
        return false;
    }
    return true;
}

bool PlainPasses::RunPictureWatermark()
{
    // Three targets are possible. With a background the job writes SY.mp4 for the overlay to read;
    // with only a text watermark to follow it writes the output path; as the last pass it writes
    // Tmp.mp4 and copies that over the output. The detour is needed because current_ may be the
    // output path itself, and RunJob deletes its target before the tool starts.
    QString output = row_.outputPath;
    QString copiedOver;
    if (options_.background.on) {
        output = Scratch(QStringLiteral("SY.mp4"));
    } else if (!options_.textWatermark.on) {
        copiedOver = row_.outputPath;
        output = outputNames_.Avoiding(host_.AppDataDir() + QStringLiteral("Tmp.mp4"));
    }
    const QStringList compression =
        options_.background.on || options_.textWatermark.on ? QStringList() : compression_;
    const bool made = RunJob(PictureWatermarkCommand(current_, SoundCopiesIntoMp4(current_), watermark_,
                                                     row_.bitRate, size_, compression, output),
                             output, true)
                      && (copiedOver.isEmpty() || CopyReplacing(output, copiedOver));
    // The data folder's work file has a fresh name (it may be the output folder): it goes at once.
    if (!copiedOver.isEmpty())
        QFile::remove(output);
    if (!made) {
        Fail();
        return false;
    }
    current_ = copiedOver.isEmpty() ? output : copiedOver;
    // Tells OverlayBackground that current_ is now SY.mp4, so that it can write straight to the
    // output path.
    pictureWatermarkRan_ = true;
    return true;
}

bool PlainPasses::OverlayBackground()
{
    OverlayInput input;
    const QString mp3 = Scratch(QStringLiteral("Tmp.mp3"));
    // A source without sound gives no MP3: the result then carries the foreground's streams.
    if (HoldsResult(mp3))
        input.mp3Path = mp3;
    input.backgroundPath = Scratch(QStringLiteral("Back.mp4"));
    input.geometry = geometry_;
    input.bitRate = row_.bitRate;
    input.compression = options_.textWatermark.on ? QStringList() : compression_;
    input.oddSide = oddSide_;
    QString copyBackTo;
    // The target must differ from the foreground, as RunJob deletes it first. With the background
    // as the only edit, the result is moved out of the way into For.mp4. After a watermark pass
    // the foreground is SY.mp4 and needs no copy. Otherwise the overlay goes to SY.mp4 and is
    // copied back over the foreground.
    if (options_.scope.editCount == 1) {
        input.foregroundPath = Scratch(QStringLiteral("For.mp4"));
        input.outputPath = row_.outputPath;
        workFiles_ << input.foregroundPath;
        if (!CopyReplacing(current_, input.foregroundPath)) {
            Fail();
            return false;
        }
    } else if (pictureWatermarkRan_) {
        input.foregroundPath = current_;
        input.outputPath = row_.outputPath;
    } else {
        input.foregroundPath = current_;
        input.outputPath = Scratch(QStringLiteral("SY.mp4"));
        copyBackTo = current_;
    }
    if (!RunJob(OverlayCommand(input), input.outputPath, true)
        || (!copyBackTo.isEmpty() && !CopyReplacing(input.outputPath, copyBackTo))) {
        Fail();
        return false;
    }
    // After a copy back the result has its old path again, so current_ keeps its value.
    current_ = copyBackTo.isEmpty() ? input.outputPath : copyBackTo;
    return true;
}

bool PlainPasses::DrawTextWatermark(MainForm form)
{
    TextWatermarkInput input;
    // With the time cut as the only other option the pass cuts the source itself; every other
    // combination draws onto the result so far, which holds the other options' work.
    if (options_.scope.editCount == 2 && options_.timeCut.on) {
        // The count includes the text watermark: cut and text make 2 and read the source, while
        // cut, text and background make 3 and read Zimu.mp4, whose picture is already cut.
        input.cut = row_.cut;
        input.inputPath = row_.sourcePath;
    } else {
        input.inputPath = Scratch(QStringLiteral("Zimu.mp4"));
        workFiles_ << input.inputPath;
        if (!CopyReplacing(current_, input.inputPath)) {
            Fail();
            return false;
        }
    }
    // Measured as the filter draws it: with its font file, in pixels.
    input.fontFile = ResolveFontFile(options_.textWatermark.fontFile, options_.textWatermark.fontFamily, options_.textWatermark.text);
    // The fitting comes before the position, which needs the width and height of the text at its
    // final font size.
    const FittedDrawnText fitted = FitDrawnText(input.fontFile, options_.textWatermark.text, row_.width, row_.height, kTextFittingStart);
    input.position = TextPosition(options_.textWatermark.placement, row_.width, row_.height, fitted.size.width, fitted.size.height);
    input.fontSize = fitted.fontSize;
    input.text = options_.textWatermark.text;
    input.colourName = options_.textWatermark.colourName;
    input.bitRate = row_.bitRate;
    input.compression = compression_;
    // Asked of the file this pass really reads, which is either the source or the copy.
    input.soundCopies = SoundCopiesIntoMp4(input.inputPath);
    input.outputPath = row_.outputPath;
    // The row has had no main job in this form, so it is counted as begun just before its first
    // job starts.
    if (form == MainForm::TextPassCarriesCut)
        hooks_.beginRow();
    if (!RunJob(TextWatermarkCommand(input), input.outputPath, true)) {
        Fail();
        return false;
    }
    current_ = input.outputPath;
    return true;
}

bool PlainPasses::RunJob(const QStringList& arguments, const QString& output, bool withProgress)
{
    // A leftover file would pass the size check at the end even if the tool wrote nothing.
    hooks_.removeOldResult(output);
    // The output path is left to the discardResult hook; every other target is noted before the
    // job starts.
    if (output != row_.outputPath)
        workFiles_ << output;
    const ToolJobHandle job = jobs_.StartToolJob(kMediaTool, arguments, host_.AppDataDir());
    if (withProgress)
        hooks_.waitWithProgress(output);
    else
        hooks_.waitQuietly();
    // Read only after the wait, when the job has ended. A clean exit with an empty file is a
    // failure too, and so is a file left by a failed job.
    return job.Succeeded() && HoldsResult(output);
}

void PlainPasses::Fail()
{
    hooks_.discardResult();
    DiscardWorkFiles();
}

void PlainPasses::DiscardWorkFiles()
{
    // A path can be listed twice, as Back.mp4 is after the trim; removing a missing file merely
    // returns false.
    for (const QString& file : std::as_const(workFiles_))
        QFile::remove(file);
    workFiles_.clear();
}

QString PlainPasses::Scratch(const QString& name) const
{
    return ScratchPath(host_.ScratchDriveRoot(), name);
}

} // namespace vantrel
