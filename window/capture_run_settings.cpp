/*
 * Turns the window's controls into typed run settings and shows two results of a run in the window
 * again. CaptureRunSettings fills the scope first, then lets three readers each fill their own
 * groups of the same record, and last copies the values kept in the form's state. Check boxes
 * become booleans through IsTicked, so a greyed box counts as on, and numeric texts mostly pass
 * through the record's own reading functions.
 */
#include "window/capture_run_settings.h"

#include "window/form1.h"
#include "window/form1_layout.h"
#include "window/option_boxes.h"

namespace vantrel {

namespace {

// A label's caption is a path once the user chose one; until then it shows its placeholder.
QString ChosenPath(const Label* label, const char16_t* placeholder)
{
    const QString caption = label->Caption();
    // The comparison is with the whole caption, so a placeholder passed here must match the
    // label's initial text exactly, or that text would be taken for a path.
    return caption == QString::fromUtf16(placeholder) ? QString() : caption;
}

// The option buttons are exclusive; the series and edit buttons win as the dispatch has them.
RunMode ModeOf(const Form1Controls& ui)
{
    // The order of the tests decides if more than one button were set: OptGen goes before OptEdit,
    // and OptEdit before OptZimu.
    if (ui.OptGen->Value())
        return RunMode::Series;
    if (ui.OptEdit->Value())
        return RunMode::Edit;
    if (ui.OptZimu->Value())
        return RunMode::Subtitles;
    // Merge is the fallback, so it is also the mode when none of the three buttons tested is set.
    return RunMode::Merge;
}

ScopeSettings ScopeOf(const Form1& form)
{
    const Form1Controls& ui = form.ui;
    ScopeSettings scope;
    scope.mode = ModeOf(ui);
    scope.byFrames = IsTicked(ui.ChFrames);
    scope.seriesTicked = IsTicked(ui.ChSerial);
    scope.allRows = IsTicked(ui.ChBat);
    scope.outputFolder = ui.LOutDir->Caption();
    scope.editCount = form.state.EditOptionCount;
    return scope;
}

void ReadPictureOptions(const Form1Controls& ui, RunSettings& s)
{
    // The tick and the text go in together, which leaves the rule for an unticked box to
    // ReadCompressionCrf.
    s.compression.crf = ReadCompressionCrf(IsTicked(ui.ChComp), ui.TComp->Text());

    s.size.resize = IsTicked(ui.ChResize);
    s.size.width = ReadTypedNumber(ui.TW->Text());
    s.size.height = ReadTypedNumber(ui.TH->Text());

    s.timeCut.on = IsTicked(ui.ChCutTime);
    s.timeCut.inPercent = IsTicked(ui.ChPercent);
    s.timeCut.head = ReadTypedNumber(ui.THead->Text());
    // The tail goes through ReadNumber, whereas the head goes through ReadTypedNumber; keep the
    // two apart when changing either line.
    s.timeCut.tail = ReadNumber(ui.TEnd->Text());
    s.timeCut.precise = IsTicked(ui.ChPrecise);

    s.crop.on = IsTicked(ui.ChSizeCut);
    s.crop.inPixels = ui.OptCutPexil->Value();
    s.crop.only = IsTicked(ui.ChCutOnly);

    s.rotation.on = IsTicked(ui.ChRotate);
    s.rotation.choice = ui.CmbRotate->ListIndex();
    // The transpose value is read from the item's wording, not its index, so rewording an entry of
    // CmbRotate can change the result.
    s.rotation.transpose = ReadTranspose(ui.CmbRotate->Text());
}

void ReadOverlayOptions(const Form1Controls& ui, RunSettings& s)
{
    s.background.on = IsTicked(ui.ChAddBack);
    s.background.picture = ChosenPath(ui.LBack, kBackPlaceholder);
    s.background.blur = IsTicked(ui.ChBlur);
    s.background.margin = IsTicked(ui.ChBlank);
    s.background.marginPixels = ReadNumber(ui.TBlank->Text());
    s.background.placement = ui.CmbPads->ListIndex();
    s.background.pictures = ui.List5->Items();

    s.pictureWatermark.on = IsTicked(ui.ChAddTokens);
    s.pictureWatermark.picture = ChosenPath(ui.LSYPic, kWatermarkPicturePlaceholder);
    s.pictureWatermark.zoom = IsTicked(ui.ChZoom);
    s.pictureWatermark.placement = ui.CmbSYPic->ListIndex();
    s.pictureWatermark.pictures = ui.List4->Items();

    s.textWatermark.on = IsTicked(ui.ChAddTxt);
    s.textWatermark.text = ui.TSY->Text();
    s.textWatermark.placement = ui.CmbPosSY->ListIndex();
    s.textWatermark.fontFamily = ui.CmbFont->Text();
    s.textWatermark.fontFile = ui.CmbFontFile->Text();
    s.textWatermark.colourName = ui.CmbColorName->Text();
    s.textWatermark.highQuality = IsTicked(ui.ChHigh);
}

void ReadOtherRunOptions(const Form1Controls& ui, RunSettings& s)
{
    s.speed = IsTicked(ui.ChSpeed);
    s.intro.on = IsTicked(ui.ChHead);
    s.intro.file = ChosenPath(ui.LHeadV, kIntroPlaceholder);
    s.alternativeAssembly = IsTicked(ui.ChBackup);

    s.subtitles.files = ui.List3->Items();
    s.subtitles.pairByName = IsTicked(ui.ChPaire);
    s.subtitles.fromFolder = IsTicked(ui.ChFromSub);
    s.subtitles.folder = ChosenPath(ui.LZimu, kSubtitleFolderPlaceholder);
    s.subtitles.toSimplified = IsTicked(ui.ChFtoJ);

    s.merge.groups = ui.List1->Items();
    s.merge.fast = IsTicked(ui.ChFast);
    s.merge.bitRateTyped = ui.TBit->Text();

    s.series.copies = ReadSeriesCopies(ui.TNewMax->Text());
    // The text is kept beside the number read from it, so what the user typed is still available
    // after the conversion.
    s.series.copiesTyped = ui.TNewMax->Text();
    s.series.fixedClipSeconds = ReadFixedClipSeconds(IsTicked(ui.ChFix), ui.TL->Text());
    s.series.crop = IsTicked(ui.ChCut);
}

} // namespace

RunSettings CaptureRunSettings(const Form1& form)
{
    RunSettings settings;
    settings.scope = ScopeOf(form);
    // The three readers write to separate groups and do not read each other's results, so their
    // order among themselves does not matter.
    ReadPictureOptions(form.ui, settings);
    ReadOverlayOptions(form.ui, settings);
    ReadOtherRunOptions(form.ui, settings);
    settings.derived.overlayPosition = form.state.OverlayPosition;
    settings.derived.videoCodecArgs = form.state.VideoCodecArgs;
    settings.derived.speedFilterArgs = form.state.SpeedFilterArgs;
    return settings;
}

void ShowFrameMode(Form1& form, const ScopeSettings& scope)
{
    // This only ever unticks. When frame mode is on, the box is left as it is, and a box already
    // unticked raises no Click.
    if (!scope.byFrames)
        form.ui.ChFrames->SetValue(kUnticked);
}

void ShowDrawnCrop(Form1& form, const CropSettings& crop)
{
    TextBox* box = crop.inPixels ? form.ui.TCutNum : form.ui.TCutPercent;
    // With inPixels set and a drawn value of 12, TCutNum shows 12; without a draw, the box is
    // given its own text again.
    box->SetText(crop.lastDrawn.value_or(box->Text()));
}

} // namespace vantrel
