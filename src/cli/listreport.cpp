// The faults come from the same walk as the check's error text: the rows whose amount does not
// read, and the row where the total overflows in its place. The marks come from the grid's own
// checks, walked stop by stop; a cell's tooltip has a line per reason. The output goes out in
// blocks as it is made.
#include "cli/listreport.h"

#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "settings/currentsettings.h"

#include "platform/inorderonthreads.h"
#include "platform/onthreads.h"

#include <cstdio>
#include <vector>

namespace {

const char *markKind(const QString &line)
{
    if (line.startsWith(QStringLiteral("Номер счета")))
        return "account-length";
    if (line.startsWith(QStringLiteral("Этот же счет")))
        return "duplicate-account";
    if (line.startsWith(QStringLiteral("Тот же сотрудник")))
        return "two-accounts";
    if (line.startsWith(QStringLiteral("знак | разделяет")))
        return "separator";
    if (line.startsWith(QStringLiteral("Сумма записана с запятой")))
        return "amount-comma";
    if (line.startsWith(QStringLiteral("Сумма не распознается")))
        return "amount";
    if (line.startsWith(QStringLiteral("В слове «")))
        return "mixed-alphabets";
    if (line.startsWith(QStringLiteral("Контрольный ключ")))
        return "account-key";
    if (line.startsWith(QStringLiteral("Код валюты")))
        return "account-currency";
    if (line.startsWith(QStringLiteral("Счёт начинается")))
        return "account-kind";
    return "codepage";
}

QVector<ListFault> listFaults(const PaymentList &list)
{
    QVector<ListFault> faults;
    const RowStore::Amounts amounts = list.amounts();
    const int overflowRow
        = amounts.overflowRow < 0 ? list.RowCount() : int(amounts.overflowRow) + 1;
    bool overflowShown = false;
    for (int r = list.nextFaultyRow(1);; r = list.nextFaultyRow(r + 1)) {
        if (!overflowShown && overflowRow < r && overflowRow < list.RowCount()) {
            faults.append({ overflowRow,
                            QStringLiteral("Итоговая сумма превышает допустимое значение и не "
                                           "может быть вычислена") });
            overflowShown = true;
        }
        if (r >= list.RowCount())
            break;
        faults.append({ r, QStringLiteral("Не распознается как число  строка \"")
                               + list.CellText(PaymentList::ColAmount, r) + QLatin1Char('"') });
    }
    return faults;
}

// A JSON string: quotes, and the characters JSON cannot carry as they are escaped.
void appendJson(QByteArray &out, const QString &text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uchar(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(uchar(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Standard output in blocks of about a megabyte.
class Output
{
public:
    ~Output() { flush(); }
    Output &operator<<(const char *text)
    {
        m_buffer += text;
        return more();
    }
    Output &operator<<(const QString &text)
    {
        m_buffer += text.toUtf8();
        return more();
    }
    Output &operator<<(qint64 n)
    {
        m_buffer += QByteArray::number(n);
        return more();
    }
    Output &json(const QString &text)
    {
        appendJson(m_buffer, text);
        return more();
    }
    Output &raw(const QByteArray &bytes)
    {
        m_buffer += bytes;
        return more();
    }
    void flush()
    {
        std::fwrite(m_buffer.constData(), 1, std::size_t(m_buffer.size()), stdout);
        m_buffer.clear();
    }

private:
    Output &more()
    {
        if (m_buffer.size() >= (1 << 20))
            flush();
        return *this;
    }
    QByteArray m_buffer;
};

// The marked cells in reading order: from the last cell, the next stop is the first; the walk
// ends where it began.
std::vector<CellPos> markedCells(const ListChecks &checks, int rows)
{
    std::vector<CellPos> cells;
    const CellPos last{ PaymentList::ColCount - 1, rows };
    const std::optional<CellPos> first = checks.nextStop(last, false);
    for (std::optional<CellPos> at = first; at;) {
        if (checks.isMarked(at->col, at->row))
            cells.push_back(*at);
        at = checks.nextStop(*at, false);
        if (at == first)
            break;
    }
    return cells;
}

void visitCell(const ListChecks &checks, const CellPos &at,
               const std::function<void(const ListMark &)> &visit)
{
    const QStringList lines = checks.toolTip(at.col, at.row).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        visit({ at.row, at.col + 1, markKind(line), line });
}

// The marks' lines made on threads, a part of cells each (the tooltips only read the checks and
// the list), and written in order.
void writeMarks(const PaymentList &list, const QString &bankBik, Output &out,
                const std::function<void(QByteArray &, const ListMark &, bool first)> &format)
{
    const int rows = list.RowCount() - 1;
    if (rows <= 0)
        return;
    ListChecks checks(list, nullptr, rows + 1);
    checks.setBankBik(bankBik);
    checks.chainRows();
    const std::vector<CellPos> cells = markedCells(checks, rows);
    constexpr std::size_t kPart = 8192;
    const std::size_t parts = (cells.size() + kPart - 1) / kPart;
    const std::size_t threads = threadsAtMost(8);
    inOrderOnThreads<QByteArray>(
        parts, threads, 2 * threads,
        [&](std::size_t part) {
            QByteArray bytes;
            const std::size_t end = std::min(cells.size(), (part + 1) * kPart);
            for (std::size_t i = part * kPart; i < end; ++i)
                visitCell(checks, cells[i], [&](const ListMark &m) {
                    format(bytes, m, i == 0 && bytes.isEmpty());
                });
            return bytes;
        },
        [&out](const QByteArray &bytes) { out.raw(bytes); });
}

} // namespace

ListReport checkListReport(const PaymentList &list, const CurrentSettings &settings)
{
    ListReport report;
    CheckList(list, settings, report.totals);
    report.faults = listFaults(list);
    report.bankBik = settings.text(CurrentSettings::BankBik);
    return report;
}

void printReport(const PaymentList &list, const ListReport &report, bool json)
{
    Output out;
    if (!json) {
        for (const ListFault &f : report.faults)
            out << "строка " << qint64(f.row) << ": " << f.text << "\n";
        writeMarks(list, report.bankBik, out, [](QByteArray &bytes, const ListMark &m, bool) {
            bytes += "строка " + QByteArray::number(m.row) + ", столбец "
                + QByteArray::number(m.column) + ": " + m.text.toUtf8() + "\n";
        });
        out << "Записей: " << report.totals.recordCount << "\nСумма: " << report.totals.total
            << "\n";
        return;
    }
    out << "{\"rows\":" << report.totals.recordCount.toLongLong() << ",\"total\":";
    out.json(report.totals.total) << ",\"faults\":[";
    const char *comma = "";
    for (const ListFault &f : report.faults) {
        out << comma << "{\"row\":" << qint64(f.row) << ",\"text\":";
        out.json(f.text) << "}";
        comma = ",";
    }
    out << "],\"marks\":[";
    writeMarks(list, report.bankBik, out, [](QByteArray &bytes, const ListMark &m, bool first) {
        if (!first)
            bytes += ',';
        bytes += "{\"row\":" + QByteArray::number(m.row) + ",\"column\":"
            + QByteArray::number(m.column) + ",\"kind\":\"" + m.kind + "\",\"text\":";
        appendJson(bytes, m.text);
        bytes += '}';
    });
    out << "]}\n";
}
