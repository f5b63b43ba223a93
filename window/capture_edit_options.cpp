/*
 * Copies what the window's controls hold, with four values from the form's state, into one record,
 * and can put that record's crop value back into its box. Values are taken as the controls give
 * them: typed numbers are read as text, and label captions are not compared with their
 * placeholders. The write-back follows the unit stored in the record, not the one selected in the
 * window at that moment.
 */
#include "window/capture_edit_options.h"

#include "window/form1.h"

namespace vantrel {

EditOptions CaptureEditOptions(const Form1& form)
{
    const Form1Controls& ui = form.ui;
    EditOptions o;

    // Check boxes are read without IsTicked, so a greyed box's 2 is not folded into ticked here.
    o.OptEdit = ui.OptEdit->Value();
    o.OptZimu = ui.OptZimu->Value();
    o.OptGen = ui.OptGen->Value();
    o.OptMerger = ui.OptMerger->Value();
    o.ChFrames = ui.ChFrames->Value();
    o.ChSerial = ui.ChSerial->Value();
    o.ChBat = ui.ChBat->Value();
    o.LOutDir = ui.LOutDir->Caption();

    o.ChComp = ui.ChComp->Value();
    o.TComp = ui.TComp->Text();

    o.ChResize = ui.ChResize->Value();
    o.TW = ui.TW->Text();
    o.TH = ui.TH->Text();

    o.ChCutTime = ui.ChCutTime->Value();
    o.ChPercent = ui.ChPercent->Value();
    o.THead = ui.THead->Text();
    o.TEnd = ui.TEnd->Text();
    o.ChPrecise = ui.ChPrecise->Value();

    o.ChSizeCut = ui.ChSizeCut->Value();
    o.OptCutPexil = ui.OptCutPexil->Value();
    o.TCutNum = ui.TCutNum->Text();
    o.TCutPercent = ui.TCutPercent->Text();
    o.ChCutOnly = ui.ChCutOnly->Value();

    o.ChRotate = ui.ChRotate->Value();
    // Index and text are both taken; while nothing is chosen in a list that is not editable, they
    // are -1 and empty.
    o.CmbRotate = ui.CmbRotate->ListIndex();
    o.CmbRotateText = ui.CmbRotate->Text();

    o.ChAddBack = ui.ChAddBack->Value();
    o.LBack = ui.LBack->Caption();
    o.ChBlur = ui.ChBlur->Value();
    o.ChBlank = ui.ChBlank->Value();
    o.TBlank = ui.TBlank->Text();
    o.CmbPads = ui.CmbPads->ListIndex();
    o.List5 = ui.List5->Items();

    o.ChAddTokens = ui.ChAddTokens->Value();
    o.LSYPic = ui.LSYPic->Caption();
    o.ChZoom = ui.ChZoom->Value();
    o.CmbSYPic = ui.CmbSYPic->ListIndex();
    o.List4 = ui.List4->Items();

    o.ChAddTxt = ui.ChAddTxt->Value();
    o.TSY = ui.TSY->Text();
    o.CmbPosSY = ui.CmbPosSY->ListIndex();
    o.CmbFont = ui.CmbFont->Text();
    o.CmbFontFile = ui.CmbFontFile->Text();
    o.CmbColorName = ui.CmbColorName->Text();
    o.ChHigh = ui.ChHigh->Value();

    o.ChSpeed = ui.ChSpeed->Value();

    o.ChHead = ui.ChHead->Value();
    o.LHeadV = ui.LHeadV->Caption();

    o.ChBackup = ui.ChBackup->Value();
    o.TMaxS = ui.TMaxS->Text();

    o.List3 = ui.List3->Items();
    o.ChPaire = ui.ChPaire->Value();
    o.ChFromSub = ui.ChFromSub->Value();
    o.LZimu = ui.LZimu->Caption();
    o.ChFtoJ = ui.ChFtoJ->Value();

    o.List1 = ui.List1->Items();
    o.ChFast = ui.ChFast->Value();
    o.TBit = ui.TBit->Text();

    o.TNewMax = ui.TNewMax->Text();
    o.ChFix = ui.ChFix->Value();
    o.TL = ui.TL->Text();
    o.ChCut = ui.ChCut->Value();

    // These four are not read from controls, so whatever sets them in the form's state must have
    // run before the capture.
    o.EditOptionCount = form.state.EditOptionCount;
    o.OverlayPosition = form.state.OverlayPosition;
    o.VideoCodecArgs = form.state.VideoCodecArgs;
    o.SpeedFilterArgs = form.state.SpeedFilterArgs;
    return o;
}

void WriteBackCropValue(Form1& form, const EditOptions& options)
{
    // Only one box is written. With OptCutPexil set and TCutNum "12", the pixel box shows 12 and
    // the percent box keeps its text.
    if (options.OptCutPexil)
        form.ui.TCutNum->SetText(options.TCutNum);
    else
        form.ui.TCutPercent->SetText(options.TCutPercent);
}

} // namespace vantrel
