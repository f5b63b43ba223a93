#include "window/batch_dispatch.h"

#include "window/form1.h"
#include "window/option_boxes.h"

namespace vantrel {

DispatchSettings SettingsForDispatch(const Form1& form)
{
    const Form1Controls& ui = form.ui;
    DispatchSettings settings;
    settings.optEdit = ui.OptEdit->Value();
    settings.optZimu = ui.OptZimu->Value();
    settings.optGen = ui.OptGen->Value();
    settings.chSerial = IsTicked(ui.ChSerial);
    settings.chFrames = IsTicked(ui.ChFrames);
    settings.chHead = IsTicked(ui.ChHead);
    settings.chSizeCut = IsTicked(ui.ChSizeCut);
    settings.editOptionCount = form.state.EditOptionCount;
    settings.chCutTime = IsTicked(ui.ChCutTime);
    settings.chRotate = IsTicked(ui.ChRotate);
    settings.chAddTokens = IsTicked(ui.ChAddTokens);
    return settings;
}

bool FrameModeRuleUnticks(const DispatchSettings& settings)
{
    if (settings.editOptionCount == 1)
        return true;
    return settings.editOptionCount == 2 && settings.chCutTime && (settings.chRotate || settings.chAddTokens);
}

void ApplyFrameModeRule(Form1& form)
{
    if (FrameModeRuleUnticks(SettingsForDispatch(form)))
        form.ui.ChFrames->SetValue(0);
}

RunKind ChooseRun(const DispatchSettings& settings)
{
    if (settings.optGen || settings.chSerial)
        return RunKind::RandomSeries;
    if (settings.optEdit || settings.optZimu) {
        const bool frames = settings.chFrames && !FrameModeRuleUnticks(settings);
        return frames || settings.chHead || settings.chSizeCut ? RunKind::FrameEdit : RunKind::PlainEdit;
    }
    return RunKind::Merge;
}

} // namespace vantrel
