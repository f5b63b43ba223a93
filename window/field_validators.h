#pragma once
// The number fields of the option panels: which keys reach them and which value a field gets when
// the focus leaves it. A refused key or a replaced value is signalled by the beep alone.

#include <QChar>
#include <QString>

#include <utility>
#include <vector>

namespace vantrel {

class Form1;
struct Form1Controls;
class TextBox;

// The boxes whose typing is limited, with their lengths in characters; every other box (TBit,
// TCutPercent, TComp, TBlank, TH ...) takes any length. The limit binds typing only: a value that
// the program writes into a box (a spinner, a run's drawn crop) is kept whole.
std::vector<std::pair<TextBox*, int>> FieldLengths(const Form1Controls& ui);

// Puts the head and tail of the time cut in order after either changed or the unit changed; cuts
// that leave nothing switch the time cut off.
void NormalizeCutHeadTail(Form1& form);

// Connects the key filters, validators and preview-keeping Change handlers of the number fields.
void AttachFieldValidators(Form1& form);

// The range rule of one number field. The value is tested against the lower bound first, then
// against the upper one; the replacements are fixed values, not the bounds themselves.
struct FieldRange {
    double lower;
    double belowLower;
    double upper;
    double aboveUpper;
};

inline constexpr FieldRange kTBitRange{100, 419, 8000, 1580};
inline constexpr FieldRange kTCutNumRange{5, 5, 1000, 5};
inline constexpr FieldRange kTLRange{500, 500, 1500, 500};
inline constexpr FieldRange kTMaxSRange{2, 2, 2000, 10};
inline constexpr FieldRange kTNewMaxRange{2, 2, 3000, 10};
inline constexpr FieldRange kTRateVRange{-200, -200, 400, 400};

double ApplyRange(const FieldRange& range, double value);

// The text a field holds after its rule: the leading number of the typed text, put in range and
// written as plain decimal text ("0100" -> "100", "" -> the replacement for 0).
QString RangedFieldText(const FieldRange& range, const QString& typed);

// Key filter: digits and Backspace pass, and the field's extra key when it has one ("-" for the
// speed value, "." for the cut fields). Every other character, control characters included, is
// refused. Editing keys (Delete, arrows, Home, End, selecting) are no typed characters and never
// reach it (TextBox::KeyPress).
bool KeyPasses(QChar key, QChar extraKey = QChar());

// Head and tail of the time cut after the normalising rule.
struct CutHeadTail {
    double head = 0;
    double tail = 0;
    bool sumReset = false; // percent mode: the two added up to 99 or more and became 5 each
    bool bothZero = false; // nothing left to cut: the cut is switched off
};

CutHeadTail NormalizedCutHeadTail(double head, double tail, bool percent);

// The text watermark that a blank field falls back to.
inline constexpr const char16_t* kDefaultWatermarkText = u"在此指定文字水印";

bool IsBlankText(const QString& text);

} // namespace vantrel
