/*
 * Turns a sheet's cells into payment list rows in two steps that the caller runs in order.
 * guessPlan scores the first rows by how many column meanings their texts name and yields a header
 * row and a meaning per column. applyPlan then converts the rows below that header, on several
 * threads when there are many, and drops a closing total row. The threads share only the sheet and
 * the plan, which they read; each fills a Converted of its own, and these are joined in sheet
 * order.
 */
#include "sheet/sheetimport.h"

#include "list/amountsyntax.h"
#include "sheet/sheeterror.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <thread>
#include <cmath>

namespace {

// How many of the first rows may precede the header: a title, the organisation, a date.
constexpr int headerSearchRows = 20;
// From this size on a number has lost digits of a 20-digit account: a double keeps 15-17.
constexpr double accountAsNumberLimit = 1e15;

// Reduces a text to lower-case letters, with ё folded into е, so that punctuation, spaces and
// digits cannot hide a known word: "Ф.И.О." becomes "фио" and "№ счёта" becomes "счета". The
// patterns compared with the result must therefore be lower case, without spaces and without ё. A
// text with no letters gives an empty string.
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

// Fixed notation with the fewest digits that read back as the same double: no exponent and no
// digit grouping, and a dot whatever the locale. amountText relies on that dot to count decimals.
QString numberText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// The plain space and the no-break, figure, thin and narrow no-break spaces that can group digits.
// Tabs and line breaks are not among them, so a text holding one inside is not joined into a
// number.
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

// A whole number goes through qint64 and is written without a point. The 1e15 bound keeps the cast
// well inside the range of qint64; fractions, larger numbers and texts fall back to cellString.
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

// The order of the tests matters, because the patterns are mostly prefixes and the first match
// wins. Letters outside the patterns give None, which leaves the column out of the import.
ColumnMeaning meaningOfHeader(const QString &header)
{
    const QString h = normalized(header);
    if (h.isEmpty())
        return ColumnMeaning::None;
    // Tested before the surname prefix below, which "фамилияимяотчество" also starts with; the
    // other way round a full-name column would be taken for surnames only.
    if (h == u"фио" || h.startsWith(u"фамилияимя"))
        return ColumnMeaning::FullName;
    if (h.startsWith(u"фамили"))
        return ColumnMeaning::Surname;
    // An exact match, unlike its neighbours: a longer header that only begins with this word is
    // not taken for a first name.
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

// Picks the row naming the most distinct meanings. With no row naming at least two, headerRow
// stays -1, so applyPlan begins at the sheet's first row and columns are assigned by position.
ImportPlan guessPlan(const Sheet &sheet)
{
    ImportPlan plan;
    int best = 1; // a header names at least two meanings
    const int rows = int(std::min<qsizetype>(sheet.rows.size(), headerSearchRows));
    for (int r = 0; r < rows; ++r) {
        QVector<ColumnMeaning> columns;
        QSet<ColumnMeaning> seen;
        for (const SheetCell &cell : sheet.rows[r]) {
            // A number names no meaning but still adds an entry to columns, so that an index into
            // columns stays the index of the sheet's column.
            ColumnMeaning m = cell.isNumber ? ColumnMeaning::None : meaningOfHeader(cell.text);
            if (m != ColumnMeaning::None && seen.contains(m))
                m = ColumnMeaning::None; // the first column of a meaning takes it
            seen.insert(m);
            columns += m;
        }
        // None went into the set along with the real meanings; it has to go before the count, or
        // one recognised column beside an unknown one would pass for a header.
        seen.remove(ColumnMeaning::None);
        // Strictly greater, so of two rows naming equally many meanings the upper one is kept.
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
        // The plan is as wide as the widest row; columns past the sixth are present but ignored.
        for (qsizetype c = 0; c < width; ++c)
            plan.columns += c < 6 ? order[c] : ColumnMeaning::None;
    }
    return plan;
}

// Numbers and texts take separate paths. Neither path rejects a value: what cannot be brought to a
// plain amount is returned nearly as it stood, and the reader of the text decides.
QString amountText(const SheetCell &cell)
{
    if (cell.isNumber) {
        // The shortest text of at most two decimals that reads back as the number; a number a
        // formula left a binary hair away from one is that one; more decimals stay for the
        // check to mark.
        QString text = numberText(cell.number); // the shortest that reads back
        const qsizetype dot = text.indexOf(u'.');
        if (dot >= 0 && text.size() - dot - 1 > 2) {
            const double rounded = std::round(cell.number * 100) / 100;
            // The allowance grows with the number, as a double's own error does. 0.1 + 0.2 is
            // stored as 0.30000000000000004, a hair from 0.3, and goes on as such; 1234.567 is
            // 0.003 from 1234.57, far over its allowance of about 0.0000012, and is returned with
            // all three decimals.
            if (std::abs(cell.number - rounded) > 1e-9 * std::max(1.0, std::abs(cell.number)))
                return numberText(cell.number);
            text = QString::number(cell.number, 'f', 2);
            // Zeros go first and a bare point after them, so 0.30 becomes 0.3 and 5.00 becomes 5.
            // The padding below then decides afresh how many zeros to show.
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        // Money shows its kopecks: two decimals when the format shows them, or says nothing
        // and the number has a fraction.
        const qsizetype point = text.indexOf(u'.');
        const int has = point < 0 ? 0 : int(text.size() - point - 1);
        // decimals below zero means the format is unknown. The result only ever adds zeros: 1234.5
        // with two decimals becomes 1234.50, 1234 becomes 1234.00, while 12.5 under a format of
        // none keeps its 5, as shown is then less than has.
        const int shown = cell.decimals < 0 ? (has > 0 ? 2 : 0) : std::min(cell.decimals, 2);
        if (shown > has)
            text += (point < 0 ? QStringLiteral(".") : QString()) + QString(shown - has, u'0');
        return text;
    }
    const QString trimmed = cell.text.trimmed();
    QString plain = withoutBlanks(trimmed);
    // A comma counts as the decimal mark only when it is the single one and there is no point.
    // "1,234.56" and "1,234,567" are left alone, because there the commas group digits.
    if (plain.count(u',') == 1 && !plain.contains(u'.'))
        plain.replace(u',', u'.');
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2})?$"));
    // The rewritten text is used only if it is a plain amount of at most two decimals. "12,345"
    // becomes "12.345", fails the pattern and is returned with its comma, so a possible thousands
    // separator is never turned silently into a fraction.
    if (plain != trimmed && number.match(plain).hasMatch())
        return plain;
    return trimmed;
}

namespace {

// Rows may be shorter than the plan, since each holds only as many cells as were read for it; a
// null pointer stands for a cell past the row's end.
const SheetCell *cellAt(const SheetRow &row, int col)
{
    return col < row.size() ? &row[col] : nullptr;
}

// One row of the sheet (r its index) as the list's row; false when every mapped cell is empty.
bool convertRow(const SheetRow &sheetRow, const ImportPlan &plan, int r, PaymentList::Row &row)
{
    // Set by any mapped cell with text, even one whose text is later found unreadable, so such a
    // row is kept and not dropped as empty.
    bool any = false;
    for (int c = 0; c < plan.columns.size(); ++c) {
        const SheetCell *cell = cellAt(sheetRow, c);
        const ColumnMeaning meaning = plan.columns[c];
        if (!cell || meaning == ColumnMeaning::None)
            continue;
        const QString text = cellString(*cell);
        // An empty cell writes nothing, so it does not wipe a field that an earlier column has
        // filled.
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
            // simplified() turns runs of white space into single spaces, so split yields no empty
            // words. Value returns an empty string for a missing word, and everything from the
            // third word on goes to the patronymic: four words give one, one and two.
            const QStringList words = text.simplified().split(u' ');
            row[PaymentList::ColSurname] = words.value(0);
            row[PaymentList::ColFirstName] = words.value(1);
            row[PaymentList::ColPatronymic] = words.mid(2).join(u' ');
            break;
        }
        case ColumnMeaning::Account:
            // Ends the whole import rather than skipping the row, because the lost digits cannot
            // be restored from the cell. Row r is counted from 0, and the message shows r + 1 as a
            // spreadsheet numbers it.
            if (cell->isNumber && std::abs(cell->number) >= accountAsNumberLimit)
                throw SheetError(
                    QStringLiteral("В строке %1 таблицы счёт записан числом: в файле "
                                   "таблицы от него осталось %2, остальные цифры утеряны. "
                                   "Сделайте столбец счетов текстовым, введите счета заново "
                                   "и повторите импорт.")
                        .arg(r + 1)
                        .arg(QString::number(cell->number, 'g', 17)));
            else {
                // Spaces are removed only if nothing but digits remains: "1234 5678" becomes
                // "12345678", while "12-34 5" keeps its space and shows as it was typed.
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
    return any;
}

// Rows from..to-1 of the sheet, or the first error among them.
struct Converted
{
    // rows and sheetRows run in step: sheetRows[i] is the sheet's row number of rows[i]. Skipped
    // rows leave gaps in the numbers, which is why they are stored and not computed.
    std::vector<PaymentList::Row> rows;
    QVector<int> sheetRows;
    double total = 0; // of the amounts that read
    std::optional<QString> error;
};

// Runs on a worker thread or on the caller's, and writes to nothing but out. A SheetError is kept
// as text, because an exception leaving a std::thread's function would end the program; applyPlan
// throws it again after the join.
void convertRows(const Sheet &sheet, const ImportPlan &plan, int from, int to, Converted &out)
{
    try {
        for (int r = from; r < to; ++r) {
            PaymentList::Row row;
            if (!convertRow(sheet.rows[r], plan, r, row))
                continue;
            // The amount has to be read before the row is moved into out.rows in the next step.
            out.total += readAmount(row[PaymentList::ColAmount]).value_or(0);
            out.rows.push_back(std::move(row));
            out.sheetRows += r + 1;
        }
    } catch (const SheetError &e) {
        out.error = e.text();
    }
}

} // namespace

// Shares the rows out, joins the threads, reports the first error, merges the parts and last looks
// for a total row. That search needs the merged rows and their sum, so it cannot be done by the
// threads.
ImportResult applyPlan(const Sheet &sheet, const ImportPlan &plan)
{
    ImportResult result;
    // A million rows of texts take most of a second on one thread: they are made on several.
    const int first = plan.headerRow + 1, end = int(sheet.rows.size());
    // Short sheets are converted on the calling thread alone, where starting threads would gain
    // little.
    const int threads = end - first < 20000 ? 1 : std::clamp(QThread::idealThreadCount(), 1, 16);
    std::vector<Converted> parts(size_t(std::max(threads, 1)));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // One share ends exactly where the next begins, so no row is missed or taken twice: 20001
        // rows on two threads split into 0 to 10000 and 10000 to 20001. The product is made in 64
        // bits so that it cannot overflow an int.
        const int from = first + int(qint64(end - first) * t / threads);
        const int to = first + int(qint64(end - first) * (t + 1) / threads);
        // The last share runs here, so one thread fewer is started. The lambda copies from, to and
        // t because they change or end with each pass of the loop.
        if (t + 1 == threads)
            convertRows(sheet, plan, from, to, parts[size_t(t)]);
        else
            workers.emplace_back([&, from, to, t] { convertRows(sheet, plan, from, to, parts[size_t(t)]); });
    }
    // Joining comes before any part is read and before any throw: a std::thread destroyed while
    // still joinable terminates the program.
    for (std::thread &w : workers)
        w.join();
    double total = 0;
    size_t count = 0;
    for (Converted &part : parts) {
        if (part.error)
            throw SheetError(*part.error); // the first in the sheet's order
        total += part.total;
        count += part.rows.size();
    }
    result.rows.reserve(count);
    result.sheetRows.reserve(qsizetype(count));
    for (Converted &part : parts) {
        std::move(part.rows.begin(), part.rows.end(), std::back_inserter(result.rows));
        result.sheetRows += part.sheetRows;
        part = {}; // freed as it goes, not all at the end
    }

