/*
 * Keeps the text of the option fields within their rules while the user types and when a field is
 * validated. AttachFieldValidators is the entry point: it connects the KeyPress, Validate and
 * Change signals of the boxes to small handlers. Those handlers read a box, pass its content
 * through pure functions such as ApplyRange and NormalizedCutHeadTail, and write the result back.
 * The two cut fields share one handler because the rule for either depends on both.
 */
#include "window/field_validators.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "window/controls/own_state.h"
#include "window/controls/check_state.h"
#include "window/form1.h"
#include "window/position_lists.h"

#include <algorithm>

namespace vantrel {

// Copies the pointers held in ui, so the controls must have been created before the call.
std::vector<std::pair<TextBox*, int>> FieldLengths(const Form1Controls& ui)
{
    return {{ui.TCutNum, 4}, {ui.TL, 4}, {ui.TMaxS, 4}, {ui.TNewMax, 4}, {ui.TRateV, 4},
            {ui.TW, 4},      {ui.THead, 3}, {ui.TEnd, 3}, {ui.TSY, 30}};
}

// With kTMaxSRange, 1 becomes 2 and 5000 becomes 10, while 2 and 2000 stay because both bounds are
// inclusive.
double ApplyRange(const FieldRange& range, double value)
{
    if (value < range.lower)
        value = range.belowLower;
    if (value > range.upper)
        value = range.aboveUpper;
    return value;
}

QString RangedFieldText(const FieldRange& range, const QString& typed)
{
    return DoubleText(ApplyRange(range, LeadingNumber(typed)));
}

bool KeyPasses(QChar key, QChar extraKey)
{
    constexpr char16_t backspace = 8;
    if (key >= u'0' && key <= u'9')
        return true;
    if (key == QChar(backspace))
        return true;
    // Without the null test, a field that has no extra key would let character 0 through, since a
    // default QChar equals it.
    return !extraKey.isNull() && key == extraKey;
}

CutHeadTail NormalizedCutHeadTail(double head, double tail, bool percent)
{
    CutHeadTail result{head, tail};
    if (percent) {
        result.head = std::clamp(head, 0.0, 99.0);
        result.tail = std::clamp(tail, 0.0, 99.0);
        // Tested after clamping: 150 and 0 become 99 and 0, which still reach 99, so both end as
        // 5. 49 and 49 stay. Values in seconds skip this block and pass unchanged.
        if (result.head + result.tail >= 99) {
            result.head = 5;
            result.tail = 5;
            result.sumReset = true;
        }
    }
    // Computed last, so a pair just reset to 5 and 5 cannot count as zero.
    result.bothZero = result.head == 0 && result.tail == 0;
    return result;
}

bool IsBlankText(const QString& text)
{
    // An empty text counts as blank, because all_of is true for an empty range. Only the ordinary
    // space is skipped; a tab makes the text non-blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

namespace {

const QString kSecondsUnit = QStringLiteral("秒");

// Refuses, with a beep, every key the field does not take.
void FilterKey(int& keyAscii, QChar extraKey)
{
    if (!KeyPasses(QChar(static_cast<char16_t>(keyAscii)), extraKey)) {
        keyAscii = 0;
        AppDialogs().Beep();
    }
}

void AttachNumberField(Form1& form, TextBox* field, const FieldRange& range, QChar extraKey = {})
{
    QObject::connect(field, &TextBox::KeyPress, &form,
                     [extraKey](int& keyAscii) { FilterKey(keyAscii, extraKey); });
    // The range is captured by value, so the handler does not depend on the caller's object
    // staying alive.
    QObject::connect(field, &TextBox::Validate, &form,
                     [field, range] { field->SetText(RangedFieldText(range, field->Text())); });
}

void AttachCutField(Form1& form, TextBox* field)
{
    Form1* window = &form;
    QObject::connect(field, &TextBox::KeyPress, window,
                     [](int& keyAscii) { FilterKey(keyAscii, u'.'); });
    QObject::connect(field, &TextBox::Validate, window, [window] { NormalizeCutHeadTail(*window); });
}

void TSY_Validate(Form1& form)
{
    if (IsBlankText(form.ui.TSY->Text())) {
        form.ui.TSY->SetText(QString::fromUtf16(kDefaultWatermarkText));
        AppDialogs().Beep();
    }
}

// The marker line beside the margin field is as long as the margin in pixels.
void TBlank_Change(Form1& form)
{
    bool isNumber = false;
    const double pixels = form.ui.TBlank->Text().toDouble(&isNumber);
    // An empty or half-typed number leaves the marker at its last length.
    if (!isNumber)
        return;
    Line* marker = form.ui.Line1;
    marker->SetX2(static_cast<int>(RoundToWhole(marker->X1() + pixels * TwipsPerPixel())));
}

} // namespace

void NormalizeCutHeadTail(Form1& form)
{
    Form1Controls& ui = form.ui;
    const bool percent = IsTicked(ui.ChPercent->Value());
    const CutHeadTail cut =
        NormalizedCutHeadTail(LeadingNumber(ui.THead->Text()), LeadingNumber(ui.TEnd->Text()), percent);
    if (cut.sumReset)
        AppDialogs().Beep();
    if (!percent) {
        ui.LHead->SetCaption(kSecondsUnit);
        ui.LEnd->SetCaption(kSecondsUnit);
    }
    ui.THead->SetText(DoubleText(cut.head));
    ui.TEnd->SetText(DoubleText(cut.tail));
    // This runs after the normal write so that 5 and 5 replace the zeros and are ready when the
    // cut is ticked again.
    if (cut.bothZero) {
        ui.ChCutTime->SetValue(0);
        ui.THead->SetText(QStringLiteral("5"));
        ui.TEnd->SetText(QStringLiteral("5"));
        AppDialogs().Beep();
    }
}

// Call once per form, after its controls exist; a second call would connect each handler again and
// run it twice.
void AttachFieldValidators(Form1& form)
{
    Form1Controls& ui = form.ui;
    AttachNumberField(form, ui.TBit, kTBitRange);
    AttachNumberField(form, ui.TCutNum, kTCutNumRange);
    AttachNumberField(form, ui.TL, kTLRange);
    AttachNumberField(form, ui.TMaxS, kTMaxSRange);
    AttachNumberField(form, ui.TNewMax, kTNewMaxRange);
    AttachNumberField(form, ui.TRateV, kTRateVRange, u'-');
    AttachCutField(form, ui.THead);
    AttachCutField(form, ui.TEnd);

    Form1* window = &form;
    QObject::connect(ui.TSY, &TextBox::Validate, window, [window] { TSY_Validate(*window); });
    QObject::connect(ui.TSY, &TextBox::Change, window,
                     [window] { RefreshTextWatermarkPreview(*window); });
    QObject::connect(ui.TBlank, &TextBox::Change, window, [window] { TBlank_Change(*window); });
}

} // namespace vantrel
