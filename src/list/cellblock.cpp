// Clipboard text <-> rows of cells, read in one pass: a quote opens a quoted cell only at the
// start of a cell and only when a closing quote ends it at a tab, a line end or the end;
// anything else is taken as it stands.
#include "list/cellblock.h"
#include "list/paymentlist.h"

#include <algorithm>

namespace {

bool endsCell(const QString &text, qsizetype i)
{
    return i >= text.size() || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r';
}

// The end of the quoted cell that starts at i (just after its closing quote), or -1.
qsizetype quotedEnd(const QString &text, qsizetype i, QString &cell)
{
    QString out;
    for (qsizetype j = i + 1; j < text.size(); ++j) {
        if (text[j] != u'"') {
            out += text[j];
        } else if (j + 1 < text.size() && text[j + 1] == u'"') {
            out += u'"';
            ++j;
        } else if (endsCell(text, j + 1)) {
            cell = out;
            return j + 1;
        } else {
            return -1;
        }
    }
    return -1;
}

} // namespace

CellBlock parseCellBlock(const QString &text)
{
    CellBlock rows;
    forEachCellRow(text, [&rows](const QStringList &row) { rows.append(row); });
    return rows;
}

void forEachCellRow(const QString &text, const std::function<void(const QStringList &)> &take)
{
    QStringList row;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        QString cell;
        qsizetype end = -1;
        if (i < n && text[i] == u'"')
            end = quotedEnd(text, i, cell);
        if (end < 0) {
            end = i;
            while (!endsCell(text, end))
                ++end;
            cell = text.mid(i, end - i);
        }
        row.append(cell);
        i = end;
        if (i >= n) {
            take(row);
            break;
        }
        if (text[i] == u'\t') {
            ++i;
            continue;
        }
        // A line end: CR LF, CR or LF.
        i += (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        take(row);
        row.clear();
        if (i >= n)
            break;
    }
}

bool isSingleCell(const CellBlock &block)
{
    return block.size() == 1 && block[0].size() == 1;
}

int blockWidth(const CellBlock &block)
{
    qsizetype width = 0;
    for (const QStringList &row : block)
        width = std::max(width, row.size());
    return int(width);
}

QString formatCellBlock(const CellBlock &block)
{
    QString out;
    for (const QStringList &row : block) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += u'\t';
            const QString &cell = row[c];
            const bool quote = cell.startsWith(u'"') || cell.contains(u'\t') || cell.contains(u'\n')
                || cell.contains(u'\r');
            if (quote)
                out += u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"';
            else
                out += cell;
        }
        out += u'\n';
    }
    return out;
}

CellBlock readCellBlock(const PaymentList &list, int left, int top, int right, int bottom)
{
    CellBlock block;
    block.reserve(qMax(0, bottom - top + 1));
    for (int r = top; r <= bottom; ++r) {
        QStringList row;
        row.reserve(qMax(0, right - left + 1));
        for (int c = left; c <= right; ++c)
            row << list.CellText(c, r);
        block << row;
    }
    return block;
}
