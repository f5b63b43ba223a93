#include "window/option_boxes.h"

#include "platform/dialogs.h"
#include "platform/executable_names.h"
#include "platform/program_start.h"
#include "services/imaging.h"
#include "services/imaging_scale.h"
#include "window/controls/own_state.h"

#include <QFileInfo>

namespace vantrel {

namespace {

const QString kFrameTool = QStringLiteral("JpgToAvi.exe");
const QString kOneTimeMark = QStringLiteral("1");

bool ProgramFileExists(const Form1& form, const QString& fileName)
{
    return QFileInfo(form.state.ProgramDir + fileName).isFile();
}

void ChFrames_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    // During a run the batch driver switches frame mode off with the panels locked.
    if (!IsOwnEnabled(ui.Frame1))
        return;
    ui.CmbColor->setVisible(!IsTicked(ui.ChFrames));
    ui.ChB->SetValue(0);
    ui.ChBackup->SetValue(0);
    if (IsTicked(ui.ChFrames)) {
        ui.ChClip->SetValue(1);
        ui.ChClip->setEnabled(true);
        ui.ChBackup->setEnabled(true);
    } else {
        ui.ChBackup->setEnabled(
            ProgramFileExists(form, ExecutableFileName(QStringLiteral("ZevraJpgToAviCom.exe")))
            && ProgramFileExists(form, QStringLiteral("CreateAVI.dll")));
        ui.ChClip->SetValue(0);
        ui.ChClip->setEnabled(false);
    }
    ui.CmbFont->setEnabled(!IsTicked(ui.ChFrames));
    ui.ChB->setEnabled(ui.ChFrames->Value() == 1);
    // Series generation works on frames only.
    if (IsTicked(ui.ChSerial))
        ui.ChFrames->SetValue(1);
}

void ChHead_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.LHeadV->setEnabled(IsTicked(ui.ChHead));
    AskForMissingFile(ui.ChHead, ui.LHeadV);
    if (IsTicked(ui.ChHead)) {
        ui.ChFrames->SetValue(1);
        ui.ChFrames->setEnabled(false);
    } else {
        ui.ChFrames->setEnabled(true);
    }
}

void ChSerial_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    const bool ticked = IsTicked(ui.ChSerial);
    ui.Frame10->setEnabled(ticked);
    ui.TMaxS->setEnabled(ticked);
    ui.UpDown7->setEnabled(ticked);
    ui.TMaxS->SetText(QStringLiteral("5"));
    if (IsTicked(ui.ChSerial)) {
        ui.ChFrames->SetValue(1);
        ui.ChCutOnly->SetValue(0);
        ui.ChCutOnly->setEnabled(false);
        ui.ChHead->SetValue(0);
        ui.ChHead->setEnabled(false);
        ui.CmbPads->setEnabled(false);
    } else {
        ui.CmbPads->setEnabled(IsTicked(ui.ChAddBack));
        ui.ChHead->setEnabled(true);
        ui.ChCutOnly->setEnabled(true);
    }
}

// The alternative frame assembly needs the outside tool JpgToAvi.exe and what it runs on. It is
// tried once per tick until a start fails; after that the box is refused for the program's life.
void ChBackup_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.ChNoComp->SetValue(0);
    ui.ChNoComp->setEnabled(IsTicked(ui.ChBackup));

    const QString toolFile = ExecutableFileName(kFrameTool);
    if (!ProgramFileExists(form, toolFile)) {
        // Only a tick is refused with the message; the untick that follows runs this again.
        if (IsTicked(ui.ChBackup))
            AppDialogs().Message(QStringLiteral("本机缺失支持程序，功能禁用，请自行获取升级包或者最新版安装包以修复！"),
                                 MessageIcon::Critical, MessageButtons::Ok);
        ui.ChBackup->SetValue(0);
        ui.ChBackup->setEnabled(false);
        return;
    }
    if (ui.ChBackup->Tag().isEmpty() && IsTicked(ui.ChBackup)) {
        const int started =
            StartProgramHidden(form.state.ProgramDir + toolFile, {}, form.state.ProgramDir);
        if (started != StartResult::Started) {
            ui.ChBackup->SetTag(kOneTimeMark);
            AppDialogs().Message(
                QStringLiteral("本机缺失Microsoft Framework 3.5及以上版本环境，功能禁用，请自行下载安装之之后方能使用！"),
                MessageIcon::Critical, MessageButtons::Ok);
            ui.ChBackup->SetValue(0);
        }
    } else if (ui.ChBackup->Tag() == kOneTimeMark && IsTicked(ui.ChBackup)) {
        ui.ChBackup->SetValue(0);
        AppDialogs().Beep();
    }
}

void ChNoComp_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    form.state.VideoCodecArgs = IsTicked(ui.ChNoComp) ? QStringLiteral(" -vcodec mpeg4 ")
                                                       : kDefaultVideoCodecArgs;
    if (IsTicked(ui.ChNoComp))
        ui.ChComp->SetValue(0);
}

// A one-time test of watermark scaling, made on the first Click of the box: the chosen PNG is
// scaled at its own size into the data folder.
void ChZoom_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    const QString picture = ui.LSYPic->Caption();
    if (ui.ChZoom->Tag().isEmpty() && IsTicked(ui.ChZoom) && picture.right(3).toLower() == u"png") {
        int width = 0;
        int height = 0;
        if (GetWidHeight(picture, width, height))
            ResizePicture(picture, form.state.AppDataDir + QStringLiteral("png.png"), width, height);
    }
    ui.ChZoom->SetTag(kOneTimeMark);
}

} // namespace

void AttachFrameModeBoxes(Form1& form)
{
    Form1Controls& ui = form.ui;
    OnClick(form, ui.ChFrames, ChFrames_Click);
    OnClick(form, ui.ChHead, ChHead_Click);
    OnClick(form, ui.ChSerial, ChSerial_Click);
    OnClick(form, ui.ChBackup, ChBackup_Click);
    OnClick(form, ui.ChNoComp, ChNoComp_Click);
    OnClick(form, ui.ChZoom, ChZoom_Click);
}

} // namespace vantrel
