#pragma once
// A block of cells as spreadsheets and browsers put it on the clipboard as text: rows ended by
// line ends, cells split by tabs, a cell that holds a tab, a line end or a leading quote written
// in quotes with its quotes doubled.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

using CellBlock = QVector<QStringList>;

// Always at least one row; one line end after the last row is no further row.
CellBlock parseCellBlock(const QString &text);
// The same rows one after another, so that a large block need not be held as strings at once.
void forEachCellRow(const QString &text, const std::function<void(const QStringList &)> &take);
// One cell, no tab and no line break apart from one at the end.
bool isSingleCell(const CellBlock &block);
// The widest row's cell count.
int blockWidth(const CellBlock &block);
QString formatCellBlock(const CellBlock &block);

class PaymentList;
// The cells of the rectangle from (left, top) to (right, bottom), both corners included, in the
// list's own indexing; cells outside the list read empty.
CellBlock readCellBlock(const PaymentList &list, int left, int top, int right, int bottom);
