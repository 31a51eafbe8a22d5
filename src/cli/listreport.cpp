// The faults come from the same walk as the check's error text: the rows whose amount does not
// read, and the row where the total overflows in its place. The marks come from the grid's own
// checks, walked stop by stop; a cell's tooltip has a line per reason. The output goes out in
// blocks as it is made.
#include "cli/listreport.h"

#include "list/listchecks.h"
#include "list/paymentlist.h"

#include <cstdio>

namespace {

const char *markKind(const QString &line)
{
    if (line.startsWith(QStringLiteral("Номер счета")))
        return "account-length";
    if (line.startsWith(QStringLiteral("Этот же счет")))
        return "duplicate-account";
    if (line.startsWith(QStringLiteral("Тот же сотрудник")))
        return "two-accounts";
    return "codepage";
}

QVector<ListFault> listFaults(const PaymentList &list)
{
    QVector<ListFault> faults;
    const RowStore::Amounts amounts = list.Amounts();
    const int overflowRow
        = amounts.overflowRow < 0 ? list.RowCount() : int(amounts.overflowRow) + 1;
    bool overflowShown = false;
    for (int r = list.NextFaultyRow(1);; r = list.NextFaultyRow(r + 1)) {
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
    // A JSON string: quotes, and the characters JSON cannot carry as they are escaped.
    Output &json(const QString &text)
    {
        m_buffer += '"';
        for (const char c : text.toUtf8()) {
            if (c == '"' || c == '\\') {
                m_buffer += '\\';
                m_buffer += c;
            } else if (uchar(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(uchar(c)));
                m_buffer += escaped;
            } else {
                m_buffer += c;
            }
        }
        m_buffer += '"';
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

} // namespace

ListReport checkListReport(const PaymentList &list, const CurrentSettings &settings)
{
    ListReport report;
    CheckList(list, settings, report.totals);
    report.faults = listFaults(list);
    return report;
}

void walkListMarks(const PaymentList &list, const std::function<void(const ListMark &)> &visit)
{
    const int rows = list.RowCount() - 1;
    if (rows <= 0)
        return;
    ListChecks checks(list, nullptr, rows + 1);
    checks.chainRows();
    // From the last cell, the next stop is the first in reading order; the walk ends where it
    // began.
    const CellPos last{ PaymentList::ColCount - 1, rows };
    const std::optional<CellPos> first = checks.nextStop(last, false);
    for (std::optional<CellPos> at = first; at;) {
        if (checks.isMarked(at->col, at->row)) {
            const QStringList lines = checks.toolTip(at->col, at->row).split(QLatin1Char('\n'));
            for (const QString &line : lines)
                visit({ at->row, at->col + 1, markKind(line), line });
        }
        at = checks.nextStop(*at, false);
        if (at == first)
            break;
    }
}

void printReport(const PaymentList &list, const ListReport &report, bool json)
{
    Output out;
    if (!json) {
        for (const ListFault &f : report.faults)
            out << "строка " << qint64(f.row) << ": " << f.text << "\n";
        walkListMarks(list, [&out](const ListMark &m) {
            out << "строка " << qint64(m.row) << ", столбец " << qint64(m.column) << ": " << m.text
                << "\n";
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
    comma = "";
    walkListMarks(list, [&out, &comma](const ListMark &m) {
        out << comma << "{\"row\":" << qint64(m.row) << ",\"column\":" << qint64(m.column)
            << ",\"kind\":\"" << m.kind << "\",\"text\":";
        out.json(m.text) << "}";
        comma = ",";
    });
    out << "]}\n";
}
