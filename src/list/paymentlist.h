#pragma once
// The payment list: header row 0 and the data rows, six text cells each. The grid is a view on
// this model; to the view the data rows are rows 0.., the header row is the horizontal header.
// CellText/RowCount keep the program's own indexing (row 0 the header).
#include "list/rowstore.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <vector>

class PaymentList : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColCount = 6;
    enum Column { ColBranch, ColSurname, ColFirstName, ColPatronymic, ColAccount, ColAmount };
    using Row = std::array<QString, ColCount>;

    explicit PaymentList(QObject *parent = nullptr);

    // The program's indexing: row 0 is the header, RowCount() counts it.
    QString CellText(int col, int row) const; // empty outside the list
    void setCellText(int col, int row, const QString &text);
    int RowCount() const;
    void setRowCount(int count); // >= 2; rows that fall away are discarded, new rows empty

    void setHeaderTexts(); // the six column titles
    void ClearRow(int row);
    void AppendRow();
    void DeleteRow(int row);
    // Puts a row in before row (RowCount() appends it); the rows from there move down.
    void insertRow(int row, const Row &texts);
    void SwapRows(int a, int b);
    void ClearAmounts();

    // Replaces all data rows at once (one model reset); no rows gives one empty row.
    void replaceDataRows(const QVector<Row> &rows);
    // Every cell made into a QString: for tests and tools, not for a list of a million rows.
    QVector<Row> dataRows() const;
    Row rowTexts(int row) const; // program indexing

    // Replaces all data rows by the fields of a list file's bytes (one model reset). The old
    // rows are freed before the new ones are built, so two lists are never in memory at once.
    // parts: how many pieces threads read it in (0: as many as its size is worth).
    void loadFileBytes(QByteArray oemBytes, int parts = 0);
    // Replaces all data rows by rows made elsewhere (one model reset); rows gets the old ones.
    void takeRows(RowStore &rows);
    // rows becomes a store of the data rows that shares their bytes (see RowStore::shareInto).
    void shareRows(RowStore &rows) const { m_rows.shareInto(rows); }
    // Row i + 1 becomes the row that was at order[i] + 1 (one model reset).
    void reorderRows(const std::vector<quint32> &order);
    // The same with the rows already in that order: reordered is a copy of these rows
    // (shareRows) that nothing has changed since, put in the order elsewhere. It gets the old rows.
    void reorderRows(const std::vector<quint32> &order, RowStore &reordered);
    // The data rows as kept, for the walks over a whole list (row 0 is row 1).
    const RowStore &rowStore() const { return m_rows; }
    // Data row row (program indexing) as a list file record, appended to out.
    void appendFileRecord(int row, QByteArray &out) const { m_rows.appendRecord(row - 1, out); }
    // Data rows first .. end - 1 as that stretch of the list file (CR LF before all but row 1).
    void appendFileRecords(int first, int end, QByteArray &out) const
    {
        m_rows.appendRecords(first - 1, end - 1, out);
    }

    // The amounts as the check reads them, kept up to date with every change; see RowStore.
    RowStore::Amounts amounts() const { return m_rows.amounts(); }
    // The first data row from row on (program indexing) whose amount does not read, or
    // RowCount() when there is none.
    int nextFaultyRow(int row) const { return int(m_rows.nextFaulty(qMax(row, 1) - 1)) + 1; }

    // Cells holding "|", the list file's field separator: saved, it would shift every later
    // field of the row. nextRowWithBar as nextFaultyRow.
    bool HasBarInCells() const { return m_rows.barCells() > 0; }
    int nextRowWithBar(int row) const { return int(m_rows.nextWithBar(qMax(row, 1) - 1)) + 1; }
    bool CellHasBar(int col, int row) const { return m_rows.cellHasBar(row - 1, col); }

    // Called before rows are exchanged or deleted, so an open cell edit ends first.
    void setEndEditHook(std::function<void()> hook) { m_endEdit = std::move(hook); }

    // QAbstractTableModel: data rows only, header row as the horizontal header.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // Within the model reset of reorderRows, before its end: those who keep facts per row may
    // put them in the new order instead of reading every row again.
    void rowsReordered(const std::vector<quint32> &order);

private:
    void endEdit();
    Row m_header;
    RowStore m_rows; // data rows; m_rows row 0 is row 1
    std::function<void()> m_endEdit;
};
