/*
 * Turns the speed text of TRateV into FFmpeg filter arguments and previews them. The number
 * becomes a timestamp factor for the picture, and the inverse of that factor becomes the audio
 * tempo, so that sound and picture change length together. TRateV_Change stores the arguments in
 * form.state.SpeedFilterArgs, from where CmdPreRate_Click passes them on with the first listed
 * video.
 */
#include "window/speed_filter.h"

#include "platform/desktop_open.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "runs/speed_preview.h"
#include "window/form1.h"

#include <cmath>

namespace vantrel {

namespace {

// The setpts factor p: four pieces that meet at -200 (2), 0 (1) and 200 (0.5).
double VideoFactor(double v)
{
    // A factor below 1 shortens the video and one above 1 stretches it: 100 gives 0.75, 300 gives
    // 0.25 * 1.5 = 0.375, -100 gives 1.5 and -300 gives 4 - 1 = 3.
    if (v == 0)
        return 1;
    if (v > 0 && v < 200)
        return 1 - v / 400;
    if (v >= 200)
        return 0.25 * (1 + (400 - v) / 200);
    if (v > -200)
        return 1 - v / 200;
    return 4 - (400 + v) / 100;
}

// A factor rounded to three decimals, written with ".0" after a whole number ("1.0", "2.0"),
// as the tool's filters are fed.
QString FactorText(double rounded)
{
    const QString text = DoubleText(rounded);
    return rounded == std::floor(rounded) ? text + QStringLiteral(".0") : text;
}

} // namespace

SpeedFactors SpeedFactorsFor(double speedValue)
{
    const double p = RoundToDecimals(VideoFactor(speedValue), 3);
    SpeedFactors factors;
    // The limits are reached at speeds 400 and -400. Beyond them the factor is held: 500 would
    // give 0.125 and becomes 0.25.
    if (p < 0.25)
        factors.videoFactor = QStringLiteral("0.25");
    else if (p > 4)
        factors.videoFactor = QStringLiteral("4.0");
    else
        factors.videoFactor = FactorText(p);

    // Taken from the limited and rounded text, not from p, so that the audio follows the factor
    // the picture really gets.
    const double tempo = RoundToDecimals(1 / LeadingNumber(factors.videoFactor), 3);
    factors.tempo = FactorText(tempo);
    if (tempo <= 2)
        factors.audioChain = QStringLiteral("atempo=") + factors.tempo;
    else
        factors.audioChain = QStringLiteral("atempo=2.0,atempo=")
                             + FactorText(RoundToDecimals(tempo / 2, 3));
    return factors;
}

QStringList SpeedFilterArgsFor(const QString& speedText)
{
    const SpeedFactors factors = SpeedFactorsFor(LeadingNumber(speedText));
    return {QStringLiteral("-filter_complex"),
            QStringLiteral("[0:v]setpts=") + factors.videoFactor + QStringLiteral("*PTS[v];[0:a]")
                + factors.audioChain + QStringLiteral("[a]"),
            QStringLiteral("-map"), QStringLiteral("[v]"),
            QStringLiteral("-map"), QStringLiteral("[a]")};
}

void TRateV_Change(Form1& form)
{
    form.state.SpeedFilterArgs = SpeedFilterArgsFor(form.ui.TRateV->Text());
}

void CmdPreRate_Click(Form1& form)
{
    Form1Controls& ui = form.ui;
    if (ui.List2->ListCount() == 0) {
        AppDialogs().Beep();
        return;
    }
    form.setEnabled(false);
    ui.CmdPreRate->setEnabled(false);

    // Builds the arguments afresh, because ChSpeed_Click may have cleared them since the text last
    // changed.
    TRateV_Change(form);
    const QString preview =
        MakeSpeedPreview(ui.List2->List(0), form.state.SpeedFilterArgs, form.state.ProgramDir, form.state.AppDataDir);
    if (!preview.isEmpty())
        OpenWithDesktop(preview);
    else
        AppDialogs().Message(QStringLiteral("预览文件生成失败！"), MessageIcon::Exclamation,
                             MessageButtons::Ok);

    // Both outcomes of the preview come through here; a return added after the window is disabled
    // would leave it locked.
    form.setEnabled(true);
    ui.CmdPreRate->setEnabled(true);
}

void AttachSpeedFilterHandlers(Form1& form)
{
    Form1* window = &form;
    QObject::connect(form.ui.TRateV, &TextBox::Change, window, [window] { TRateV_Change(*window); });
    QObject::connect(form.ui.CmdPreRate, &CommandButton::Click, window,
                     [window] { CmdPreRate_Click(*window); });
}

} // namespace vantrel
