// The grid's commands over the whole list: finding a text, going to a row, sorting by a column
// and replacing look-alikes everywhere. Each reads the row store's bytes or the checks' index of
// marked rows, so that at a million rows it stays within a frame.
#include "app/grid/celleditsstep.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/findbar.h"
#include "app/grid/gridcommands.h"
#include "app/grid/gridstatusline.h"
#include "app/grid/roworderstep.h"
#include "app/grid/rowsortjob.h"
#include "list/listchecks.h"
#include "list/lookalikes.h"
#include "list/paymentlist.h"
#include "list/rowfind.h"
#include "list/rowsort.h"
#include "platform/widgets/handlerguard.h"
#include <QAction>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLineEdit>
#include <QUndoStack>

// Must run before any find, row or sort command, since those use m_findBar, m_statusLine and
// m_sortJob without a null check.
void GridCommands::makeFindActions()
{
    m_findBar = new FindBar(&m_grid);
    m_statusLine = new GridStatusLine(m_grid, m_grid.parentWidget());
    m_statusLine->setObjectName(QStringLiteral("GridStatusLine"));
    // Made before the connections below, because dropSort reads both m_sortJob and m_statusLine as
    // soon as the list changes.
    m_sortJob = new RowSortJob(this);
    // The order a worker makes is for the list as it was: any change drops it.
    const auto drop = [this] { dropSort(); };
    connect(&m_list, &QAbstractItemModel::dataChanged, this, drop);
    connect(&m_list, &QAbstractItemModel::modelReset, this, drop);
    connect(&m_list, &QAbstractItemModel::layoutChanged, this, drop);
    connect(&m_list, &QAbstractItemModel::rowsInserted, this, drop);
    connect(&m_list, &QAbstractItemModel::rowsRemoved, this, drop);
    connect(&m_list, &QAbstractItemModel::rowsMoved, this, drop);
    // The bar's signals don't pass through guarded as the table's commands do, so each body gets
    // its own runGuarded to end a failure with the error box.
    connect(m_findBar, &FindBar::findRequested, this,
            [this](bool backward) { runGuarded(m_dialogs, [&] { findNext(backward); }); });
    connect(m_findBar, &FindBar::goToRowRequested, this, [this](const QString &number) {
        runGuarded(m_dialogs, [&] { goToRow(number); });
    });
    // The names are the lookup keys for the action calls below, so a name changed here must be
    // changed there as well.
    m_commands.add({
        { .name = "replaceAll",
          .text = QStringLiteral("Заменить похожими во всём списке"),
          .keys = { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H) },
          .run = guarded([this] { replaceLookAlikesEverywhere(); }) },
        { .name = "sortUp",
          .text = QStringLiteral("Упорядочить по возрастанию"),
          .run = guarded([this] { sortRows(false); }) },
        { .name = "sortDown",
          .text = QStringLiteral("Упорядочить по убыванию"),
          .run = guarded([this] { sortRows(true); }) },
        { .name = "find",
          .text = QStringLiteral("Найти…"),
          .keys = { QKeySequence::Find },
          .run = guarded([this] { openFind(); }) },
        { .name = "findNext",
          .text = QStringLiteral("Найти далее"),
          .keys = { QKeySequence(Qt::Key_F3) },
          .run = guarded([this] { findNext(false); }) },
        { .name = "findPrevious",
          .text = QStringLiteral("Найти назад"),
          .keys = { QKeySequence(Qt::SHIFT | Qt::Key_F3) },
          .run = guarded([this] { findNext(true); }) },
        { .name = "goToRow",
          .text = QStringLiteral("Перейти к строке…"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_G) },
          .run = guarded([this] { openGoToRow(); }) },
    });
    replaceAllAction = m_commands.action("replaceAll");
    sortUpAction = m_commands.action("sortUp");
    sortDownAction = m_commands.action("sortDown");
    findAction = m_commands.action("find");
    findNextAction = m_commands.action("findNext");
    findPreviousAction = m_commands.action("findPrevious");
    goToRowAction = m_commands.action("goToRow");
}

// Rows count from 1 here, with RowCount including the header row, while the model counts from 0.
// With RowCount 5001, row 6000 is clamped to 5000 and scrolled to as model row 4999. The clamp
// needs a list of at least one row; findNext and goToRow call it only once they have a row that
// exists.
void GridCommands::showCell(int col, int row)
{
    row = std::clamp(row, 1, m_list.RowCount() - 1);
    m_grid.setSelection({ col, row, col, row });
    m_grid.scrollTo(m_list.index(row - 1, col), QAbstractItemView::PositionAtCenter);
}

void GridCommands::openFind()
{
    m_findBar->open(FindBar::Find);
}

void GridCommands::openGoToRow()
{
    m_findBar->open(FindBar::GoToRow);
}

