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

// The integer digits and at least three decimals of a, rounded to 17 decimals below 10 and to
// 18 significant digits from 10 on.
void decimalExpansion(double a, std::string &intPart, std::string &fraction)
{
    char buf[64];
    if (a < 10) {
        const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, 17);
        const std::string s(buf, r.ptr);
        const auto dot = s.find('.');
        intPart = s.substr(0, dot);
        fraction = s.substr(dot + 1);
        return;
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
    const std::string s(buf, r.ptr);
    const auto e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2); // 18 significant digits
    const int exp = std::atoi(s.c_str() + e + 1);
    const std::size_t intLen = std::size_t(exp) + 1;
    if (digits.size() < intLen + 3)
        digits.append(intLen + 3 - digits.size(), '0');
    intPart = digits.substr(0, intLen);
    fraction = digits.substr(intLen);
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

// " 1.0E+0036": two significant digits, rounded half away from zero on 18 significant digits.
QString exponentForm(bool negative, double a)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 17);
    const std::string s(buf, r.ptr);
    const auto e = s.find('e');
    int exp = std::atoi(s.c_str() + e + 1);
    std::string two = { s[0], s[2] };
    if (s[3] >= '5' && increment(two)) {
        two.pop_back();
        ++exp;
    }
    char out[32];
    std::snprintf(out, sizeof out, "%c%c.%cE%c%04d", negative ? '-' : ' ', two[0], two[1],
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

QString FormatTotal(double total)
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
    const RowStore::Amounts amounts = list.Amounts();
    QString errors;
    // The row where the total overflows reads as a number, so it is never a faulty row; its
    // block goes in its place in row order.
    const int overflowRow
        = amounts.overflowRow < 0 ? list.RowCount() : int(amounts.overflowRow) + 1;
    bool overflowShown = false;
    for (int r = list.NextFaultyRow(1);; r = list.NextFaultyRow(r + 1)) {
        if (!overflowShown && overflowRow < r && overflowRow < list.RowCount()) {
            t.ok = false;
            appendOverflowBlock(errors, list.RowTexts(overflowRow));
            t.errorRows.push_back(overflowRow);
            overflowShown = true;
        }
        if (r >= list.RowCount())
            break;
        t.ok = false;
        appendErrorBlock(errors, list.RowTexts(r));
        t.errorRows.push_back(r);
    }
    const double total = amounts.total;
    t.total = FormatTotal(total);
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
