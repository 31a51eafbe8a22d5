/*
 * Checks both directions of amount conversion: text to double through ReadAmount and
 * readAmountOem, and double to text with two decimals through formatTotal. Tables drive the
 * parameterised suites, with an empty optional standing for text that must be refused. A seeded
 * random run then holds both readers to the bits that std::from_chars gives for the same text.
 * Negative zero is a result of its own here, so the sign is compared as well as the value.
 */
#include "list/amountsyntax.h"
#include "list/controltotals.h"
#include "platform/qtprinters.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

struct AmountCase
{
    const char *text; // UTF-8
    std::optional<double> value;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class AmountSyntax : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(AmountSyntax, ReadsOrIsAFault)
{
    const AmountCase &c = GetParam();
    const std::optional<double> got = ReadAmount(QString::fromUtf8(c.text));
    // This has to stop the test on a mismatch: reading *c.value when the table holds no value
    // would be undefined.
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
        EXPECT_EQ(*got, *c.value); // exact: the nearest double, not merely close
        // -0.0 == 0.0 holds, so the line above cannot tell "-." read as -0.0 from the same text
        // read as 0.0.
        EXPECT_EQ(std::signbit(*got), std::signbit(*c.value));
    }
}

constexpr std::nullopt_t fault = std::nullopt;

// A lone point, or an exponent with no digits before it, reads as zero, as "." and "e5" show, and
// the sign is kept: "-E-7" gives -0.0. A value too small for a double becomes zero, while one too
// large is among the faults below.
INSTANTIATE_TEST_SUITE_P(
    Reads, AmountSyntax,
    ::testing::Values(
        AmountCase { "1500.00", 1500.0 }, AmountCase { " 5", 5.0 },
        AmountCase { "   -12.5", -12.5 }, AmountCase { "+5", 5.0 }, AmountCase { "1e3", 1000.0 },
        AmountCase { "1E-2", 0.01 }, AmountCase { "2.5e+1", 25.0 }, AmountCase { ".5", 0.5 },
        AmountCase { "5.", 5.0 }, AmountCase { ".", 0.0 }, AmountCase { "-.", -0.0 },
        AmountCase { "+.", 0.0 }, AmountCase { "e5", 0.0 }, AmountCase { "-E-7", -0.0 },
        AmountCase { "00012", 12.0 }, AmountCase { "0.1", 0.1 }, AmountCase { "2.675", 2.675 },
        AmountCase { "123456789012345678901234567890", 1.2345678901234568e29 },
        AmountCase { "0.30000000000000004440892098500626", 0.30000000000000004 },
        AmountCase { "9007199254740993", 9007199254740992.0 }, // tie to even
        AmountCase { "4.9e-324", 4.9e-324 }, AmountCase { "1e-400", 0.0 },
        AmountCase { "0e99999999999999999999", 0.0 }, AmountCase { "1e-99999999999999999999", 0.0 },
        AmountCase { "0000000000000000000000000000000000000000000000000000000000000000"
                     "0000000000000000000001.5",
                     1.5 },
        AmountCase { "1.7976931348623157e308", 1.7976931348623157e308 },
        AmountCase { "-0.00", -0.0 }, AmountCase { "273978.31", 273978.31 },
        AmountCase { "999999999999999", 999999999999999.0 },
        AmountCase { "1234567890.12345", 1234567890.12345 },
        AmountCase { "12345678901.234567", 12345678901.234567 },
        AmountCase { "0.000000000000001", 1e-15 }, AmountCase { "-.000000000000007", -7e-15 }));

// Spaces are accepted only in front: " 5" reads but "5 " does not, and a leading tab is refused.
// The literal with the no-break space is split because a \x escape takes in all hex digits that
// follow, so the zeros would become part of \xA0.
INSTANTIATE_TEST_SUITE_P(
    Faults, AmountSyntax,
    ::testing::Values(
        AmountCase { "", fault }, AmountCase { "   ", fault }, AmountCase { "+", fault },
        AmountCase { " -", fault }, AmountCase { "1 000", fault }, AmountCase { "1,50", fault },
        AmountCase { "5 ", fault }, AmountCase { "5a", fault }, AmountCase { "12р", fault },
        AmountCase { "$5", fault }, AmountCase { "\t5", fault }, AmountCase { "++5", fault },
        AmountCase { "+-5", fault }, AmountCase { "5-", fault }, AmountCase { "1.2.3", fault },
        AmountCase { "1e", fault }, AmountCase { "1e+", fault }, AmountCase { "e", fault },
        AmountCase { "1e5.5", fault }, AmountCase { "0x10", fault }, AmountCase { "inf", fault },
        AmountCase { "nan", fault }, AmountCase { "5\r", fault }, AmountCase { "1e400", fault },
        AmountCase { "-1e400", fault }, AmountCase { "1e99999999999999999999", fault },
        AmountCase { "١٢", fault }, // Arabic-Indic digits
        AmountCase { "５", fault }, // fullwidth digit
        AmountCase { "1\xC2\xA0"
                     "000",
                     fault })); // no-break space

