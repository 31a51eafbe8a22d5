/*
 * Checks how fr::amountInWords spells a rouble sum in Russian, through one table of amounts with
 * their exact wording and a separate test of refused amounts. GoogleTest feeds each row to the
 * single parameterised test, which compares the results as UTF-8 strings. NaN, infinity and 1e16
 * must give an empty string.
 */
#include "engine/model/amountinwords.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Case
{
    double amount;
    const char *words;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing row by
// its amount.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.amount;
}

class AmountInWords : public ::testing::TestWithParam<Case>
{
};

TEST_P(AmountInWords, Words)
{
    EXPECT_EQ(fr::amountInWords(GetParam().amount).toStdString(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AmountInWords,
    ::testing::Values(
        Case { 1, "Один рубль 00 копеек" }, Case { 1500.5, "Одна тысяча пятьсот рублей 50 копеек" },
        Case { 21, "Двадцать один рубль 00 копеек" }, Case { 0, "Ноль рублей 00 копеек" },
        Case { 0.01, "Ноль рублей 01 копейка" }, Case { 2.22, "Два рубля 22 копейки" },
        Case { 11, "Одиннадцать рублей 00 копеек" },
        Case { 14.11, "Четырнадцать рублей 11 копеек" },
        Case { 112, "Сто двенадцать рублей 00 копеек" },
        Case { 2000, "Две тысячи рублей 00 копеек" }, Case { 5000, "Пять тысяч рублей 00 копеек" },
        Case { 11000, "Одиннадцать тысяч рублей 00 копеек" },
        Case { 21000, "Двадцать одна тысяча рублей 00 копеек" },
        Case { 1000000, "Один миллион рублей 00 копеек" },
        Case { 2001001, "Два миллиона одна тысяча один рубль 00 копеек" },
        Case { 3000000000.0, "Три миллиарда рублей 00 копеек" },
        Case { 999.999, "Одна тысяча рублей 00 копеек" },
        Case { -5, "Минус пять рублей 00 копеек" }, Case { -0.001, "Ноль рублей 00 копеек" },
        Case { 123456.78, "Сто двадцать три тысячи четыреста пятьдесят шесть рублей 78 копеек" }));

TEST(AmountInWordsLimits, NotFiniteOrHugeGivesNothing)
{
    EXPECT_TRUE(fr::amountInWords(NAN).isEmpty());
    EXPECT_TRUE(fr::amountInWords(INFINITY).isEmpty());
    EXPECT_TRUE(fr::amountInWords(1e16).isEmpty());
}

} // namespace
