/*
 * Pins down the numeric text helpers with inputs and expected results: reading a number off the
 * front of a text, rounding, and turning values into decimal, size and elapsed-time texts. The
 * tests share no state, so a failure points at one helper. The rounding cases also bear on the
 * size cases, since both expect at most three decimals.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfAText)
{
    // Reading stops where the text can no longer continue a number: "1.2.3" gives 1.2, and "2e",
    // an exponent without digits, gives 2. A text with no number at its start gives 0.
    const struct { const char16_t* text; double expected; } cases[] = {
        {u"62.5", 62.5},        {u"  \t\n12abc", 12},  {u"-3.25s", -3.25},
        {u"+7", 7},             {u"1.5e2x", 150},      {u"2e", 2},
        {u"1.2.3", 1.2},        {u".5", 0.5},          {u"abc", 0},
        {u"", 0},               {u"-", 0},             {u"30.000 FPS", 30},
        {u"1 280 pixels", 1},   {u"12.5 Mb/s", 12.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QStringView(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(Rounding, HalvesGoToEven)
{
    // 62.5 goes down to 62 but 63.5 goes up to 64; rounding halves up would give 63 for the first.
    const struct { double value; std::int64_t expected; } whole[] = {
        {62.5, 62}, {162.5, 162}, {63.5, 64}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {2.4999, 2}, {2.6, 3},
    };
    for (const auto& c : whole)
        EXPECT_EQ(RoundToWhole(c.value), c.expected) << c.value;

    EXPECT_DOUBLE_EQ(RoundToDecimals(0.0625, 3), 0.062);
    EXPECT_DOUBLE_EQ(RoundToDecimals(0.0635, 3), 0.064);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1.23456, 3), 1.235);
    EXPECT_DOUBLE_EQ(RoundToDecimals(548405.0 / 1024 / 1024, 3), 0.523);
}

TEST(DecimalText, ShortestFormWithLeadingZero)
{
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so "0.3" needs the digits after the fifteenth
    // rounded off.
    const struct { double value; const char* expected; } doubles[] = {
        {1.0, "1"},          {0.5, "0.5"},          {-0.5, "-0.5"},   {0, "0"},
        {12.345, "12.345"},  {0.1 + 0.2, "0.3"},    {1e-5, "0.00001"}, {1.5e20, "150000000000000000000"},
        {3.0 / 7, "0.428571428571429"}, {100, "100"}, {2.675, "2.675"},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(DoubleText(c.value).toStdString(), c.expected) << c.value;

    EXPECT_EQ(BareDoubleText(0.523).toStdString(), ".523");
    EXPECT_EQ(BareDoubleText(-0.5).toStdString(), "-.5");
    EXPECT_EQ(BareDoubleText(1.5).toStdString(), "1.5");
    EXPECT_EQ(BareDoubleText(0).toStdString(), "0");

    EXPECT_EQ(SingleText(0.1f).toStdString(), "0.1");
    EXPECT_EQ(SingleText(1.0f / 3).toStdString(), "0.3333333");
    EXPECT_EQ(SingleText(2.4f).toStdString(), "2.4");
}

TEST(SizeText, MegabytesWithThreeDecimals)
{
    EXPECT_EQ(SizeText(548405).toStdString(), "0.523Mb");
    EXPECT_EQ(SizeText(548405, true).toStdString(), "0.523mb");
    EXPECT_EQ(SizeText(0).toStdString(), "0Mb");
    EXPECT_EQ(SizeText(1048576).toStdString(), "1Mb");
    EXPECT_EQ(SizeText(1572864).toStdString(), "1.5Mb");
    // 104857 / 1048576 is 0.0999994, which three decimals turn into 0.1.
    EXPECT_DOUBLE_EQ(SizeInMegabytes(104857), 0.1);
}

TEST(ElapsedText, HoursMinutesSeconds)
{
    EXPECT_EQ(ElapsedText(0).toStdString(), "0:00:00");
    EXPECT_EQ(ElapsedText(61).toStdString(), "0:01:01");
    EXPECT_EQ(ElapsedText(3599).toStdString(), "0:59:59");
    // 90001 s are 25 h and 1 s: the hours run on past 24.
    EXPECT_EQ(ElapsedText(90001).toStdString(), "25:00:01");
    EXPECT_EQ(ElapsedText(18001, 2).toStdString(), "05:00:01");
    EXPECT_EQ(ElapsedText(90001, 2).toStdString(), "25:00:01");
}