TEST(AmountSyntax, ShortAmountsReadAsTheFullConversionReadsThem)
{
    // Up to 15 digits take a shorter way than longer ones; both must give the nearest double.
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 200000; ++i) {
        std::string text = rng() % 4 ? "" : "-";
        const int digits = 1 + int(rng() % 18);
        // The range is -1 to digits. With 3 digits, 0 gives ".123", 2 gives "12.3", and 3 is never
        // reached by d below, so it too means no point.
        const int point = int(rng() % (digits + 2)) - 1; // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += char('0' + rng() % 10);
        }
        // from_chars takes a leading minus but neither a plus nor spaces, so the text made above
        // has only digits, a point and a minus.
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const std::optional<double> got = readAmountOem(text.data(), qsizetype(text.size()));
        ASSERT_TRUE(got.has_value()) << text;
        // Compares bits, since "-0" must give -0.0 and == would let 0.0 pass.
        ASSERT_EQ(std::memcmp(&*got, &expected, sizeof expected), 0) << text;
        const std::optional<double> wide = ReadAmount(QString::fromStdString(text));
        ASSERT_TRUE(wide.has_value()) << text;
        ASSERT_EQ(std::memcmp(&*wide, &expected, sizeof expected), 0) << text;
    }
}

struct TotalCase
{
    double value;
    const char *text;
};

void PrintTo(const TotalCase &c, std::ostream *os)
{
    *os << c.text;
}

class TotalFormat : public ::testing::TestWithParam<TotalCase>
{
};

TEST_P(TotalFormat, RoundsAsTheRuleSays)
{
    EXPECT_EQ(formatTotal(GetParam().value), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TotalFormat,
    ::testing::Values(
        TotalCase { 0.0, "0.00" }, TotalCase { -0.0, "-0.00" }, TotalCase { -0.001, "-0.00" },
        TotalCase { 0.125, "0.13" }, TotalCase { 2.675, "2.67" }, TotalCase { 1.005, "1.00" },
        TotalCase { -0.005, "-0.01" }, TotalCase { 1234.5, "1234.50" }, TotalCase { -7.5, "-7.50" },
        TotalCase { 0.1 + 0.2, "0.30" },
        // Below 10 the expansion counts to 17 decimals: 0.99499999999999999555... is 0.995.
        TotalCase { 0.995, "1.00" }, TotalCase { 0.015, "0.02" }, TotalCase { 9.995, "9.99" },
        // From 10 on, 18 significant digits; what lies beyond them counts as zero.
        TotalCase { 10.005, "10.01" }, TotalCase { 99.995, "100.00" },
        TotalCase { 123.456, "123.46" },
        // Ties of the exact double at the third decimal go up at every size: with 15 integer
        // digits the 18 significant digits hold the third decimal, with 16 the tie is the 19th.
        TotalCase { 1e14 + 0.125, "100000000000000.13" },
        TotalCase { -(1e14 + 0.625), "-100000000000000.63" },
        TotalCase { 1e15 + 0.125, "1000000000000000.13" },
        TotalCase { 1e15 + 0.625, "1000000000000000.63" },
        TotalCase { -(1e15 + 0.375), "-1000000000000000.38" },
        TotalCase { 1e15 + 0.25, "1000000000000000.25" },
        TotalCase { 1e16 + 2, "10000000000000002.00" },
        TotalCase { 1.2345678901234568e29, "123456789012345678000000000000.00" },
        TotalCase { 1e35, "99999999999999996900000000000000000.00" },
        // From 10^36 the exponent form.
        TotalCase { 1e36, " 1.0E+0036" },
        TotalCase { 1361129467683753853853498429727072845824.0, " 1.4E+0039" },
        TotalCase { -170141183460469231731687303715884105728.0, "-1.7E+0038" },
        TotalCase { 9.96e36, " 1.0E+0037" },
        TotalCase { std::numeric_limits<double>::max(), " 1.8E+0308" }));
