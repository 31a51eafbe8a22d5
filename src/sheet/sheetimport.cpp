#include "sheet/sheetimport.h"

#include "list/amountsyntax.h"
#include "sheet/sheeterror.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

// How many of the first rows may precede the header: a title, the organisation, a date.
constexpr int headerSearchRows = 20;
// From this size on a number has lost digits of a 20-digit account: a double keeps 15-17.
constexpr double accountAsNumberLimit = 1e15;

QString normalized(const QString &text)
{
    QString out;
    for (QChar c : text.toLower()) {
        if (c == u'ё')
            c = u'е';
        if (c.isLetter())
            out += c;
    }
    return out;
}

QString numberText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x2007) || c == QChar(0x2009)
        || c == QChar(0x202F);
}

QString withoutBlanks(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!isBlank(c))
            out += c;
    return out;
}

QString cellString(const SheetCell &cell)
{
    return cell.isNumber ? numberText(cell.number) : cell.text.trimmed();
}

QString integerText(const SheetCell &cell)
{
    if (cell.isNumber && cell.number == std::floor(cell.number) && std::abs(cell.number) < 1e15)
        return QString::number(qint64(cell.number));
    return cellString(cell);
}

} // namespace

QString meaningName(ColumnMeaning meaning)
{
    switch (meaning) {
    case ColumnMeaning::None: return QStringLiteral("—");
    case ColumnMeaning::Branch: return QStringLiteral("Филиал");
    case ColumnMeaning::Surname: return QStringLiteral("Фамилия");
    case ColumnMeaning::FirstName: return QStringLiteral("Имя");
    case ColumnMeaning::Patronymic: return QStringLiteral("Отчество");
    case ColumnMeaning::FullName: return QStringLiteral("ФИО");
    case ColumnMeaning::Account: return QStringLiteral("Счёт");
    case ColumnMeaning::Amount: return QStringLiteral("Сумма");
    }
    return {};
}

ColumnMeaning meaningOfHeader(const QString &header)
{
    const QString h = normalized(header);
    if (h.isEmpty())
        return ColumnMeaning::None;
    if (h == u"фио" || h.startsWith(u"фамилияимя"))
        return ColumnMeaning::FullName;
    if (h.startsWith(u"фамили"))
        return ColumnMeaning::Surname;
    if (h == u"имя")
        return ColumnMeaning::FirstName;
    if (h.startsWith(u"отчеств"))
        return ColumnMeaning::Patronymic;
    if (h.startsWith(u"филиал") || h.startsWith(u"отделени") || h.startsWith(u"номерфилиала")
        || h.startsWith(u"номеротделени") || h == u"branch")
        return ColumnMeaning::Branch;
    if (h.contains(u"счет") || h == u"account")
        return ColumnMeaning::Account;
    if (h.startsWith(u"сумм") || h.startsWith(u"квыплате") || h == u"amount")
        return ColumnMeaning::Amount;
    return ColumnMeaning::None;
}

ImportPlan guessPlan(const Sheet &sheet)
{
    ImportPlan plan;
    int best = 1; // a header names at least two meanings
    const int rows = int(std::min<qsizetype>(sheet.rows.size(), headerSearchRows));
    for (int r = 0; r < rows; ++r) {
        QVector<ColumnMeaning> columns;
        QSet<ColumnMeaning> seen;
        for (const SheetCell &cell : sheet.rows[r]) {
            ColumnMeaning m = cell.isNumber ? ColumnMeaning::None : meaningOfHeader(cell.text);
            if (m != ColumnMeaning::None && seen.contains(m))
                m = ColumnMeaning::None; // the first column of a meaning takes it
            seen.insert(m);
            columns += m;
        }
        seen.remove(ColumnMeaning::None);
        if (seen.size() > best) {
            best = int(seen.size());
            plan.headerRow = r;
            plan.columns = columns;
        }
    }
    if (plan.headerRow < 0) {
        qsizetype width = 0;
        for (const SheetRow &row : sheet.rows)
            width = std::max(width, row.size());
        static const ColumnMeaning order[] = {ColumnMeaning::Branch, ColumnMeaning::Surname,
                                              ColumnMeaning::FirstName, ColumnMeaning::Patronymic,
                                              ColumnMeaning::Account, ColumnMeaning::Amount};
        for (qsizetype c = 0; c < width; ++c)
            plan.columns += c < 6 ? order[c] : ColumnMeaning::None;
    }
    return plan;
}

