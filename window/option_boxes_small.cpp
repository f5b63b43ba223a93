/*
 * Handles the boxes that stand outside the counted edit options, mostly by resetting and enabling
 * the fields tied to each box. Some reach further: they set another box, whose handler then runs
 * too, or clear run arguments kept in form.state. ChB has no handler of its own here and goes
 * straight to RefreshTextWatermarkPreview.
 */
#include "window/option_boxes.h"

#include "window/field_validators.h"
#include "window/position_lists.h"

namespace vantrel {

namespace {

void ChBlank_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.CmbPads->setEnabled(!IsTicked(ui.ChBlank));
    ui.TBlank->SetText(QStringLiteral("20"));
    ui.TBlank->setEnabled(IsTicked(ui.ChBlank));
    ui.UpDown5->setEnabled(IsTicked(ui.ChBlank));
}

void ChFast_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    if (IsTicked(ui.ChFast)) {
        ui.ChComp->SetValue(0);
        ui.ChResize->SetValue(0);
        ui.TBit->setEnabled(false);
    } else {
        // Also reached when another handler unticks ChFast. Coming from ChResize_Click the box is
        // ticked already and keeps its tick; coming from ChComp_Click this is what switches
        // resizing on.
        ui.ChResize->SetValue(1);
        ui.TBit->setEnabled(true);
    }
}

void ChFix_Click(Form1& form)
{
    form.ui.TL->SetText(QStringLiteral("500"));
    form.ui.UpDown8->setEnabled(IsTicked(form.ui.ChFix));
}

void ChFromSub_Click(Form1& form)
{
    form.ui.CmdZimu->setEnabled(IsTicked(form.ui.ChFromSub));
}

// With matching by name the subtitles come with the videos, so the subtitle list is not needed.
void ChPaire_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.ChFromSub->SetValue(0);
    ui.ChFromSub->setEnabled(IsTicked(ui.ChPaire));
    const bool haveVideos = ui.List2->ListCount() >= 1;
    if (IsTicked(ui.ChPaire)) {
        ui.List3->setEnabled(false);
        ui.CmdAddSub->setEnabled(false);
        ui.CmdDo->setEnabled(haveVideos);
    } else {
        ui.List3->setEnabled(true);
        ui.CmdAddSub->setEnabled(true);
        // Without matching by name both lists need an entry. Three videos and no subtitles leave
        // CmdDo enabled while ChPaire is ticked and disable it on the untick.
        ui.CmdDo->setEnabled(haveVideos && ui.List3->ListCount() >= 1);
    }
}

void ChPercent_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    const QString unit = IsTicked(ui.ChPercent) ? QStringLiteral("%") : QStringLiteral("秒");
    ui.LHead->SetCaption(unit);
    ui.LEnd->SetCaption(unit);
    NormalizeCutHeadTail(form);
}

void ChSpeed_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.Frame16->setEnabled(IsTicked(ui.ChSpeed));
    ui.TRateV->SetText(IsTicked(ui.ChSpeed) ? QStringLiteral("10") : QStringLiteral("0"));
    // Has to follow the change of TRateV: writing "0" there can run TRateV_Change, which stores
    // filter arguments for speed 0, and these must not remain once the option is off.
    if (!IsTicked(ui.ChSpeed))
        form.state.SpeedFilterArgs.clear();
}

} // namespace

void AttachSmallOptionBoxes(Form1& form)
{
    Form1Controls& ui = form.ui;
    OnClick(form, ui.ChB, RefreshTextWatermarkPreview);
    OnClick(form, ui.ChBlank, ChBlank_Click);
    OnClick(form, ui.ChFast, ChFast_Click);
    OnClick(form, ui.ChFix, ChFix_Click);
    OnClick(form, ui.ChFromSub, ChFromSub_Click);
    OnClick(form, ui.ChPaire, ChPaire_Click);
    OnClick(form, ui.ChPercent, ChPercent_Click);
    OnClick(form, ui.ChSpeed, ChSpeed_Click);
}

} // namespace vantrel