void GridCommands::findNext(bool backward)
{
    const QString text = m_findBar->text();
    // Trimming serves only to detect blank text; the finder gets the text as typed, with its
    // spaces. Blank text opens the bar, so F3 works before anything was searched for.
    if (text.trimmed().isEmpty()) {
        openFind();
        return;
    }
    const RowFinder finder(text, m_findBar->wholeCell());
    // The store counts rows from 0: a search from grid row 5 starts at store row 4, and a hit in
    // store row 11 is shown as grid row 12.
    const std::optional<FoundCell> found
        = finder.next(m_list.rowStore(), m_grid.row() - 1, m_grid.col(), backward);
    if (!found) {
        m_statusLine->setMessage(QStringLiteral("Не найдено: «%1»").arg(text));
        return;
    }
    m_statusLine->setMessage(QString());
    showCell(found->col, int(found->row) + 1);
}

void GridCommands::goToRow(const QString &number)
{
    bool ok = false;
    const int row = number.trimmed().toInt(&ok);
    const int rows = m_list.RowCount() - 1;
    // The number must parse whole and fit an int; an empty string, "12a" or an overflowing number
    // leaves ok false. With RowCount 201 there are 200 rows, so "200" is taken and "201" refused.
    // In an empty list rows is 0 and every number is refused. A refusal returns before the bar is
    // closed, so the number can be corrected in place.
    if (!ok || row < 1 || row > rows) {
        m_statusLine->setMessage(QStringLiteral("Нет строки «%1»: в списке строк %2")
                                     .arg(number.trimmed())
                                     .arg(rows));
        return;
    }
    m_statusLine->setMessage(QString());
    m_findBar->close();
    showCell(m_grid.col(), row);
    // The closed bar had the keyboard, so focus goes back to the grid for typing at the new row.
    m_grid.setFocus();
}

void GridCommands::sortRows(bool descending)
{
    const int col = m_grid.col();
    if (m_list.rowStore().size() < sortAtOnceRows) {
        // Dropped directly and not through dropSort, which would tell the user that the sort was
        // cancelled when a newer one is merely replacing it.
        m_sortJob->drop();
        putOrder(sortedRowOrder(m_list.rowStore(), col, descending), col, descending, {});
        return;
    }
    // The column and direction are captured by value, as the current cell may have moved by the
    // time the order comes. The callback runs outside the command's guard and so needs its own. It
    // clears the progress message before putOrder, which returns without a word when the rows are
    // already in order.
    m_sortJob->start(m_list.rowStore(), col, descending,
                     [this, col, descending](std::vector<quint32> order, ReadyOrder ready) {
                         m_statusLine->setMessage(QString());
                         runGuarded(m_dialogs, [&] {
                             putOrder(std::move(order), col, descending, std::move(ready));
                         });
                     });
    m_statusLine->setMessage(QStringLiteral("Упорядочиваю список…"));
}

bool GridCommands::sortPending() const
{
    return m_sortJob->pending();
}

void GridCommands::dropSort()
{
    // This runs on every change to the list, so without a pending sort it must leave the last
    // command's message alone.
    if (!m_sortJob->pending())
        return;
    m_sortJob->drop();
    m_statusLine->setMessage(QStringLiteral("Упорядочение отменено: список изменён"));
}

void GridCommands::putOrder(std::vector<quint32> order, int col, bool descending,
                            ReadyOrder ready)
{
    // An order that maps each place to itself changes nothing and must not add an empty undo step.
    // {0, 1, 2} or an empty order returns here; {0, 2, 1} is found moved at i = 1.
    bool moved = false;
    for (size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != i;
    if (!moved)
        return;
    // QUndoStack takes ownership of the step and runs its redo inside push, so the rows are
    // reordered before this returns.
    m_history->push(new RowOrderStep(
        m_list, [this](int c, int r) { placeCell(c, r); },
        descending ? QStringLiteral("Упорядочить по убыванию")
                   : QStringLiteral("Упорядочить по возрастанию"),
        std::move(order), col, std::move(ready)));
}

void GridCommands::replaceLookAlikesEverywhere()
{
    // The checks know which cells have something to replace: only those are read.
    std::vector<CellEdit> edits;
    // Edits are only gathered in this loop, and the list changes later in one push, so the marks
    // are not altered while they are walked. Both texts are kept for undo, and a cell whose text
    // comes out the same is left out of the step and the count.
    for (const CellPos &at : m_checks->replaceableCells()) {
        const QString text = m_list.CellText(at.col, at.row);
        const QString after = replaceLookAlikesIn(at.col, text);
        if (after != text)
            edits.push_back({ at.col, at.row, text, after });
    }
    const size_t n = edits.size();
    m_statusLine->setMessage(n ? QStringLiteral("Заменено ячеек: %1").arg(n)
                               : QStringLiteral("Заменять нечего"));
    if (n)
        m_history->push(new CellEditsStep(
            m_list, [this](int c, int r) { placeCell(c, r); },
            QStringLiteral("Замена похожими во всём списке"), std::move(edits)));
}
