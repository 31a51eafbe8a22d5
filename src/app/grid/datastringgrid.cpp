// PaymentList -> QTableView (data rows as rows, header row as the horizontal header). Keystrokes
// go into the list through CellDelegate; the list's end-edit hook closes the editor before rows
// are exchanged or removed, and the editor reopens on the current cell afterwards.
#include "app/grid/datastringgrid.h"
#include "app/grid/celldelegate.h"
#include "app/grid/rowheader.h"
#include "list/paymentlist.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

DataStringGrid::DataStringGrid(QWidget *parent)
    : QTableView(parent)
{
    setItemDelegate(new CellDelegate(this));
    // A header of its own, as the grid has always had: the table's own would select a column
    // on a click on its title.
    setHorizontalHeader(new QHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new RowHeader(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(true);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(8);
    header->setFixedHeight(RowHeight + 1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The user scrolled back into the ordinary range: drop the widened range. A value clamped
        // by a layout pass is not the user's.
        if (m_forcedMaxTop && !m_laying && value <= m_ordinaryMaxTop) {
            m_forcedMaxTop = 0;
            updateGeometries();
        }
    });
}

void DataStringGrid::setList(PaymentList *list)
{
    m_list = list;
    setModel(list);
    static const int widths[] = { 49, 92, 124, 104, 163, 64 };
    for (int c = 0; c < 6; ++c)
        setColumnWidth(c, widths[c]);
    list->setEndEditHook([this] { endEdit(); });
    connect(list, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_savedRow = row();
        m_savedCol = col();
    });
    connect(list, &QAbstractItemModel::modelReset, this, [this] {
        m_forcedMaxTop = 0; // a new list starts in the ordinary range
        restoreCurrentAfterReset();
    });
    setCurrentIndex(list->index(0, 0));
}

TGridRect DataStringGrid::selection() const
{
    const QModelIndexList selected
        = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty())
        return { col(), row(), col(), row() };
    TGridRect r { 6, INT_MAX, -1, -1 };
    for (const QModelIndex &i : selected) {
        r.left = std::min(r.left, i.column());
        r.right = std::max(r.right, i.column());
        r.top = std::min(r.top, i.row() + 1);
        r.bottom = std::max(r.bottom, i.row() + 1);
    }
    return r;
}

void DataStringGrid::setSelection(const TGridRect &rect)
{
    const QModelIndex topLeft = model()->index(rect.top - 1, rect.left);
    const QModelIndex bottomRight = model()->index(rect.bottom - 1, rect.right);
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(bottomRight, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(topLeft, bottomRight),
                             QItemSelectionModel::ClearAndSelect);
    setAutoScroll(scrolls);
}

int DataStringGrid::row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

int DataStringGrid::col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

int DataStringGrid::topRow() const
{
    return verticalScrollBar()->value() + 1;
}

void DataStringGrid::setTopRow(int row)
{
    const int value = std::max(0, row - 1);
    m_forcedMaxTop = value;
    updateGeometries();
    if (m_forcedMaxTop <= m_ordinaryMaxTop)
        m_forcedMaxTop = 0;
    verticalScrollBar()->setValue(value);
    alignForcedTopRow();
}

void DataStringGrid::updateGeometries()
{
    // Qt's own pass sets the ordinary range and clamps the value into it; a top row set by code
    // beyond that range is put back.
    if (m_laying) { // a pass nested in Qt's own, which it lets through unchanged
        QTableView::updateGeometries();
        return;
    }
    const int top = verticalScrollBar()->value();
    m_laying = true;
    QTableView::updateGeometries();
    m_ordinaryMaxTop = verticalScrollBar()->maximum();
    if (m_forcedMaxTop > m_ordinaryMaxTop) {
        verticalScrollBar()->setMaximum(std::min(m_forcedMaxTop, model()->rowCount() - 1));
        verticalScrollBar()->setValue(std::min(top, verticalScrollBar()->maximum()));
    }
    m_laying = false;
    alignForcedTopRow();
}

void DataStringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    alignForcedTopRow();
}

void DataStringGrid::alignForcedTopRow()
{
    // At the scroll bar's maximum Qt aligns the last row with the bottom of the view; in the
    // widened range the value's row is the one at the top.
    if (m_forcedMaxTop <= m_ordinaryMaxTop || model() == nullptr)
        return;
    QHeaderView *rows = verticalHeader();
    const int value = verticalScrollBar()->value();
    if (value >= rows->count())
        return;
    const int offset = rows->sectionPosition(value);
    if (rows->offset() == offset)
        return;
    rows->setOffset(offset);
    updateEditorGeometries();
    viewport()->update();
}

void DataStringGrid::endEdit()
{
    if (QWidget *editor = indexWidget(currentIndex())) {
        // The focus comes back to the grid as the editor goes; an editor opened at once would
        // show (and check) the cell of a list about to change: the one closeEditor opens later
        // is enough.
        m_endingEdit = true;
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_endingEdit = false;
    }
}

void DataStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!m_endingEdit && !isEditing() && currentIndex().isValid())
        edit(currentIndex());
}

void DataStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // A current cell that changes while no editor is open (code setting the selection) still
    // shows the editor, as long as the grid has the focus.
    if (current.isValid() && !isEditing() && hasFocus())
        reopenEditorLater();
}

void DataStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex index = currentIndex();
    if (hint == QAbstractItemDelegate::RevertModelCache && index.isValid())
        static_cast<CellDelegate *>(itemDelegate())
            ->write(editor, model(), index, CellDelegate::originalText(editor));
    QTableView::closeEditor(editor, hint);
    if (hint != QAbstractItemDelegate::EditNextItem
        && hint != QAbstractItemDelegate::EditPreviousItem)
        reopenEditorLater();
}

void DataStringGrid::reopenEditorLater()
{
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && !isEditing() && currentIndex().isValid())
            edit(currentIndex());
    });
}

void DataStringGrid::restoreCurrentAfterReset()
{
    const int rows = model()->rowCount();
    if (rows <= 0)
        return;
    const int row = std::clamp(m_savedRow, 1, rows);
    setSelection({ m_savedCol, row, m_savedCol, row });
}
