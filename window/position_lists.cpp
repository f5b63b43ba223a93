/*
 * Turns list choices and typed size texts into overlay expressions, colours, fonts and output
 * sides. The conversions in the first half work on plain values and touch no control; the handlers
 * in the second half feed them from the lists and store the results in form.state or in other
 * controls. A size is treated in two stages: a pick is split and copied to TW and TH as it stands,
 * and CmbSize_Validate later checks it, corrects it and writes it back to the list.
 */
#include "window/position_lists.h"

#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "window/controls/check_state.h"
#include "window/form1.h"

#include <QFont>

#include <QStringList>

#include <array>

namespace vantrel {

namespace {

const QString kTimesSign = QStringLiteral("×");

// A side of a size text is usable when it is a whole number of pixels, blanks around it allowed.
bool IsWholeNumber(const QString& side)
{
    const QString digits = side.trimmed();
    if (digits.isEmpty())
        return false;
    // Only the digits 0 to 9 pass, so a sign, a decimal point or a blank between digits makes the
    // side unusable.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Raises an odd side to the next even number; counts the correction.
QString EvenSide(const QString& side, int& beeps)
{
    const double value = LeadingNumber(side);
    // An even side goes back exactly as typed, outer blanks included. Only an odd one is
    // rewritten: "719" becomes "720" and the beep count goes up by one.
    if (RoundToWhole(value) % 2 == 0)
        return side;
    ++beeps;
    return WholeText(RoundToWhole(value) + 1);
}

} // namespace

std::optional<QString> OverlayPositionFor(int positionIndex)
{
    // The order must match the entries of the position list, since the index is used directly.
    // With a 1280 wide picture and a 100 wide overlay, entry 1 gives x = 1280 - 100 - 10 = 1170,
    // and entry 4 gives x = 640 - 50 - 5 = 585, five pixels left of the exact centre.
    static const std::array<QString, 6> expressions{
        kDefaultOverlayPosition,
        QStringLiteral("main_w-overlay_w-10:main_h-overlay_h-10"),
        QStringLiteral("10:10"),
        QStringLiteral("10:main_h-overlay_h-10"),
        QStringLiteral("main_w/2-overlay_w/2-5:main_h-overlay_h-10"),
        QStringLiteral("main_w/2-overlay_w/2-5:10"),
    };
    if (positionIndex < 0 || positionIndex >= static_cast<int>(expressions.size()))
        return std::nullopt;
    return expressions[static_cast<std::size_t>(positionIndex)];
}

QColor TextWatermarkColour(int colourIndex)
{
    switch (colourIndex) {
    case 0:
        return QColor(255, 255, 255);
    case 1:
        return QColor(255, 0, 0);
    case 2:
        return QColor(255, 255, 0);
    default:
        return QColor(255, 0, 255);
    }
}

QColor ColourFromComponents(const QString& components)
{
    const QStringList parts = components.split(u',');
    const auto component = [&parts](qsizetype i) {
        // A missing part counts as 0, so "255,128" gives red 255, green 128 and blue 0.
        return i < parts.size() ? static_cast<int>(RoundToWhole(LeadingNumber(parts[i]))) : 0;
    };
    return QColor(component(0), component(1), component(2));
}

std::optional<SizeSides> SplitSizeText(const QString& sizeText)
{
    QString separator;
    if (sizeText.contains(u'x'))
        separator = QStringLiteral("x");
    else if (sizeText.contains(kTimesSign))
        separator = kTimesSign;
    else
        return std::nullopt;
    const QStringList parts = sizeText.split(separator);
    // The separator is known to be present, so there are at least two parts, though either may be
    // empty. Further parts are dropped: "640x480x2" gives 640 and 480.
    return SizeSides{parts[0], parts[1]};
}

CheckedSize CheckSizeText(const QString& sizeText)
{
    CheckedSize checked;
    std::optional<SizeSides> sides = SplitSizeText(sizeText);
    // The fallback replaces both sides and counts as one beep, even if both were unusable: "1920x"
    // becomes 1280x720. A usable "641x481" stays clear of it and becomes 642x482 with two beeps.
    if (!sides || !IsWholeNumber(sides->width) || !IsWholeNumber(sides->height)) {
        checked.beeps = 1;
        sides = SplitSizeText(QString::fromLatin1(kDefaultSizeText));
    }
    checked.sides.width = EvenSide(sides->width, checked.beeps);
    checked.sides.height = EvenSide(sides->height, checked.beeps);
    checked.text = checked.sides.width + u'x' + checked.sides.height;
    return checked;
}


namespace {

// The font of the text watermark; the runs measure and draw the text in it.
const QString kWatermarkFont = QStringLiteral("微软雅黑");

void CmbSYPic_Click(Form1& form)
{
    if (const auto position = OverlayPositionFor(form.ui.CmbSYPic->ListIndex()))
        form.state.OverlayPosition = *position;
}

void CmbRotate_Click(Form1& form)
{
    // Only the two flips reach a run; the rotations are refused.
    if (form.ui.CmbRotate->ListIndex() < kFirstAllowedRotation) {
        form.ui.CmbRotate->SetListIndex(kFirstAllowedRotation);
        AppDialogs().Beep();
    }
}

void CmbFont_Click(Form1& form)
{
    // CmbFontFile runs parallel to CmbFont, so both lists must keep the same order and length, as
    // must the two lists behind CmbColor.
    form.ui.CmbFontFile->SetListIndex(form.ui.CmbFont->ListIndex());
}

void CmbColor_Click(Form1& form)
{
    const int index = form.ui.CmbColor->ListIndex();
    form.ui.CmbColorName->SetListIndex(index);
    form.ui.CmbColorValue->SetListIndex(index);
    // Reads CmbColorValue after its index has moved; read earlier, the swatch would show the
    // previous choice.
    form.ui.LTxtColor->SetBackColor(ColourFromComponents(form.ui.CmbColorValue->Text()));
}

void SetOutputSize(Form1& form, const SizeSides& sides)
{
    form.ui.TW->SetText(sides.width);
    form.ui.TH->SetText(sides.height);
}

void CmbSize_Click(Form1& form)
{
    const auto sides = SplitSizeText(form.ui.CmbSize->Text());
    if (!sides) {
        AppDialogs().Beep();
        return;
    }
    SetOutputSize(form, *sides);
}

void CmbSize_Validate(Form1& form)
{
    const CheckedSize checked = CheckSizeText(form.ui.CmbSize->Text());
    for (int i = 0; i < checked.beeps; ++i)
        AppDialogs().Beep();
    SetOutputSize(form, checked.sides);
    form.ui.CmbSize->SetText(form.ui.TW->Text() + u'x' + form.ui.TH->Text());
}

} // namespace

void RefreshTextWatermarkPreview(Form1& form)
{
    Form1Controls& ui = form.ui;
    ui.LScale->SetCaption(ui.TSY->Text());
    ui.Picture1->SetForeColor(TextWatermarkColour(ui.CmbFontColor->ListIndex()));
    ui.LTxtColor->SetBackColor(ui.Picture1->ForeColor());

    const bool bold = IsTicked(ui.ChB->Value());
    for (QWidget* target : {static_cast<QWidget*>(ui.LScale), static_cast<QWidget*>(ui.Picture1)}) {
        // LScale measures the text that goes onto Picture1, so both need the same family and
        // boldness or the measured size would not match. Changing a copy of each control's font
        // keeps its other properties, such as the size.
        QFont font = target->font();
        font.setFamily(kWatermarkFont);
        font.setBold(bold);
        target->setFont(font);
    }
}

void AttachPositionListHandlers(Form1& form)
{
    Form1Controls& ui = form.ui;
    Form1* window = &form;
    QObject::connect(ui.CmbSYPic, &ComboBox::Click, window, [window] { CmbSYPic_Click(*window); });
    QObject::connect(ui.CmbPosSY, &ComboBox::Click, window,
                     [window] { RefreshTextWatermarkPreview(*window); });
    QObject::connect(ui.CmbFontColor, &ComboBox::Click, window,
                     [window] { RefreshTextWatermarkPreview(*window); });
    QObject::connect(ui.CmbRotate, &ComboBox::Click, window, [window] { CmbRotate_Click(*window); });
    QObject::connect(ui.CmbFont, &ComboBox::Click, window, [window] { CmbFont_Click(*window); });
    QObject::connect(ui.CmbColor, &ComboBox::Click, window, [window] { CmbColor_Click(*window); });
    QObject::connect(ui.CmbSize, &ComboBox::Click, window, [window] { CmbSize_Click(*window); });
    QObject::connect(ui.CmbSize, &ComboBox::Validate, window,
                     [window] { CmbSize_Validate(*window); });
}

} // namespace vantrel
