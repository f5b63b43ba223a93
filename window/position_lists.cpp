#include "window/position_lists.h"

#include "platform/numbers.h"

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
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Raises an odd side to the next even number; counts the correction.
QString EvenSide(const QString& side, int& beeps)
{
    const double value = LeadingNumber(side);
    if (RoundToWhole(value) % 2 == 0)
        return side;
    ++beeps;
    return WholeText(RoundToWhole(value) + 1);
}

} // namespace

std::optional<QString> OverlayPositionFor(int positionIndex)
{
    static const std::array<const char*, 6> expressions{
        "main_w-overlay_w-10:10",
        "main_w-overlay_w-10:main_h-overlay_h-10",
        "10:10",
        "10:main_h-overlay_h-10",
        "main_w/2-overlay_w/2-5:main_h-overlay_h-10",
        "main_w/2-overlay_w/2-5:10",
    };
    if (positionIndex < 0 || positionIndex >= static_cast<int>(expressions.size()))
        return std::nullopt;
    return QString::fromLatin1(expressions[static_cast<std::size_t>(positionIndex)]);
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
    return SizeSides{parts[0], parts[1]};
}

CheckedSize CheckSizeText(const QString& sizeText)
{
    CheckedSize checked;
    std::optional<SizeSides> sides = SplitSizeText(sizeText);
    if (!sides || !IsWholeNumber(sides->width) || !IsWholeNumber(sides->height)) {
        checked.beeps = 1;
        sides = SplitSizeText(QString::fromLatin1(kDefaultSizeText));
    }
    checked.sides.width = EvenSide(sides->width, checked.beeps);
    checked.sides.height = EvenSide(sides->height, checked.beeps);
    checked.text = checked.sides.width + u'x' + checked.sides.height;
    return checked;
}

} // namespace vantrel
