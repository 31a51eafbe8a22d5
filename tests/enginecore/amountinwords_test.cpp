/*
 * Checks the spelling of an amount in Russian rubles and kopecks, first against fixed tables and
 * then against a second implementation. That model turns the double into whole kopecks with
 * 128-bit integers and derives both words and figures from this one number. The rounding test
 * gathers a long list of amounts and, for each, compares the engine's formatted figures and its
 * words with the model's. Words and figures are thereby held to the same rounding, as they stand
 * side by side in print. A last table with literal answers does not depend on the model.
 */
#include "engine/model/amountinwords.h"
#include "engine/model/valueformat.h"
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <iomanip>
#include <string>
#include <vector>

namespace {

struct Case
{
    double amount;
    const char *words;
};

// Names a failing row by its amount; GoogleTest finds the function through the type of its
// argument.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.amount;
}

class AmountInWords : public ::testing::TestWithParam<Case>
{
};

TEST_P(AmountInWords, Words)
{
    // Compared as UTF-8 strings, so that a failure shows readable text.
    EXPECT_EQ(fr::amountInWords(GetParam().amount).toStdString(), GetParam().words);
}

// The rows follow the grammar: 21 takes "рубль" but 11 takes "рублей", and thousands are feminine,
// hence "две тысячи" and "двадцать одна тысяча". Empty groups are skipped, as in 1000000. Rounding
// comes before the split, so 999.999 carries into a full thousand, and -0.001 becomes zero and
// loses its minus.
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

// NaN and both infinities have no digits to spell, so the result is an empty string, not a zero
// amount.
TEST(AmountInWordsLimits, NotFiniteGivesNothing)
{
    EXPECT_TRUE(fr::amountInWords(NAN).isEmpty());
    EXPECT_TRUE(fr::amountInWords(INFINITY).isEmpty());
    EXPECT_TRUE(fr::amountInWords(-INFINITY).isEmpty());
}

// The groups beyond a trillion, to the last one named; past it the rubles are the figures.
TEST(AmountInWordsLimits, LargeGroups)
{
    const struct
    {
        // Powers of two are exact in a double, so all the digits of 2^80, 2^90 and 2^110 are known
        // and fill group after group. 1e36 is not exact: the nearest double ends in 984, which is
        // why those figures stand here and the noun is "рубля".
        double amount;
        const char *words;
    } cases[] = {
        { 1e15, "Один квадриллион рублей 00 копеек" },
        { 2e15, "Два квадриллиона рублей 00 копеек" },
        { 1999999999999999.75,
          "Один квадриллион девятьсот девяносто девять триллионов девятьсот "
          "девяносто девять миллиардов девятьсот девяносто девять миллионов "
          "девятьсот девяносто девять тысяч девятьсот девяносто девять "
          "рублей 75 копеек" },
        { 5e18, "Пять квинтиллионов рублей 00 копеек" },
        { 3e21, "Три секстиллиона рублей 00 копеек" },
        { std::ldexp(1.0, 80),
          "Один септиллион двести восемь секстиллионов девятьсот двадцать "
          "пять квинтиллионов восемьсот девятнадцать квадриллионов "
          "шестьсот четырнадцать триллионов шестьсот двадцать девять "
          "миллиардов сто семьдесят четыре миллиона семьсот шесть тысяч "
          "сто семьдесят шесть рублей 00 копеек" },
        { std::ldexp(1.0, 90),
          "Один октиллион двести тридцать семь септиллионов девятьсот сорок "
          "секстиллионов тридцать девять квинтиллионов двести восемьдесят "
          "пять квадриллионов триста восемьдесят триллионов двести "
          "семьдесят четыре миллиарда восемьсот девяносто девять миллионов "
          "сто двадцать четыре тысячи двести двадцать четыре рубля 00 "
          "копеек" },
        { -std::ldexp(1.0, 110),
          "Минус один дециллион двести девяносто восемь нониллионов "
          "семьдесят четыре октиллиона двести четырнадцать септиллионов "
          "шестьсот тридцать три секстиллиона семьсот шесть квинтиллионов "
          "девятьсот семь квадриллионов сто тридцать два триллиона "
          "шестьсот двадцать четыре миллиарда восемьдесят два миллиона "
          "триста пять тысяч двадцать четыре рубля 00 копеек" },
        { 1e36, "1000000000000000042420637374017961984 рубля 00 копеек" },
        { -1e36, "Минус 1000000000000000042420637374017961984 рубля 00 копеек" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(fr::amountInWords(c.amount).toStdString(), c.words);
    }
    // Near the top of the double range the number has 309 digits, so only its ends are compared.
    // It starts with 1699999 because the nearest double lies just under 1.7e308, and the final 2
    // calls for "рубля".
    const QString widest = fr::amountInWords(1.7e308);
    EXPECT_TRUE(widest.startsWith(QStringLiteral("1699999"))) << widest.toStdString();
    EXPECT_TRUE(widest.endsWith(QStringLiteral("632 рубля 00 копеек"))) << widest.toStdString();
}

} // namespace

