#pragma once
// The editor's rules for numbers as text. Every tool argument and status text that carries a
// number is written by these functions, and user texts are read by LeadingNumber, so the rules
// stay the same everywhere: halves round to even, decimals are written shortest with a leading
// "0", sizes are shown in megabytes with three decimals. The few readers with a stricter rule of
// their own are listed in docs/architecture.md ("Numbers").

#include <QString>
#include <QStringView>
#include <cstdint>

namespace vantrel {

// The leading number of a text: blanks, tabs and line feeds are skipped, then an optional sign,
// digits with at most one decimal point and an optional exponent, up to the first other
// character. A text without one reads as 0.
double LeadingNumber(QStringView text);

// Nearest whole number, halves to even (62.5 -> 62, 63.5 -> 64).
std::int64_t RoundToWhole(double value);

// Nearest value with the given number of decimals, halves to even.
double RoundToDecimals(double value, int decimals);

// Shortest decimal text with at most 15 significant digits: no exponent, "." as decimal point,
// no trailing zeros, "0" before a value between -1 and 1 (1.0 -> "1", 0.5 -> "0.5").
QString DoubleText(double value);

// The same without the "0" before the decimal point of a value between -1 and 1 (0.523 ->
// ".523"), as a few status texts have always shown sizes.
QString BareDoubleText(double value);

// The same for single-precision values, with at most 7 significant digits.
QString SingleText(float value);

// A whole number as decimal text.
QString WholeText(std::int64_t value);

// Bytes shown as megabytes: bytes / 1024 / 1024 rounded to three decimals, then "Mb"
// (or "mb" when lowerCaseUnit is set): 548405 -> "0.523Mb".
QString SizeText(std::int64_t bytes, bool lowerCaseUnit = false);

// A megabyte value (already rounded) with its unit, as SizeText writes it; for sums of sizes.
QString MegabytesText(double megabytes, bool lowerCaseUnit = false);

// The megabyte value behind SizeText, for verdicts that compare sizes.
double SizeInMegabytes(std::int64_t bytes);

// Elapsed whole seconds as H:mm:ss; hours go past 24 ("25:00:01") and get at least hourDigits
// digits ("05:00:01" with 2).
QString ElapsedText(std::int64_t seconds, int hourDigits = 1);

} // namespace vantrel
