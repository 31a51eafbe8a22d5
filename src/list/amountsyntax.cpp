// Cell characters -> syntax check by hand over ASCII -> the standard library's correctly rounded
// conversion of an ASCII copy.
#include "list/amountsyntax.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// strtod in the C locale whatever the process's locale, for the rare texts from_chars declines.
double strtodC(const char *text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, nullptr, c);
}

constexpr int kExactDigits = 15; // below 2^53
constexpr double kPowersOfTen[kExactDigits + 1]
    = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };

template<typename Char> bool isDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

template<typename Char> std::optional<double> read(const Char *p, const Char *const end)
{
    while (p < end && *p == Char(' '))
        ++p;
    // The ASCII copy for the conversion: sign, mantissa, exponent. Amounts are short; a long
    // one gets a heap buffer.
    char small[64];
    std::string large;
    char *ascii = small;
    if (end - p >= qsizetype(sizeof small)) {
        large.resize(std::size_t(end - p) + 1);
        ascii = large.data();
    }
    char *out = ascii;
    if (p < end && (*p == Char('+') || *p == Char('-'))) {
        if (*p == Char('-'))
            *out++ = '-';
        ++p;
    }
    if (p == end)
        return std::nullopt; // nothing after the blanks and the sign
    const char *const mantissa = out;
    bool mantissaDigits = false;
    // The digits as an integer while it stays exact, and how many of them follow the point.
    std::uint64_t digits = 0;
    int count = 0, fraction = 0;
    for (; p < end && isDigit(*p); ++p, mantissaDigits = true) {
        digits = digits * 10 + std::uint64_t(*p - Char('0'));
        ++count;
        *out++ = char(*p);
    }
    if (p < end && *p == Char('.')) {
        *out++ = '.';
        for (++p; p < end && isDigit(*p); ++p, mantissaDigits = true) {
            digits = digits * 10 + std::uint64_t(*p - Char('0'));
            ++count;
            ++fraction;
            *out++ = char(*p);
        }
    }
    // An amount of up to 15 digits without an exponent is its digits over a power of ten, both
    // exact doubles; the one correctly rounded division gives what the full conversion gives.
    if (p == end && mantissaDigits && count <= kExactDigits) {
        const double value = double(digits) / kPowersOfTen[fraction];
        return mantissa != ascii ? -value : value;
    }
    if (p < end && (*p == Char('e') || *p == Char('E'))) {
        *out++ = 'e';
        ++p;
        if (p < end && (*p == Char('+') || *p == Char('-')))
            *out++ = char(*p++);
        bool expDigits = false;
        for (; p < end && isDigit(*p); ++p, expDigits = true)
            *out++ = char(*p);
        if (!expDigits)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    if (!mantissaDigits) // ".", "-.", "e5": an empty mantissa is zero
        return mantissa != ascii ? -0.0 : 0.0;
    *out = '\0';
    double value = 0;
    const auto r = std::from_chars(ascii, out, value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != out)
        value = strtodC(ascii); // out of range: overflow gives inf, underflow 0
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> readAmount(QStringView text)
{
    const char16_t *p = text.utf16();
    return read(p, p + text.size());
}

std::optional<double> readAmountOem(const char *bytes, qsizetype size)
{
    // Unsigned, so that no byte above 127 compares like an ASCII character.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    return read(p, p + size);
}