    // A total row ends many sheets: named so, or the sum of the rows above with no account.
    if (!result.rows.empty()) {
        const PaymentList::Row &last = result.rows.back();
        // The sheet's own row is searched, not the converted one, since the word for a total may
        // stand in a column that the plan ignores. Row numbers count from 1, hence the
        // subtraction.
        const SheetRow &lastSheetRow = sheet.rows[result.sheetRows.last() - 1];
        bool named = false;
        for (const SheetCell &cell : lastSheetRow) {
            const QString n = normalized(cell.text);
            named = named || n.startsWith(u"итог") || n.startsWith(u"всего");
        }
        const auto amount = readAmount(last[PaymentList::ColAmount]);
        const double above = total - amount.value_or(0);
        result.total = above;
        // Amounts of 100, 200 and 300 add up to 600; without the last that is 300, equal to it, so
        // the last is a total if it has no account. At least two rows must stand above, or two
        // equal payments would look like a payment and its total. Half a kopeck absorbs the
        // rounding of doubles.
        const bool sums = result.rows.size() > 2 && amount && last[PaymentList::ColAccount].isEmpty()
            && std::abs(*amount - above) < 0.005;
        if (named || sums) {
            // The number is saved before it is removed; then both lists lose their last entry
            // together to stay in step.
            result.totalRow = result.sheetRows.last();
            result.rows.pop_back();
            result.sheetRows.removeLast();
        } else {
            // An ordinary last row: its amount, left out of the sum above for the comparison, is
            // put back.
            result.total += amount.value_or(0);
        }
    }
    return result;
}
