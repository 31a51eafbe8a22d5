#pragma once
// The grid on PaymentList. It speaks the program's indexing (row 0 the header, data rows from
// 1): the selection rectangle, the current cell and the top row that the row commands set. The
// cell editor is always open on the current cell while the grid has the focus.
#include <QTableView>

class PaymentList;

struct TGridRect
{
    int left = 0;
    int top = 1;
    int right = 0;
    int bottom = 1;
    bool operator==(const TGridRect &) const = default;
};

class DataStringGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 18;

    explicit DataStringGrid(QWidget *parent = nullptr);
    void setList(PaymentList *list);

    TGridRect selection() const;
    // The anchor is the top-left corner, the current cell the bottom-right; the view does not
    // scroll to it.
    void setSelection(const TGridRect &rect);
    int row() const; // the current cell's row, program indexing
    int col() const;
    int topRow() const; // the first data row shown at the top of the view
    void setTopRow(int row);

    bool isEditing() const { return state() == EditingState; }
    // Closes an open cell editor without touching the cell (its text is already in the list).
    void endEdit();

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void reopenEditorLater();
    void restoreCurrentAfterReset();
    void alignForcedTopRow();
    PaymentList *m_list = nullptr;
    int m_savedRow = 0;
    int m_savedCol = 0;
    int m_forcedMaxTop = 0; // a top row set by code may lie beyond the scroll bar's own range
    int m_ordinaryMaxTop = 0; // the range's end as Qt lays it out
    bool m_laying = false;
    bool m_endingEdit = false; // the list is about to change: no editor on the old cell
};
