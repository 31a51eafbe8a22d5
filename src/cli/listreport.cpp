// The faults come from the same walk as the check's error text: the rows whose amount does not
// read, and the row where the total overflows in its place. The marks come from the grid's own
// checks, walked stop by stop; a cell's tooltip has a line per reason.
#include "cli/listreport.h"

#include "list/listchecks.h"
#include "list/paymentlist.h"

#include <QJsonArray>

namespace {

QString markKind(const QString &line)
{
    if (line.startsWith(QStringLiteral("Номер счета")))
        return QStringLiteral("account-length");
    if (line.startsWith(QStringLiteral("Этот же счет")))
        return QStringLiteral("duplicate-account");
    if (line.startsWith(QStringLiteral("Тот же сотрудник")))
        return QStringLiteral("two-accounts");
    return QStringLiteral("codepage");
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

QVector<ListMark> listMarks(const PaymentList &list)
{
    QVector<ListMark> marks;
    const int rows = list.RowCount() - 1;
    if (rows <= 0)
        return marks;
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
                marks.append({ at->row, at->col + 1, markKind(line), line });
        }
        at = checks.nextStop(*at, false);
        if (at == first)
            break;
    }
    return marks;
}

} // namespace

ListReport checkListReport(const PaymentList &list, const CurrentSettings &settings)
{
    ListReport report;
    CheckList(list, settings, report.totals);
    report.faults = listFaults(list);
    report.marks = listMarks(list);
    return report;
}

QStringList reportLines(const ListReport &report)
{
    QStringList lines;
    for (const ListFault &f : report.faults)
        lines.append(QStringLiteral("строка %1: %2").arg(f.row).arg(f.text));
    for (const ListMark &m : report.marks)
        lines.append(QStringLiteral("строка %1, столбец %2: %3").arg(m.row).arg(m.column).arg(m.text));
    lines.append(QStringLiteral("Записей: ") + report.totals.recordCount);
    lines.append(QStringLiteral("Сумма: ") + report.totals.total);
    return lines;
}

QJsonObject reportJson(const ListReport &report)
{
    QJsonArray faults, marks;
    for (const ListFault &f : report.faults)
        faults.append(QJsonObject{ { "row", f.row }, { "text", f.text } });
    for (const ListMark &m : report.marks)
        marks.append(QJsonObject{
            { "row", m.row }, { "column", m.column }, { "kind", m.kind }, { "text", m.text } });
    return QJsonObject{ { "rows", report.totals.recordCount.toLongLong() },
                        { "total", report.totals.total },
                        { "faults", faults },
                        { "marks", marks } };
}
