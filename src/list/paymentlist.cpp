// The list's cells live here and nowhere else: the grid reads and edits them through the model
// interface, the commands through CellText and the row operations. Each operation sends the
// view one signal, however many rows it touches.
#include "list/paymentlist.h"

PaymentList::PaymentList(QObject *parent)
    : QAbstractTableModel(parent)
{
}

QString PaymentList::CellText(int col, int row) const
{
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount())
        return QString();
    // Data row n sits at n - 1 in the store, since the header is kept apart in m_header.
    return row == 0 ? m_header[col] : m_rows.text(row - 1, col);
}

void PaymentList::setCellText(int col, int row, const QString &text)
{
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount())
        return;
    if (row == 0) {
        m_header[col] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    // Writing the text a cell already has ends here, so nothing connected to dataChanged takes it
    // for an edit.
    if (m_rows.text(row - 1, col) == text)
        return;
    m_rows.setText(row - 1, col, text);
    const QModelIndex i = index(row - 1, col);
    Q_EMIT dataChanged(i, i);
}

int PaymentList::RowCount() const
{
    return int(m_rows.size()) + 1;
}

void PaymentList::setRowCount(int count)
{
    // count includes the header and is raised to 2, so one data row stays. With 7 data rows,
    // setRowCount(5) gives data 4 and removes store rows 4 to 6; setRowCount(0) gives data 1.
    const int data = qMax(count, 2) - 1;
    const int now = int(m_rows.size());
    if (data < now) {
        beginRemoveRows({}, data, now - 1);
        m_rows.resize(data);
        endRemoveRows();
    } else if (data > now) {
        beginInsertRows({}, now, data - 1);
        m_rows.resize(data);
        endInsertRows();
    }
}

void PaymentList::setHeaderTexts()
{
    m_header = { QStringLiteral("№ фил."),   QStringLiteral("Фамилия"), QStringLiteral("Имя"),
                 QStringLiteral("Отчество"), QStringLiteral("№ счета"), QStringLiteral("Сумма") };
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColCount - 1);
}

void PaymentList::ClearRow(int row)
{
    if (row < 1 || row >= RowCount())
        return;
    m_rows.clearRow(row - 1);
    Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, ColCount - 1));
}

void PaymentList::AppendRow()
{
    const int at = int(m_rows.size());
    // Qt needs the begin call before the store changes and the end call after it. The new row's
    // index is the old size.
    beginInsertRows({}, at, at);
    m_rows.resize(at + 1);
    endInsertRows();
}

void PaymentList::DeleteRow(int row)
{
    // The header never takes part, and a row outside the list names nothing to delete.
    if (row < 1 || row >= RowCount())
        return;
    // Ended before the row goes, while the editor's index still names the cell it was opened on.
    endEdit();
    // Carrying the row to the end by exchanges and dropping the last row leaves the others in
    // their order: the same as taking it out, which is one move instead of a cascade of swaps.
    if (RowCount() > 2) {
        beginRemoveRows({}, row - 1, row - 1);
        m_rows.remove(row - 1);
        endRemoveRows();
    } else {
        // The only data row is emptied instead of removed, so deleting does not leave the list
        // without one.
        ClearRow(1);
    }
}

void PaymentList::insertRow(int row, const Row &texts)
{
    // row may equal RowCount(): with 3 data rows that is 4, which becomes store index 3, just past
    // the last row.
    if (row < 1 || row > RowCount())
        return;
    endEdit();
    beginInsertRows({}, row - 1, row - 1);
    m_rows.insert(row - 1, texts);
    endInsertRows();
}

void PaymentList::SwapRows(int a, int b)
{
    if (a >= RowCount() || b >= RowCount() || a < 1 || b < 1)
        return;
    endEdit();
    if (a == b)
        return;
    m_rows.swap(a - 1, b - 1);
    // One range spans both rows and the unchanged ones between them, which keeps this to a single
    // signal: swapping 2 and 5 reports store rows 1 to 4.
    Q_EMIT dataChanged(index(qMin(a, b) - 1, 0), index(qMax(a, b) - 1, ColCount - 1));
}

void PaymentList::ClearAmounts()
{
    m_rows.clearAmounts();
    Q_EMIT dataChanged(index(0, ColAmount), index(int(m_rows.size()) - 1, ColAmount));
}

void PaymentList::replaceDataRows(const QVector<Row> &rows)
{
    beginResetModel();
    m_rows.clear();
    // An empty rows still leaves one row here, which the loop below does not touch.
    m_rows.resize(qMax<qsizetype>(rows.size(), 1));
    for (qsizetype r = 0; r < rows.size(); ++r)
        m_rows.setRow(r, rows[r]);
    endResetModel();
}

void PaymentList::loadFileBytes(QByteArray oemBytes, int parts)
{
    beginResetModel();
    m_rows.loadFields(std::move(oemBytes), parts);
    endResetModel();
}

void PaymentList::takeRows(RowStore &rows)
{
    beginResetModel();
    m_rows.swap(rows);
    endResetModel();
}

void PaymentList::reorderRows(const std::vector<quint32> &order)
{
    endEdit();
    beginResetModel();
    m_rows.reorder(order);
    // Sent once the rows stand in their new order but before endResetModel, so directly connected
    // listeners have moved their facts by the time views read the model again.
    Q_EMIT rowsReordered(order);
    endResetModel();
}

void PaymentList::reorderRows(const std::vector<quint32> &order, RowStore &reordered)
{
    endEdit();
    beginResetModel();
    m_rows.swap(reordered);
    Q_EMIT rowsReordered(order);
    endResetModel();
}

QVector<PaymentList::Row> PaymentList::dataRows() const
{
    QVector<Row> rows;
    rows.reserve(m_rows.size());
    for (int r = 1; r < RowCount(); ++r)
        rows.append(rowTexts(r));
    return rows;
}

PaymentList::Row PaymentList::rowTexts(int row) const
{
    Row r;
    for (int c = 0; c < ColCount; ++c)
        r[c] = CellText(c, row);
    return r;
}

int PaymentList::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PaymentList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColCount;
}

QVariant PaymentList::data(const QModelIndex &index, int role) const
{
    // Turns away an index that is out of range, has a parent or belongs to another model, before
    // it reaches the store.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_rows.text(index.row(), index.column());
}

bool PaymentList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // View row 0 is program row 1. setCellText sends dataChanged itself; an unchanged text still
    // returns true, with no signal.
    setCellText(index.column(), index.row() + 1, value.toString());
    return true;
}

QVariant PaymentList::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColCount)
        return m_header[section];
    // Row headings fall to Qt's default, which numbers section 0 as 1 and so agrees with the
    // program's row numbers.
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags PaymentList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void PaymentList::endEdit()
{
    // The hook is optional, and calling an empty std::function would throw.
    if (m_endEdit)
        m_endEdit();
}
