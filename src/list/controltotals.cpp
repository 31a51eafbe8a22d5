// PaymentList and CurrentSettings -> ControlTotals (count, total, error text) -> the control-sum
// file. The list has read every amount by the amount syntax when its cell was set; the check
// takes the kept total and visits only the rows whose amount does not read.
#include "list/controltotals.h"

#include "list/amountsyntax.h"
#include "list/listfile.h"
#include "platform/codepage.h"
#include "platform/filewriter.h"
#include "settings/currentsettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The exact decimal digits of a finite a >= 0, integer digits then fraction, and how many of
// them are integer digits. A double's expansion ends within 1074 decimals.
std::string exactDigits(double a, std::size_t &intLen)
{
    static thread_local std::string buf(1400, '\0');
    const auto r
        = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, 1074);
    std::string s(buf.data(), r.ptr);
    const auto dot = s.find('.');
    intLen = dot;
    s.erase(dot, 1);
    while (s.size() > intLen && s.back() == '0')
        s.pop_back();
    return s;
}

// Adds one to the decimal number in digits; true when it grew a digit in front.
bool increment(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// Keeps the first keep digits (padding with zeros), rounded half away from zero on what follows:
// a tie goes up whatever the last kept digit, as every other rounding here does. True when it
// grew a digit in front.
bool keepRoundedAway(std::string &digits, std::size_t keep)
{
    const bool up = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep, '0');
    return up && increment(digits);
}

// The integer digits and at least three decimals of a, rounded half away from zero to 17
// decimals below 10 and to 18 significant digits from 10 on.
void decimalExpansion(double a, std::string &intPart, std::string &fraction)
{
    std::size_t intLen = 0;
    std::string digits = exactDigits(a, intLen);
    const std::size_t keep = a < 10 ? intLen + 17 : 18;
    if (keepRoundedAway(digits, keep))
        ++intLen; // 9.99...9 became 10.00...0: one more integer digit, the same count kept
    if (digits.size() < intLen + 3)
        digits.append(intLen + 3 - digits.size(), '0');
    intPart = digits.substr(0, intLen);
    fraction = digits.substr(intLen);
}

// " 1.0E+0036": two significant digits, rounded half away from zero on 18 significant digits.
QString exponentForm(bool negative, double a)
{
    std::size_t intLen = 0;
    std::string digits = exactDigits(a, intLen);
    int exp = int(intLen) - 1;
    if (keepRoundedAway(digits, 18))
        ++exp;
    if (keepRoundedAway(digits, 2))
        ++exp;
    char out[32];
    std::snprintf(out, sizeof out, "%c%c.%cE%c%04d", negative ? '-' : ' ', digits[0], digits[1],
                  exp < 0 ? '-' : '+', std::abs(exp));
    return QString::fromLatin1(out);
}

QString quotedName(const PaymentList::Row &row)
{
    const QChar quote(u'"'), blank(u' ');
    return quote + row[PaymentList::ColSurname] + blank + row[PaymentList::ColFirstName] + blank
        + row[PaymentList::ColPatronymic] + quote;
}

void appendErrorBlock(QString &text, const PaymentList::Row &row)
{
    static const QString dashes(67, QLatin1Char('-'));
    const QChar quote(u'"'), cr(u'\r');
    text += QStringLiteral("Ошибка в строке ") + quotedName(row) + cr;
    text += QStringLiteral("Не распознается как число  строка ") + quote
        + row[PaymentList::ColAmount] + quote + cr;
    text += dashes + cr;
}

// A cell holding the file's field separator, once for each such cell of the row.
void appendBarBlock(QString &text, const PaymentList::Row &row)
{
    static const QString dashes(67, QLatin1Char('-'));
    const QChar quote(u'"'), cr(u'\r');
    text += QStringLiteral("Ошибка в строке ") + quotedName(row) + cr;
    for (const QString &cell : row)
        if (cell.contains(QLatin1Char('|')))
            text += QStringLiteral("Знак | разделяет поля в файле банка  строка ") + quote + cell
                + quote + cr;
    text += dashes + cr;
}

