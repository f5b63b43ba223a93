/*
 * Reacts to clicks on the edit options that are counted towards frame mode. A handler brings the
 * dependent controls into line with its box and moves the shared form.state.EditOptionCount by
 * one; the four options that can need frames also apply FrameModeRule to that count. For the two
 * picture options AskForMissingFile may untick the box again, which re-enters the handler before
 * the outer call has finished. The handlers therefore read the boxes afresh at each step.
 */
#include "window/option_boxes.h"

#include "window/form1_list_items.h"
#include "window/position_lists.h"

#include <QFileInfo>

namespace vantrel {

namespace {

constexpr int kBottomCentre = 4;
constexpr int kWhite = 0;

// Adds the box to the count of ticked edit options, or takes it away.
void CountOption(Form1& form, const CheckBox* box)
{
    form.state.EditOptionCount += IsTicked(box) ? 1 : -1;
}

bool NamesExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void ChAddBack_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.ChBlank->SetValue(0);
    ui.ChBlank->setEnabled(IsTicked(ui.ChAddBack));
    ui.CmbPads->SetListIndex(0);
    // Comes after the reset of ChBlank, whose own handler enables CmbPads on an untick without
    // looking at ChAddBack or ChSerial.
    ui.CmbPads->setEnabled(IsTicked(ui.ChAddBack) && !IsTicked(ui.ChSerial) && !IsTicked(ui.ChBlank));
    // Counting has to come before the search for the file: if none is picked, the nested untick
    // takes one away, so a count of 1 goes to 2 and back to 1 before FrameModeRule reads it.
    CountOption(form, ui.ChAddBack);
    ui.ChBlur->SetValue(ui.ChAddBack->Value());
    ui.ChBlur->setEnabled(IsTicked(ui.ChAddBack));
    ui.LBack->setEnabled(IsTicked(ui.ChAddBack));
    AskForMissingFile(ui.ChAddBack, ui.LBack);
    FrameModeRule(form);
}

void ChAddTokens_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.ChZoom->SetValue(1);
    ui.ChZoom->setEnabled(ui.ChAddTokens->Value() == 1);
    ui.CmbSYPic->SetListIndex(0);
    ui.CmbSYPic->setEnabled(IsTicked(ui.ChAddTokens));
    CountOption(form, ui.ChAddTokens);
    AskForMissingFile(ui.ChAddTokens, ui.LSYPic);
    FrameModeRule(form);
}

void ChAddTxt_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    CountOption(form, ui.ChAddTxt);
    ui.ChHigh->SetValue(0);
    ui.ChHigh->setEnabled(IsTicked(ui.ChAddTxt));
    ui.CmbPosSY->SetListIndex(kBottomCentre);
    RefreshTextWatermarkPreview(form);
    ui.Frame3->setEnabled(IsTicked(ui.ChAddTxt));
    ui.CmbFontColor->SetListIndex(kWhite);
    if (IsTicked(ui.ChAddTxt)) {
        ui.TSY->selectAll();
        ui.TSY->setFocus();
    }
    ui.CmbFont->setEnabled(!IsTicked(ui.ChFrames));
    // A font list without the default family keeps its choice.
    const int defaultFont = ui.CmbFont->findText(QString::fromUtf16(kDefaultFontName));
    if (defaultFont >= 0)
        ui.CmbFont->SetListIndex(defaultFont);
    FrameModeRule(form);
    // FrameModeRule may just have ticked ChFrames, so the locks that depend on it are set again.
    // ChB asks for state 1 exactly, while CmbFont is also locked in the greyed state 2.
    ui.ChB->setEnabled(ui.ChFrames->Value() == 1);
    ui.CmbFont->setEnabled(!IsTicked(ui.ChFrames));
    ui.CmbPosSY->setEnabled(IsTicked(ui.ChAddTxt));
    ui.ChHigh->setEnabled(IsTicked(ui.ChAddTxt));
}

void ChComp_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.TComp->SetText(QStringLiteral("16"));
    ui.TComp->setEnabled(IsTicked(ui.ChComp));
    ui.UpDown2->setEnabled(IsTicked(ui.ChComp));
    if (IsTicked(ui.ChComp)) {
        // The untick runs ChFast_Click, which ticks ChResize, itself a counted option. Ticking
        // ChComp while ChFast is on thus raises the count by two.
        ui.ChFast->SetValue(0);
        ui.ChNoComp->SetValue(0);
    }
    CountOption(form, ui.ChComp);
}

void ChCutTime_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    CountOption(form, ui.ChCutTime);
    ui.ChPercent->SetValue(0);
    ui.ChPercent->setEnabled(IsTicked(ui.ChCutTime));
    ui.THead->SetText(QStringLiteral("1"));
    ui.TEnd->SetText(QStringLiteral("1"));
    ui.THead->setEnabled(IsTicked(ui.ChCutTime));
    ui.TEnd->setEnabled(IsTicked(ui.ChCutTime));
    ui.ChPrecise->SetValue(ui.ChCutTime->Value());
    ui.ChPrecise->setEnabled(IsTicked(ui.ChCutTime));
}

void ChResize_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    if (IsTicked(ui.ChResize))
        ui.ChFast->SetValue(0);
    ui.CmbSize->setEnabled(IsTicked(ui.ChResize));
    CountOption(form, ui.ChResize);
}

void ChRotate_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    CountOption(form, ui.ChRotate);
    ui.CmbRotate->setEnabled(IsTicked(ui.ChRotate));
    ui.CmbRotate->SetListIndex(kFirstAllowedRotation);
    FrameModeRule(form);
}

void ChSizeCut_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.Frame9->setEnabled(IsTicked(ui.ChSizeCut));
    ui.ChCutOnly->SetValue(0);
    CountOption(form, ui.ChSizeCut);
}

} // namespace

void FrameModeRule(Form1& form)
{
    const Form1Controls& ui = form.ui;
    const bool framesNeeded = IsTicked(ui.ChAddTokens) || IsTicked(ui.ChAddTxt)
                              || IsTicked(ui.ChAddBack) || IsTicked(ui.ChRotate);
    // Two counted options are not enough by themselves: ChResize with ChComp leaves ChFrames
    // alone, while ticking ChRotate after ChResize switches it on. Nothing here unticks ChFrames
    // when the count falls again.
    if (form.state.EditOptionCount >= 2 && framesNeeded)
        form.ui.ChFrames->SetValue(1);
}

void AskForMissingFile(CheckBox* box, Label* pathLabel)
{
    if (!IsTicked(box) || NamesExistingFile(pathLabel->Caption()))
        return;
    // The picker has to be done when emit returns, as a directly connected slot is, because the
    // caption is read again straight after.
    emit pathLabel->DblClick();
    if (!NamesExistingFile(pathLabel->Caption()))
        box->SetValue(0);
}

// Meant to run once per window: a second set of connections would run each handler twice and move
// the count by two per click.
void AttachCountedOptionBoxes(Form1& form)
{
    Form1Controls& ui = form.ui;
    OnClick(form, ui.ChAddBack, ChAddBack_Click);
    OnClick(form, ui.ChAddTokens, ChAddTokens_Click);
    OnClick(form, ui.ChAddTxt, ChAddTxt_Click);
    OnClick(form, ui.ChComp, ChComp_Click);
    OnClick(form, ui.ChCutTime, ChCutTime_Click);
    OnClick(form, ui.ChResize, ChResize_Click);
    OnClick(form, ui.ChRotate, ChRotate_Click);
    OnClick(form, ui.ChSizeCut, ChSizeCut_Click);
}

} // namespace vantrel
