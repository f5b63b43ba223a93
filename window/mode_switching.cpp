#include "window/mode_switching.h"

#include "window/option_boxes.h"

namespace vantrel {

namespace {

bool EditMode(const Form1& form) { return form.ui.OptEdit->Value(); }
bool SeriesMode(const Form1& form) { return form.ui.OptGen->Value(); }

void Untick(CheckBox* box) { box->SetValue(0); }

void UntickAndDisable(CheckBox* box)
{
    box->SetValue(0);
    box->setEnabled(false);
}

// The extra edit settings: shown in edit mode on request and always in random series mode; the
// series box is only offered outside plain edit mode.
void ChSHOp_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.Frame8->setVisible((EditMode(form) && IsTicked(ui.ChSHOp)) || SeriesMode(form));
    if (EditMode(form) && IsTicked(ui.ChSHOp)) {
        ui.ChSerial->setEnabled(false);
        ui.ChSerial->SetValue(0);
    } else if (SeriesMode(form)) {
        ui.ChSerial->setEnabled(true);
    }
}

// The steps that edit and subtitle mode share: the edit panel instead of the merge panel, the
// bit rate fixed, the grid instead of the path list, no resizing, frame mode on.
void ShowEditPanels(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.Frame4->setEnabled(false);
    ui.Frame2->setEnabled(true);
    ui.TBit->setEnabled(false);
    ui.TBit->SetText(QStringLiteral("1580"));
    ui.List2->setVisible(false);
    UntickAndDisable(ui.ChResize);
    ui.ChComp->setEnabled(true);
}

void OptEdit_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.ChHigh->setVisible(true);
    ui.Frame6->setVisible(false);
    ui.Frame7->setVisible(false);
    Untick(ui.ChSerial);
    ShowEditPanels(form);
    ui.ChFrames->SetValue(1);
    ui.ChFrames->setEnabled(true);
    ui.ChHigh->setEnabled(true);
    ui.ChClip->setEnabled(true);
    Untick(ui.ChAddTxt);
    ui.ChAddTxt->setEnabled(true);
    for (CheckBox* box : {ui.ChAddTokens, ui.ChRotate, ui.ChCutTime, ui.ChAddBack})
        box->setEnabled(true);
    for (CheckBox* box : {ui.ChSizeCut, ui.ChHead, ui.ChCutOnly, ui.ChSpeed})
        Untick(box);
    ui.ChSpeed->setEnabled(true);
    ApplyModePanels(form);
}

void OptZimu_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    Untick(ui.ChSizeCut);
    ui.Frame8->setVisible(false);
    ui.Frame7->setVisible(true);
    ui.ChHigh->setVisible(true);
    ui.Frame6->setVisible(false);
    Untick(ui.ChSerial);
    ShowEditPanels(form);
    ui.ChFrames->SetValue(1);
    ui.ChFrames->setEnabled(true);
    ui.ChHigh->setEnabled(true);
    ui.ChClip->setEnabled(true);
    for (CheckBox* box : {ui.ChAddTokens, ui.ChRotate, ui.ChCutTime, ui.ChAddBack, ui.ChResize})
        UntickAndDisable(box);
    // Subtitles are burnt in as the text watermark at the bottom centre.
    ui.ChAddTxt->SetValue(1);
    ui.ChAddTxt->setEnabled(false);
    ui.CmbPosSY->setEnabled(false);
    UntickAndDisable(ui.ChHigh);
    ui.CmbFont->setEnabled(true);
    for (CheckBox* box : {ui.ChFrames, ui.ChBackup, ui.ChSpeed})
        UntickAndDisable(box);
    ApplyModePanels(form);
}

void OptGen_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    UntickAndDisable(ui.ChBackup);
    ui.ChHigh->setVisible(false);
    ui.Frame6->setVisible(true);
    ui.Frame7->setVisible(false);
    ui.Frame4->setEnabled(false);
    UntickAndDisable(ui.ChResize);
    Untick(ui.ChComp);
    ui.ChComp->setEnabled(true);
    Untick(ui.ChSizeCut);
    UntickAndDisable(ui.ChSpeed);
    ApplyModePanels(form);
}

void OptMerger_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.ChHigh->setVisible(true);
    ui.Frame6->setVisible(false);
    ui.Frame7->setVisible(false);
    Untick(ui.ChSerial);
    for (CheckBox* box : {ui.ChHigh, ui.ChBackup, ui.ChFrames})
        UntickAndDisable(box);
    Untick(ui.ChFast);
    ui.TBit->setEnabled(true);
    ui.TBit->SetText(QStringLiteral("1580"));
    ui.List1->Clear();
    ui.Frame4->setEnabled(true);
    ui.Frame2->setEnabled(false);
    ui.LMax->SetCaption(QStringLiteral("3"));
    ui.List2->setVisible(true);
    // Merging always writes the chosen size.
    ui.ChResize->setEnabled(false);
    ui.ChResize->SetValue(1);
    ui.CmbName->SetListIndex(0);
    ui.ChComp->setEnabled(true);
    Untick(ui.ChComp);
    UntickAndDisable(ui.ChClip);
    Untick(ui.ChSizeCut);
    UntickAndDisable(ui.ChSpeed);
    ApplyModePanels(form);
}

// The crop is counted in percent (set with the up-down) or in pixels; the percentage restarts
// at 1 either way, and only the chosen unit's field stays usable.
void ChooseCropUnit(Form1Controls& ui, bool percent)
{
    ui.UpDown4->setEnabled(percent);
    ui.TCutPercent->SetText(QStringLiteral("1"));
    ui.TCutPercent->setEnabled(percent);
    ui.TCutNum->setEnabled(!percent);
}

void OptCutPercent_Click(Form1& form)
{
    ChooseCropUnit(form.ui, true);
}

void OptCutPexil_Click(Form1& form)
{
    ChooseCropUnit(form.ui, false);
    form.ui.TCutNum->SetText(QStringLiteral("5"));
}

} // namespace

void ApplyModePanels(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.ChSHOp->setEnabled(EditMode(form) || SeriesMode(form));
    Untick(ui.ChSHOp);
    ChSHOp_Click(form);
}

void AttachModeSwitching(Form1& form)
{
    Form1Controls& ui = form.ui;
    OnClick(form, ui.ChSHOp, ChSHOp_Click);
    OnClick(form, ui.OptEdit, OptEdit_Click);
    OnClick(form, ui.OptZimu, OptZimu_Click);
    OnClick(form, ui.OptGen, OptGen_Click);
    OnClick(form, ui.OptMerger, OptMerger_Click);
    OnClick(form, ui.OptCutPercent, OptCutPercent_Click);
    OnClick(form, ui.OptCutPexil, OptCutPexil_Click);
}

} // namespace vantrel
