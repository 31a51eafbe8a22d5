// The amount syntax against a second reading written only for this check: a POSIX regular
// expression for the form and strtod in the C locale for the value.
#include "list/controltotals.h"
#include <QString>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex.h>
#include <string>

namespace {

regex_t form;

// Blanks, a sign, then digits, an optional point with digits, an optional exponent.
const char *const kPattern = "^ *([+-]?)([0-9]*)(\\.([0-9]*))?([eE]([+-]?[0-9]+))?$";

std::optional<double> referenceAmount(const std::string &text)
{
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    regmatch_t m[7];
    if (regexec(&form, text.c_str(), 7, m, 0) != 0)
        return std::nullopt;
    // At least one character after the blanks and the sign.
    if (size_t(m[1].rm_eo) == text.size())
        return std::nullopt;
    auto part = [&](int i) {
        return m[i].rm_so < 0 ? std::string() : text.substr(m[i].rm_so, m[i].rm_eo - m[i].rm_so);
    };
    std::string digits = part(2), fraction = part(4), exponent = part(6);
    // An empty mantissa stands for 0; strtod wants at least one digit.
    std::string normal = part(1) + (digits.empty() ? "0" : digits) + "." + fraction + "0";
    if (!exponent.empty())
        normal += "e" + exponent;
    const double value = std::strtod(normal.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_ALL, "C");
    if (regcomp(&form, kPattern, REG_EXTENDED) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    // The program sees typed text; bytes that are not UTF-8 become U+FFFD and never read.
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const std::optional<double> got = ReadAmount(text);
    const std::optional<double> want = referenceAmount(text.toStdString());
    if (got.has_value() != want.has_value()) {
        std::fprintf(stderr, "amount %s: program %s, reference %s\n", text.toStdString().c_str(),
                     got ? "reads" : "fault", want ? "reads" : "fault");
        std::abort();
    }
    if (got && std::memcmp(&*got, &*want, sizeof(double)) != 0) {
        std::fprintf(stderr, "amount %s: program %.17g, reference %.17g\n",
                     text.toStdString().c_str(), *got, *want);
        std::abort();
    }
    return 0;
}