// The amount in words against a model of its own: kopecks from the exact binary value of the
// double rounded half away from zero (what the figures print), words by the grammar of
// Russian numerals, written here independently of the engine.
namespace model {

using Big = unsigned __int128;

// The exact value of x (0 <= x < 1e36) in kopecks, rounded half up.
Big kopecks(double x)
{
    // frexp splits x into a fraction from 0.5 up to 1 and a power of two. Scaling the fraction by
    // 2^53 makes it a whole number without loss, as a double has 53 significant bits. A zero gives
    // m = 0 and falls through to a result of 0.
    int e = 0;
    const double f = std::frexp(x, &e);
    const auto m = static_cast<unsigned __int128>(std::ldexp(f, 53)); // x = m * 2^(e - 53)
    const unsigned __int128 scaled = m * 100;
    const int shift = 53 - e;
    // From 2^52 upwards a double has no fractional part, so there is nothing to round. Below 1e36
    // the kopecks stay under 1e38, which fits in 128 bits.
    if (shift <= 0)
        return scaled << -shift;
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << shift;
    // The shift divides by 2^shift and the mask keeps the remainder, so no bit is lost before
    // rounding.
    const unsigned __int128 whole = scaled >> shift, rest = scaled & (one - 1);
    // A remainder of exactly half goes up: 0.125 is 12.5 kopecks and gives 13. 2.675 is stored
    // slightly below its written value, so its remainder is under half and it gives 267.
    return whole + (2 * rest >= one ? 1 : 0);
}

// The standard streams and to_string do not take a 128-bit integer, so the digits are peeled off
// from the right and put in front. The loop body runs before the test, so that zero gives "0" and
// not an empty string.
std::string decimal(Big n)
{
    std::string out;
    do {
        out.insert(out.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n > 0);
    return out;
}

std::string form(Big n, const std::string &one, const std::string &few, const std::string &many)
{
    // The last two digits are looked at first, because 10 to 19 take the plural whatever their
    // last digit: 111 goes with "рублей" although it ends in 1. Otherwise 21 takes the first form,
    // 22 the second, and 25 or 0 the third.
    const int last2 = int(n % 100), last = int(n % 10);
    if (last2 / 10 == 1)
        return many;
    return last == 1 ? one : (last >= 2 && last <= 4 ? few : many);
}

// Words for 1..999; feminine for thousands.
std::string below1000(int n, bool feminine)
{
    // The tables are indexed by the digit itself, so the places without a word hold empty strings.
    // The second place in tens is empty too, because remainders below 20 are taken whole from
    // upTo19.
    static const std::vector<std::string> hundreds
        = { "",        "сто",      "двести",  "триста",    "четыреста",
            "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот" };
    static const std::vector<std::string> upTo19
        = { "",           "один",        "два",        "три",          "четыре",
            "пять",       "шесть",       "семь",       "восемь",       "девять",
            "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
            "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать" };
    static const std::vector<std::string> tens
        = { "",          "",           "двадцать",  "тридцать",    "сорок",
            "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто" };
    std::vector<std::string> words;
    words.push_back(hundreds[n / 100]);
    const int r = n % 100;
    if (r < 20) {
        std::string w = upTo19[r];
        // Only one and two differ by gender, so the other numerals are shared between thousands
        // and the masculine groups.
        if (feminine && r == 1)
            w = "одна";
        if (feminine && r == 2)
            w = "две";
        words.push_back(w);
    } else {
        words.push_back(tens[r / 10]);
        std::string w = upTo19[r % 10];
        if (feminine && r % 10 == 1)
            w = "одна";
        if (feminine && r % 10 == 2)
            w = "две";
        words.push_back(w);
    }
    // Empty words are skipped along with their space, so 100 gives "сто" with nothing trailing.
    std::string out;
    for (const std::string &w : words)
        if (!w.empty())
            out += (out.empty() ? "" : " ") + w;
    return out;
}

std::string words(double amount)
{
    const bool negative = amount < 0;
    // The magnitude is rounded and the sign is added later, which makes halves go away from zero
    // on both sides. Rubles and kopecks are then split from the rounded total, so a carry reaches
    // the rubles by itself.
    const Big total = kopecks(std::fabs(amount));
    Big rubles = total / 100;
    const int kop = int(total % 100);
    struct Scale
    {
        int power;
        std::string one, few, many;
        bool feminine;
    };
    // The order from large to small matters, since each step leaves its remainder to the next.
    // Below 1e36 the top group is at most 999, which is as far as below1000 can index.
    const Scale scales[] = { { 33, "дециллион", "дециллиона", "дециллионов", false },
                             { 30, "нониллион", "нониллиона", "нониллионов", false },
                             { 27, "октиллион", "октиллиона", "октиллионов", false },
                             { 24, "септиллион", "септиллиона", "септиллионов", false },
                             { 21, "секстиллион", "секстиллиона", "секстиллионов", false },
                             { 18, "квинтиллион", "квинтиллиона", "квинтиллионов", false },
                             { 15, "квадриллион", "квадриллиона", "квадриллионов", false },
                             { 12, "триллион", "триллиона", "триллионов", false },
                             { 9, "миллиард", "миллиарда", "миллиардов", false },
                             { 6, "миллион", "миллиона", "миллионов", false },
                             { 3, "тысяча", "тысячи", "тысяч", true } };
    // The minus depends on the rounded total, so an amount that rounds to zero kopecks has none.
    // The words are built in lower case because the first one may be the minus, the zero or a
    // numeral.
    std::string out = negative && total > 0 ? "минус " : "";
    if (rubles == 0)
        out += "ноль ";
    // The noun agrees with the last group even when that group is zero and not spoken: 1000000
    // leaves 0 here and gets "рублей".
    const Big units = rubles % 1000;
    for (const Scale &s : scales) {
        Big size = 1;
        // Multiplied out in integers, since a power of ten as large as 10^33 is not exact in a
        // double.
        for (int i = 0; i < s.power; ++i)
            size *= 10;
        // For 21000 the thousands step gives 21 and leaves 0, which adds "двадцать одна тысяча";
        // the larger scales give 0 and add nothing.
        const int part = int(rubles / size);
        rubles %= size;
        if (part > 0)
            out += below1000(part, s.feminine) + " " + form(part, s.one, s.few, s.many) + " ";
    }
    // What is left after the scales is the group below a thousand, masculine because it counts
    // rubles.
    if (rubles > 0)
        out += below1000(int(rubles), false) + " ";
    out += form(units, "рубль", "рубля", "рублей");
    char kopText[8];
    std::snprintf(kopText, sizeof kopText, " %02d ", kop);
    out += kopText + form(kop, "копейка", "копейки", "копеек");
    // Upper case of the first letter: every first word is Cyrillic, two bytes in UTF-8.
    QString q = QString::fromStdString(out);
    q[0] = q[0].toUpper();
    return q.toStdString();
}

} // namespace model

namespace {

// The kopecks the figures print beside the words, from the engine's own number formatting.
std::string figures(double amount)
{
    // The remaining fields keep their defaults, for which the expected text has a decimal comma
    // and no grouping of thousands.
    fr::DisplayFormat f;
    f.kind = fr::DisplayFormat::Number;
    f.decimals = 2;
    return fr::formatValue(amount, f).toStdString();
}

// Built from the same kopecks as the words of the model, with the same rule that a rounded zero
// has no minus.
std::string modelFigures(double amount)
{
    const model::Big k = model::kopecks(std::fabs(amount));
    char kop[8];
    std::snprintf(kop, sizeof kop, ",%02d", int(k % 100));
    return (amount < 0 && k > 0 ? "-" : "") + model::decimal(k / 100) + kop;
}

TEST(AmountInWordsRounding, ThirdDecimalHalvesAndLargeAmounts)
{
    // Many of these look like halves but are stored slightly above or below; 0.125 and 0.375 are
    // true halves. The larger ones lie around powers of two, such as 35184372088832, which is
    // 2^45, where the spacing between neighbouring doubles changes.
    std::vector<double> amounts = { 2.675,
                                    0.015,
                                    1.115,
                                    1.005,
                                    0.125,
                                    0.375,
                                    10.235,
                                    -2.675,
                                    -0.005,
                                    8.345,
                                    0.285,
                                    1.455,
                                    4.35,
                                    999.995,
                                    35000000000547.75,
                                    35184372088831.99,
                                    35184372088832.5,
                                    70368744177663.13,
                                    123456789012345.67,
                                    999999999999999.88,
                                    140737488355327.995,
                                    562949953421311.11,
                                    -45035996273704.97 };
    // Every amount with a 5 in the third decimal up to 200, and amounts at growing magnitudes.
    for (int n = 5; n < 200000; n += 10)
        amounts.push_back(n / 1000.0);
    // Near 1e15 neighbouring doubles are 0.125 apart, so 0.01 cannot be held there and the sum
    // takes the nearest value that can. The model reads the stored value, so the comparison still
    // holds.
    for (double m = 1e13; m < 1e15; m *= 1.37)
        for (const double cents : { 0.01, 0.25, 0.49, 0.51, 0.75, 0.99 })
            amounts.push_back(std::floor(m) + cents);
    // Past a quadrillion to the last named group, and each group's every plural form.
    for (double m = 1e15; m < 1e36; m *= 1.73)
        for (const double sign : { 1.0, -1.0 })
            amounts.push_back(sign * std::floor(m));
    // The multipliers reach the three plural forms, with 11, 14 and 111 as the exceptions among
    // the teens.
    for (double m = 1e15; m < 1e36; m *= 1000)
        for (const int n : { 1, 2, 3, 5, 11, 14, 21, 22, 25, 101, 111, 999 })
            amounts.push_back(n * m);
    for (const double a : amounts) {
        // Twenty digits show the stored value and not the one written, which is what decides the
        // rounding.
        SCOPED_TRACE(testing::Message() << std::setprecision(20) << a);
        // ASSERT ends the test at the first mismatch; with over twenty thousand amounts one fault
        // in rounding could otherwise fill the log.
        ASSERT_EQ(figures(a), modelFigures(a));
        ASSERT_EQ(fr::amountInWords(a).toStdString(), model::words(a));
    }
}

// The expected strings are written out by hand, so an error shared by the engine and the model
// would still show. 2.675 goes down and 0.125 goes up because only the second is an exact half in
// binary.
TEST(AmountInWordsRounding, KopecksAreThoseOfTheFigures)
{
    const struct
    {
        double amount;
        const char *figures, *words;
    } cases[] = {
        { 2.675, "2,67", "Два рубля 67 копеек" },
        { 0.015, "0,01", "Ноль рублей 01 копейка" },
        { 1.115, "1,11", "Один рубль 11 копеек" },
        { 0.125, "0,13", "Ноль рублей 13 копеек" },
        { 35000000000547.75, "35000000000547,75",
          "Тридцать пять триллионов пятьсот сорок семь рублей 75 копеек" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(figures(c.amount), c.figures);
        EXPECT_EQ(fr::amountInWords(c.amount).toStdString(), c.words);
    }
}

} // namespace