// Every amount is finite, so the total stays infinite from the row where it first overflows.
void appendOverflowBlock(QString &text, const PaymentList::Row &row)
{
    static const QString dashes(67, QLatin1Char('-'));
    const QChar cr(u'\r');
    text += QStringLiteral("Ошибка в строке ") + quotedName(row) + cr;
    text += QStringLiteral("Итоговая сумма превышает допустимое значение и не может быть вычислена")
        + cr;
    text += dashes + cr;
}

} // namespace

std::optional<double> ReadAmount(const QString &text)
{
    return readAmount(text);
}

QString formatTotal(double total)
{
    if (std::isnan(total))
        return QStringLiteral("NAN");
    const bool negative = std::signbit(total);
    if (std::isinf(total))
        return negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    const double a = std::fabs(total);
    if (a >= 1e36)
        return exponentForm(negative, a);
    std::string intPart, fraction;
    decimalExpansion(a, intPart, fraction);
    std::string cents = intPart + fraction.substr(0, 2);
    if (fraction[2] >= '5')
        increment(cents);
    std::string whole = cents.substr(0, cents.size() - 2);
    const auto nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    std::string out = (negative ? "-" : "") + whole + "." + cents.substr(cents.size() - 2);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

bool CheckList(const PaymentList &list, const CurrentSettings &settings, ControlTotals &current)
{
    ControlTotals t;
    t.ok = true;
    t.orgName = trimControl(settings.text(CurrentSettings::OrgName));
    t.contractNumber = trimControl(settings.text(CurrentSettings::ContractNumber));
    t.recordCount = QString::number(list.RowCount() - 1);
    // The list keeps each amount read and the running totals: only the faulty rows are visited.
    const RowStore::Amounts amounts = list.amounts();
    QString errors;
    // The row where the total overflows reads as a number, so it is never a faulty row; its
    // block goes in its place in row order.
    const int overflowRow
        = amounts.overflowRow < 0 ? list.RowCount() : int(amounts.overflowRow) + 1;
    bool overflowShown = false;
    // The rows with an amount that does not read and those with a separator in a cell, merged in
    // row order.
    int faulty = list.nextFaultyRow(1), barred = list.nextRowWithBar(1);
    for (;;) {
        const int r = qMin(faulty, barred);
        if (!overflowShown && overflowRow < r && overflowRow < list.RowCount()) {
            t.ok = false;
            appendOverflowBlock(errors, list.rowTexts(overflowRow));
            t.errorRows.push_back(overflowRow);
            overflowShown = true;
        }
        if (r >= list.RowCount())
            break;
        t.ok = false;
        const PaymentList::Row texts = list.rowTexts(r);
        if (r == faulty) {
            appendErrorBlock(errors, texts);
            t.errorRows.push_back(r);
            faulty = list.nextFaultyRow(r + 1);
        }
        if (r == barred) {
            appendBarBlock(errors, texts);
            t.errorRows.push_back(r);
            barred = list.nextRowWithBar(r + 1);
        }
    }
    const double total = amounts.total;
    t.total = formatTotal(total);
    t.errorText = t.ok ? QStringLiteral("Ошибок не обнаружено") : errors;
    current = std::move(t);
    return current.ok;
}

void SaveChecksumFile(const ControlTotals &totals, QIODevice &out)
{
    QByteArray line;
    appendOem(line, QStringView(trimControl(totals.orgName)));
    line += '|';
    appendOem(line, QStringView(trimControl(totals.contractNumber)));
    line += '|';
    appendOem(line, QStringView(trimControl(totals.recordCount)));
    line += '|';
    appendOem(line, QStringView(trimControl(totals.total)));
    writeChecked(out, line);
}

void SaveChecksumFile(const ControlTotals &totals, const QString &path)
{
    writeFileAtomically(path, [&totals](QIODevice &out) { SaveChecksumFile(totals, out); });
}
