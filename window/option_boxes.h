#pragma once
// The check boxes of the option panels. Each Click handler keeps the rest of the window in step
// with its box: it enables the box's own controls, resets their values, unticks options that
// exclude each other, counts the ticked edit options and switches frame mode on when enough of
// them are ticked. Setting a box from code raises its handler, so the order of the steps matters.

#include "window/controls/check_state.h"
#include "window/form1.h"

namespace vantrel {

// Runs handler(form) whenever the control raises Click.
template <typename Control>
void OnClick(Form1& form, Control* control, void (*handler)(Form1&))
{
    Form1* window = &form;
    QObject::connect(control, &Control::Click, window, [window, handler] { handler(*window); });
}

// A box counts as ticked in state 1 and in the greyed state 2, as the run settings count it.
inline bool IsTicked(const CheckBox* box) { return IsTicked(box->Value()); }

// Ticks frame mode when two or more edit options are ticked and one of them needs the frames
// (background picture, picture watermark, text watermark, rotation).
void FrameModeRule(Form1& form);

// The counted edit option boxes and the frame mode rule.
void AttachCountedOptionBoxes(Form1& form);
// Frame mode, the intro clip, the series mode and the boxes that test outside tools.
void AttachFrameModeBoxes(Form1& form);
// The remaining boxes, each with a few steps.
void AttachSmallOptionBoxes(Form1& form);

inline void AttachOptionBoxHandlers(Form1& form)
{
    AttachCountedOptionBoxes(form);
    AttachFrameModeBoxes(form);
    AttachSmallOptionBoxes(form);
}

// When the box is ticked and the label names no existing file, runs the label's picker; when the
// label still names none afterwards, unticks the box (which runs the box's handler again).
void AskForMissingFile(CheckBox* box, Label* pathLabel);

} // namespace vantrel