QString amountText(const SheetCell &cell)
{
    if (cell.isNumber) {
        // The shortest text of at most two decimals that reads back as the number; a number a
        // formula left a binary hair away from one is that one; more decimals stay for the
        // check to mark.
        QString text;
        for (int d = 0; d <= 2 && text.isEmpty(); ++d) {
            const QString t = QString::number(cell.number, 'f', d);
            if (t.toDouble() == cell.number)
                text = t;
        }
        if (text.isEmpty()) {
            const double rounded = std::round(cell.number * 100) / 100;
            if (std::abs(cell.number - rounded) > 1e-9 * std::max(1.0, std::abs(cell.number)))
                return numberText(cell.number);
            text = QString::number(cell.number, 'f', 2);
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        // Money shows its kopecks: two decimals when the format shows them, or says nothing
        // and the number has a fraction.
        const qsizetype point = text.indexOf(u'.');
        const int has = point < 0 ? 0 : int(text.size() - point - 1);
        const int shown = cell.decimals < 0 ? (has > 0 ? 2 : 0) : std::min(cell.decimals, 2);
        if (shown > has)
            text += (point < 0 ? QStringLiteral(".") : QString()) + QString(shown - has, u'0');
        return text;
    }
    const QString trimmed = cell.text.trimmed();
    QString plain = withoutBlanks(trimmed);
    if (plain.count(u',') == 1 && !plain.contains(u'.'))
        plain.replace(u',', u'.');
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2})?$"));
    if (plain != trimmed && number.match(plain).hasMatch())
        return plain;
    return trimmed;
}

ImportResult applyPlan(const Sheet &sheet, const ImportPlan &plan)
{
    ImportResult result;
    const auto cellAt = [](const SheetRow &row, int col) -> const SheetCell * {
        return col < row.size() ? &row[col] : nullptr;
    };
    for (int r = plan.headerRow + 1; r < sheet.rows.size(); ++r) {
        const SheetRow &sheetRow = sheet.rows[r];
        PaymentList::Row row;
        bool any = false;
        for (int c = 0; c < plan.columns.size(); ++c) {
            const SheetCell *cell = cellAt(sheetRow, c);
            const ColumnMeaning meaning = plan.columns[c];
            if (!cell || meaning == ColumnMeaning::None)
                continue;
            const QString text = cellString(*cell);
            if (text.isEmpty())
                continue;
            any = true;
            switch (meaning) {
            case ColumnMeaning::Branch:
                row[PaymentList::ColBranch] = integerText(*cell);
                break;
            case ColumnMeaning::Surname:
                row[PaymentList::ColSurname] = text;
                break;
            case ColumnMeaning::FirstName:
                row[PaymentList::ColFirstName] = text;
                break;
            case ColumnMeaning::Patronymic:
                row[PaymentList::ColPatronymic] = text;
                break;
            case ColumnMeaning::FullName: {
                const QStringList words = text.simplified().split(u' ');
                row[PaymentList::ColSurname] = words.value(0);
                row[PaymentList::ColFirstName] = words.value(1);
                row[PaymentList::ColPatronymic] = words.mid(2).join(u' ');
                break;
            }
            case ColumnMeaning::Account:
                if (cell->isNumber && std::abs(cell->number) >= accountAsNumberLimit)
                    throw SheetError(
                        QStringLiteral("В строке %1 таблицы счёт записан числом: в файле "
                                       "таблицы от него осталось %2, остальные цифры утеряны. "
                                       "Сделайте столбец счетов текстовым, введите счета заново "
                                       "и повторите импорт.")
                            .arg(r + 1)
                            .arg(QString::number(cell->number, 'g', 17)));
                else {
                    const QString digits = withoutBlanks(integerText(*cell));
                    static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
                    row[PaymentList::ColAccount] = allDigits.match(digits).hasMatch()
                        ? digits
                        : integerText(*cell);
                }
                break;
            case ColumnMeaning::Amount:
                row[PaymentList::ColAmount] = amountText(*cell);
                break;
            case ColumnMeaning::None:
                break;
            }
        }
        if (!any)
            continue;
        result.rows.push_back(row);
        result.sheetRows += r + 1;
    }

    // A total row ends many sheets: named so, or the sum of the rows above with no account.
    if (!result.rows.empty()) {
        const PaymentList::Row &last = result.rows.back();
        const SheetRow &lastSheetRow = sheet.rows[result.sheetRows.last() - 1];
        bool named = false;
        for (const SheetCell &cell : lastSheetRow) {
            const QString n = normalized(cell.text);
            named = named || n.startsWith(u"итог") || n.startsWith(u"всего");
        }
        double above = 0;
        for (size_t i = 0; i + 1 < result.rows.size(); ++i)
            above += readAmount(result.rows[i][PaymentList::ColAmount]).value_or(0);
        const auto amount = readAmount(last[PaymentList::ColAmount]);
        const bool sums = result.rows.size() > 2 && amount && last[PaymentList::ColAccount].isEmpty()
            && std::abs(*amount - above) < 0.005;
        if (named || sums) {
            result.totalRow = result.sheetRows.last();
            result.rows.pop_back();
            result.sheetRows.removeLast();
        }
    }
    for (const PaymentList::Row &row : result.rows)
        result.total += readAmount(row[PaymentList::ColAmount]).value_or(0);
    return result;
}
