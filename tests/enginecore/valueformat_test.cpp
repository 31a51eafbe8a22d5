/*
 * Parses a short format string into a DisplayFormat and checks the text it gives a value. A table
 * runs each value through parsing, formatting and the line-break query, whose answer must agree
 * with the expected text. Two further tests hold the parser to refusing malformed strings and to
 * giving back the string it read.
 */
#include "engine/model/templatefile.h"
#include "engine/model/valueformat.h"
#include <QDate>
#include <gtest/gtest.h>

namespace {

struct Case
{
    QVariant value;
    const char *format;
    const char *text;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.value.toString().toStdString() << " " << c.format;
}

class ValueFormat : public ::testing::TestWithParam<Case>
{
};

TEST_P(ValueFormat, Text)
{
    fr::DisplayFormat f;
    ASSERT_TRUE(fr::parseDisplayFormat(QString::fromUtf8(GetParam().format), f));
    EXPECT_EQ(fr::formatValue(GetParam().value, f).toStdString(), GetParam().text);
    // Told without the text where the value is a number shown as one.
    const std::string text = GetParam().text;
    // The string " 12\n" under N2 prints as 12,00 and so breaks no line, while "a\nb" stays text
    // and does.
    EXPECT_EQ(fr::formatBreaksLine(GetParam().value, f),
              text.find_first_of("\n\r") != std::string::npos);
}

// 38322.75 is a day count from 30.12.1899 with the time as its fraction, so .75 prints as 18:00. A
// negative that rounds to zero loses its sign, and -1234567.25 at one decimal rounds away from
// zero to 567,3.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueFormat,
    ::testing::Values(
        Case { 1500.5, "N2", "1500,50" }, Case { 1234567.891, "N2G", "1\u00A0234\u00A0567,89" },
        Case { 0, "N2", "0,00" }, Case { -0.001, "N2", "0,00" },
        Case { -1234.6, "N0G", "-1\u00A0235" }, Case { 999, "N2G", "999,00" },
        Case { 123456, "N0G", "123\u00A0456" }, Case { -1234567.25, "N1G", "-1\u00A0234\u00A0567,3" },
        Case { 12, "N0G", "12" }, Case { -7, "N3", "-7,000" },
        Case { QString("a\nb"), "N2", "a\nb" }, Case { QString("a\rb"), "", "a\rb" },
        Case { QString(" 12\n"), "N2", "12,00" }, Case { QVariant(), "N2", "" },
        Case { QString("1500.00"), "N2", "1500,00" }, Case { QString("abc"), "N2", "abc" },
        Case { 0, "", "0" }, Case { 1500.5, "", "1500,5" }, Case { 1500.0, "", "1500" },
        Case { QString("  text "), "", "  text " }, Case { 38322.75, "D:dd.MM.yyyy", "01.12.2004" },
        Case { 38322.75, "D:dd.MM.yyyy hh:mm", "01.12.2004 18:00" },
        Case { QDate(2004, 12, 1), "", "01.12.2004" },
        Case { QString("вчера"), "D:dd.MM.yyyy", "вчера" }));

TEST(DisplayFormatText, UnknownFormatsAreRejected)
{
    // N needs a digit count within range, and D: needs a pattern after it.
    for (const char *bad : { "X2", "N", "Nx", "N99", "D:" }) {
        fr::DisplayFormat f;
        EXPECT_FALSE(fr::parseDisplayFormat(QString::fromLatin1(bad), f)) << bad;
    }
}

TEST(DisplayFormatText, RoundTrips)
{
    for (const char *good : { "", "N2", "N0G", "D:dd.MM.yyyy" }) {
        fr::DisplayFormat f;
        ASSERT_TRUE(fr::parseDisplayFormat(QString::fromLatin1(good), f));
        EXPECT_EQ(fr::displayFormatToString(f).toStdString(), good);
    }
}

} // namespace
