#pragma once
// The speed value TRateV (-200 to 400) as the media tool's speed filters: the video time stamps are
// stretched by P and the audio tempo changed by T = 1 / P, so that picture and sound stay together.

#include <QString>
#include <QStringList>

namespace vantrel {

class Form1;

// Rebuilds the form's speed filter arguments from the speed value; runs on every change of it.
void TRateV_Change(Form1& form);

// Makes a ten-second preview of the first listed file at the current speed and shows it in the
// desktop's player.
void CmdPreRate_Click(Form1& form);

void AttachSpeedFilterHandlers(Form1& form);

// The three texts derived from one speed value.
struct SpeedFactors {
    QString videoFactor; // P, the setpts factor: "0.975", "1.0", "4.0"
    QString tempo;       // T, the audio tempo: "1.026"
    QString audioChain;  // A, one or two atempo filters whose product is T
};

SpeedFactors SpeedFactorsFor(double speedValue);

// The speed pass's arguments for a speed text as typed (its leading number counts):
// -filter_complex "[0:v]setpts=P*PTS[v];[0:a]A[a]" -map "[v]" -map "[a]"
QStringList SpeedFilterArgsFor(const QString& speedText);

} // namespace vantrel
