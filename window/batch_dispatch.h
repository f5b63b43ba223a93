#pragma once
// Which run a press of the start button starts, decided from the window's settings: the
// frame-mode rule and the dispatch.

namespace vantrel {

class Form1;

enum class RunKind { RandomSeries, FrameEdit, PlainEdit, Merge };

// What the dispatch reads, taken from the window before anything changes.
struct DispatchSettings {
    bool optEdit = true;
    bool optZimu = false;
    bool optGen = false;
    bool chSerial = false;
    bool chFrames = true;
    bool chHead = false;
    bool chSizeCut = false;
    int editOptionCount = 0;
    bool chCutTime = false;
    bool chRotate = false;
    bool chAddTokens = false;
};

DispatchSettings SettingsForDispatch(const Form1& form);

// Frame mode is switched off for one edit option, and for the time cut paired with the rotation
// or with the picture watermark: those run without taking the video apart.
bool FrameModeRuleUnticks(const DispatchSettings& settings);

// Unticks ChFrames (raising its handler) when the rule says so.
void ApplyFrameModeRule(Form1& form);

// The run that the settings choose, with the frame-mode rule applied.
RunKind ChooseRun(const DispatchSettings& settings);

} // namespace vantrel
