/*
 * Reads numbers from text and writes them back as plain decimal text, with one rounding rule. The
 * writers for doubles and singles share SignificantText, which formats with an exponent and then
 * places the decimal point itself. RoundToDecimals depends on that text as well, since it rounds
 * what the 15-digit form says and not the raw binary value. Infinities and NaN become 0 in both
 * the rounding and the writing.
 */
#include "platform/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantrel {

namespace {

// ASCII digits alone count; QChar::isDigit would also accept those of other scripts.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Length of the number at the start of text (after the blanks), following the reading rule.
qsizetype NumberLength(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    bool point = false;
    while (i < n && (IsDigit(text[i]) || (text[i] == u'.' && !point))) {
        if (text[i] == u'.')
            point = true;
        else
            ++digits;
        ++i;
    }
    // A sign or a point alone is no number: "-." has length 0, while ".5" and "5." are accepted.
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && IsDigit(text[j]))
            ++j;
        // An exponent counts only with a digit in it: "2e+" has length 1, "2e+3" has length 4.
        if (j > expStart)
            i = j;
    }
    return i;
}

// Writes value with the given number of significant digits as plain decimal text.
QString SignificantText(double value, int significantDigits)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Negative zero compares equal too, so it is written without a sign.
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
    // buffer: [-]d.ddddde[+-]xx
    std::string text(buffer);
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const auto ePos = text.find('e');
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string digits;
    for (std::size_t k = 0; k < ePos; ++k)
        if (text[k] != '.')
            digits += text[k];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string result;
    // 0.05 has exponent -2 and digits "5", so pointPos -1 puts one zero after "0.". 1500 has
    // digits "15" and pointPos 4, which appends two zeros; 62.5 has digits "625" and pointPos 2,
    // which splits them.
    const int pointPos = exponent + 1; // digits before the decimal point
    if (pointPos <= 0) {
        result = "0." + std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    } else if (static_cast<std::size_t>(pointPos) >= digits.size()) {
        result = digits + std::string(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    } else {
        result = digits.substr(0, static_cast<std::size_t>(pointPos)) + "."
                 + digits.substr(static_cast<std::size_t>(pointPos));
    }
    if (negative)
        result.insert(0, "-");
    return QString::fromStdString(result);
}

// Nearest whole value, halves to even, whatever rounding mode the caller has set.
double NearestHalfToEven(double value)
{
    // nearbyint follows the current rounding mode, so the mode is set for this call and then put
    // back for the caller.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded;
}

} // namespace

double LeadingNumber(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size()
           && (text[start] == u' ' || text[start] == u'\t' || text[start] == u'\n'
               || text[start] == u'\r'))
        ++start;
    const QStringView rest = text.mid(start);
    const qsizetype length = NumberLength(rest);
    if (length == 0)
        return 0;
    bool ok = false;
    const double value = rest.first(length).toString().toDouble(&ok);
    // A number too large for a double, such as "1e999", fails the conversion and reads as 0.
    return ok ? value : 0;
}

std::int64_t RoundToWhole(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int64_t>(NearestHalfToEven(value));
}

double RoundToDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0;
    const double scale = std::pow(10.0, decimals);
    // Going through the shortest decimal text first keeps 0.0625 * 1000 at 62.5 exactly and
    // stops binary noise (2.675 stored as 2.67499...) from deciding the direction.
    const double scaled = DoubleText(value * scale).toDouble();
    // 2.675 with 2 decimals arrives as 267.5 and goes to the even 268, giving 2.68; 2.665 arrives
    // as 266.5 and gives 2.66.
    return NearestHalfToEven(scaled) / scale;
}

QString DoubleText(double value) { return SignificantText(value, 15); }

QString BareDoubleText(double value)
{
    QString text = DoubleText(value);
    // "-0.5" becomes "-.5"; a plain "0" has no point after it and stays.
    const int zero = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.mid(zero, 2) == QStringLiteral("0."))
        text.remove(zero, 1);
    return text;
}

// 0.1f widens to 0.10000000149..., which 15 digits would show; 7 digits give "0.1".
QString SingleText(float value) { return SignificantText(static_cast<double>(value), 7); }

QString WholeText(std::int64_t value) { return QString::number(value); }

double SizeInMegabytes(std::int64_t bytes)
{
    return RoundToDecimals(static_cast<double>(bytes) / 1024.0 / 1024.0, 3);
}

QString MegabytesText(double megabytes, bool lowerCaseUnit)
{
    return DoubleText(megabytes) + (lowerCaseUnit ? QStringLiteral("mb") : QStringLiteral("Mb"));
}

QString SizeText(std::int64_t bytes, bool lowerCaseUnit)
{
    return MegabytesText(SizeInMegabytes(bytes), lowerCaseUnit);
}

QString ElapsedText(std::int64_t seconds, int hourDigits)
{
    if (seconds < 0)
        seconds = 0;
    // 3725 seconds are 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05".
    const std::int64_t hours = seconds / 3600;
    const int minutes = static_cast<int>((seconds / 60) % 60);
    const int secs = static_cast<int>(seconds % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(hours, hourDigits, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

} // namespace vantrel
