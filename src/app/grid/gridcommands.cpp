// Grid actions -> list steps on the history (typing arrives from the cell delegate's writer) and
// the list's checks -> marks painted by the delegate. Every action body runs in the guard.
#include "app/grid/gridcommands.h"
#include "app/grid/celldelegate.h"
#include "app/grid/comparewindow.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/importwindow.h"
#include "app/grid/rowsswapstep.h"
#include "list/cellblock.h"
#include "list/cellrows.h"
#include "list/listchecks.h"
#include "list/listcompare.h"
#include "list/liststeps.h"
#include "list/lookalikes.h"
#include "list/unfitcharacters.h"
#include "list/paymentlist.h"
#include "list/savedlists.h"
#include "platform/filereader.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/handlerguard.h"
#include "platform/widgets/topendialog.h"
#include "platform/widgets/tsavedialog.h"
#include "sheet/xlsxexport.h"
#include "settings/workdir.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QUndoStack>

namespace {
const QString sep = fr::Separator;
// The context menu's entries from top to bottom. The destructor deletes actions by this same list
// plus two names of its own, so a command added elsewhere but named in neither place would outlive
// this object with a body that still uses it.
const QStringList kMenu = { "undo",
                            "redo",
                            sep,
                            "copy",
                            "copyList",
                            "paste",
                            sep,
                            "nextError",
                            "previousError",
                            "replaceLookAlikes",
                            "replaceAll",
                            sep,
                            "sortUp",
                            "sortDown",
                            "find",
                            "goToRow",
                            sep,
                            "compareWithList",
                            sep,
                            "importFromSheet",
                            "saveAsSheet" };
} // namespace

GridCommands::GridCommands(DataStringGrid &grid, PaymentList &list, Dialogs &dialogs,
                           const WorkDir &workDir, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_list(list)
    , m_dialogs(dialogs)
    , m_workDir(workDir)
    , m_commands(&grid, Qt::WidgetWithChildrenShortcut)
    , m_checks(new ListChecks(list, this))
    , m_history(new QUndoStack(this))
{
    // The cast relies on DataStringGrid's constructor having installed a CellDelegate; a grid
    // given another delegate would break here, in the destructor and in refreshMarks.
    auto *delegate = static_cast<CellDelegate *>(grid.itemDelegate());
    delegate->setChecks(m_checks);
    delegate->setWriter([this](QWidget *editor, const QModelIndex &index, const QString &text) {
        type(editor, index, text);
    });
    connect(m_checks, &ListChecks::marksChanged, this, [this] { refreshMarks(); });
    // Checking is held back until the grid has begun its first paint, so that a long list does not
    // delay the first screen. The event filter installed on the next line releases it.
    m_checks->holdSlices(true);
    grid.viewport()->installEventFilter(this);

    using fr::Command;
    m_commands.add({
        { .name = "undo",
          .text = QStringLiteral("Отменить"),
          .keys = { QKeySequence::Undo },
          .run = guarded([this] { m_history->undo(); }) },
        { .name = "redo",
          .text = QStringLiteral("Повторить"),
          .keys
          = { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) },
          .run = guarded([this] { m_history->redo(); }) },
        { .name = "copy",
          .text = QStringLiteral("Копировать"),
          .keys = { QKeySequence::Copy },
          .run = guarded([this] { copy(); }) },
        // The grid selects one cell at a time; the whole list is the block a spreadsheet wants.
        { .name = "copyList",
          .text = QStringLiteral("Копировать весь список"),
          .keys = { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) },
          .run = guarded([this] { copyList(); }) },
        { .name = "paste",
          .text = QStringLiteral("Вставить"),
          .keys = { QKeySequence::Paste },
          .run = guarded([this] { paste(); }) },
        { .name = "nextError",
          .text = QStringLiteral("Следующая ошибка"),
          .keys = { QKeySequence(Qt::Key_F8) },
          .run = guarded([this] { nextError(false); }) },
        { .name = "previousError",
          .text = QStringLiteral("Предыдущая ошибка"),
          .keys = { QKeySequence(Qt::SHIFT | Qt::Key_F8) },
          .run = guarded([this] { nextError(true); }) },
        { .name = "replaceLookAlikes",
          .text = QStringLiteral("Заменить похожими"),
          .run = guarded([this] { replaceLookAlikes(); }) },
        { .name = "compareWithList",
          .text = QStringLiteral("Сравнить со списком…"),
          .run = guarded([this] { compareWithList(); }) },
        { .name = "importFromSheet",
          .text = QStringLiteral("Импорт из таблицы…"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_I) },
          .run = guarded([this] { importFromSheet(); }) },
        { .name = "saveAsSheet",
          .text = QStringLiteral("Сохранить как таблицу…"),
          .run = guarded([this] { saveAsSheet(); }) },
    });
    // The lookups go by the names given in the table above, so renaming a command means changing
    // it there, here and in kMenu.
    undoAction = m_commands.action("undo");
    redoAction = m_commands.action("redo");
    copyAction = m_commands.action("copy");
    copyListAction = m_commands.action("copyList");
    pasteAction = m_commands.action("paste");
    nextErrorAction = m_commands.action("nextError");
    previousErrorAction = m_commands.action("previousError");
    replaceAction = m_commands.action("replaceLookAlikes");
    compareAction = m_commands.action("compareWithList");
    importAction = m_commands.action("importFromSheet");
    saveSheetAction = m_commands.action("saveAsSheet");
    makeFindActions();
    connect(m_history, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(m_history, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    // The stack signals only changes of its state. It starts empty, so both actions have to be
    // disabled by hand once; after that the two connections keep them right.
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);

    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(pos); });
}

bool GridCommands::eventFilter(QObject *watched, QEvent *event)
{
    // This works once: the filter removes itself at the first paint of the viewport. The release
    // waits for the next turn of the event loop, so that the paint is finished first, and it is
    // dropped if m_checks is gone by then. Returning false lets the paint go on as usual.
    if (event->type() == QEvent::Paint && watched == m_grid.viewport()) {
        // The first screen is on its way: the marks may come now, slice by slice.
        m_grid.viewport()->removeEventFilter(this);
        QTimer::singleShot(0, m_checks, [checks = m_checks] { checks->holdSlices(false); });
    }
    return false;
}

GridCommands::~GridCommands()
{
    // The grid outlives this: its delegate must no longer write through the history.
    auto *delegate = static_cast<CellDelegate *>(m_grid.itemDelegate());
    // m_checks is a child of this object and is deleted right after this body, so the delegate
    // must let go of the pointer now.
    delegate->setChecks(nullptr);
    delegate->setWriter({});
    // The actions are the grid's, and their bodies use this.
    qDeleteAll(m_commands.actions(kMenu + QStringList{ "findNext", "findPrevious" }));
}

// Wraps an action's body so that it runs through runGuarded with this object's dialogs. The body
// is moved into the returned function, which can be called repeatedly but must not outlive this
// object.
std::function<void()> GridCommands::guarded(std::function<void()> body)
{
    return [this, body = std::move(body)] { runGuarded(m_dialogs, body); };
}

void GridCommands::showMenu(const QPoint &pos)
{
    // A right click on a cell outside the selection moves the selection there first, so that the
    // commands act on the cell under the pointer; a click inside a selected block leaves the block
    // alone. Model rows count from 0 and the grid's from 1, hence the added 1.
    const QModelIndex at = m_grid.indexAt(pos);
    if (at.isValid() && at != m_grid.currentIndex() && !m_grid.selectionModel()->isSelected(at))
        m_grid.setSelection({ at.column(), at.row() + 1, at.column(), at.row() + 1 });
    const TGridRect s = m_grid.selection();
    // The replace entry is offered if at least one selected cell would change. Both loops stop at
    // the first such cell, so a large selection is scanned in full only when nothing before its
    // last cell can be replaced.
    bool replaceable = false;
    for (int r = s.top; r <= s.bottom && !replaceable; ++r)
        for (int c = s.left; c <= s.right && !replaceable; ++c)
            replaceable = replaceLookAlikesIn(c, m_list.CellText(c, r)) != m_list.CellText(c, r);
    replaceAction->setEnabled(replaceable);
    QMenu menu(&m_grid);
    m_commands.fill(&menu, kMenu);
    if (recentMenu) {
        menu.addSeparator();
        menu.addMenu(recentMenu);
    }
    menu.exec(m_grid.viewport()->mapToGlobal(pos));
    // The disabled state was meant for this one showing of the menu. exec returns after the menu
    // has closed, and replaceLookAlikes makes the same test itself when it is started in another
    // way.
    replaceAction->setEnabled(true);
}

void GridCommands::clearHistory()
{
    // Emptying the stack also disables undo and redo, through the signals connected in the
    // constructor.
    m_history->clear();
}

void GridCommands::putRows(RowStore &&rows, const QString &text)
{
    // QUndoStack::push takes ownership of the step and calls its redo() at once, so there is no
    // separate call here to carry it out. The same holds for the other steps pushed in this class.
    m_history->push(new RowsSwapStep(
        m_list, [this](int c, int r) { placeCell(c, r); }, text, std::move(rows), 1));
}

void GridCommands::placeCell(int col, int row)
{
    // Steps may ask for a row that the list no longer has. RowCount includes the header, so with
    // three data rows it is 4, and a request for row 9 becomes row 3, which is model row 2. At
    // least one data row must exist, since std::clamp needs its upper bound to be no less than the
    // lower.
    row = std::clamp(row, 1, m_list.RowCount() - 1);
    m_grid.setSelection({ col, row, col, row });
    // setSelection deliberately does not scroll, so the cell is brought into view separately.
    m_grid.scrollTo(m_list.index(row - 1, col));
}

void GridCommands::type(QWidget *editor, const QModelIndex &index, const QString &text)
{
    const QString before = index.data(Qt::EditRole).toString();
    // A step that changes nothing must not be pushed: it would add an empty undo and throw away
    // the steps that could still be redone.
    if (before == text)
        return;
    m_history->push(new TypingStep(
        m_list, [this](int c, int r) { placeCell(c, r); }, CellDelegate::session(editor),
        index.column(), index.row() + 1, before, text));
}

void GridCommands::appendRow()
{
    m_history->push(new AppendRowStep(m_list, [this](int c, int r) { placeCell(c, r); }));
}

void GridCommands::deleteRow(int row)
{
    // Row 0 is the header and RowCount lies one past the last data row; both are ignored, with no
    // step left on the history.
    if (row < 1 || row >= m_list.RowCount())
        return;
    m_history->push(new DeleteRowStep(
        m_list, [this](int c, int r) { placeCell(c, r); }, row));
}

void GridCommands::swapRows(int from, int to)
{
    m_history->push(new SwapRowsStep(
        m_list, [this](int c, int r) { placeCell(c, r); }, from, to));
}

void GridCommands::nextError(bool backward)
{
    // The marks are made slice by slice, so the checks are completed before the search; otherwise
    // an error in a part not yet checked could be passed over.
    m_checks->complete();
    const std::optional<CellPos> to = m_checks->nextStop({ m_grid.col(), m_grid.row() }, backward);
    if (!to) {
        m_dialogs.showMessage(QStringLiteral("В списке нет отмеченных ячеек и ошибочных сумм."));
        return;
    }
    showCell(to->col, to->row);
    m_grid.setFocus();
    // The rectangle is taken after the move to the cell, because that move can shift the rows on
    // the screen. The tip then appears at the cell's lower left corner.
    const QRect cell = m_grid.visualRect(m_list.index(to->row - 1, to->col));
    QToolTip::showText(m_grid.viewport()->mapToGlobal(cell.bottomLeft()),
                       m_checks->stopText(to->col, to->row), &m_grid);
}

void GridCommands::copy()
{
    const TGridRect s = m_grid.selection();
    if (s.left == s.right && s.top == s.bottom) {
        // One cell: the editor's own copy of the text selected in it, as ever.
        if (auto *editor = qobject_cast<QLineEdit *>(m_grid.indexWidget(m_grid.currentIndex())))
            editor->copy();
        // With no editor open the clipboard stays as it was.
        return;
    }
    copyCells(s);
}

void GridCommands::copyList()
{
    // Columns 0 to 5 and rows from 1: the header's titles are not copied.
    copyCells({ 0, 1, 5, m_list.RowCount() - 1 });
}

void GridCommands::copyCells(const TGridRect &s)
{
    const CellBlock block = readCellBlock(m_list, s.left, s.top, s.right, s.bottom);
    QGuiApplication::clipboard()->setText(formatCellBlock(block));
}

void GridCommands::paste()
{
    const int col = m_grid.col(), row = m_grid.row();
    // The rows go straight into their compact form as they are read: a block of a million rows
    // is never a million string lists at once.
    auto block = std::make_unique<CellRows>();
    // The widest row seen so far. Once it would run past the last column, rows are no longer
    // stored, but reading goes on so that the message can give the full width. With six columns, a
    // three-cell row pasted at column 4 makes 4 + 3 = 7, so the paste is refused and the message
    // says that 2 columns remain.
    int width = 0;
    {
        // The inner scope releases this copy of the clipboard's text before the step is built, so
        // a large paste does not hold it any longer than needed.
        const QString text = QGuiApplication::clipboard()->text();
        forEachCellRow(text, [&](const QStringList &cells) {
            width = std::max(width, int(cells.size()));
            if (col + width <= PaymentList::ColCount)
                block->append(cells);
        });
    }
    auto *editor = qobject_cast<QLineEdit *>(m_grid.indexWidget(m_grid.currentIndex()));
    if (block->size() == 1 && width == 1) {
        // One value goes into the cell as typing does: at the cursor of the open editor.
        if (editor)
            editor->insert(block->text(0, 0));
        else
            m_history->push(new CellsStep(
                m_list, [this](int c, int r) { placeCell(c, r); }, QStringLiteral("Вставка"), col,
                row, std::move(block)));
        return;
    }
    // A block that is too wide is refused as a whole. The list has not been touched yet, since the
    // rows were collected aside. The message takes the column's title from row 0, the header.
    if (col + width > PaymentList::ColCount) {
        m_dialogs.showMessage(
            QStringLiteral("Вставляемый блок шире таблицы: в нем столбцов — %1, а от столбца "
                           "«%2» до конца таблицы — %3. Ничего не изменено.")
                .arg(width)
                .arg(m_list.CellText(col, 0))
                .arg(PaymentList::ColCount - col));
        return;
    }
    m_history->push(new CellsStep(
        m_list, [this](int c, int r) { placeCell(c, r); }, QStringLiteral("Вставка"), col, row,
        std::move(block)));
}

// Builds the whole selected rectangle with its replacements and puts it in as one step, so a
// single undo brings back all of it. Cells without look-alikes go in with their own text, because
// the block has to stay rectangular.
void GridCommands::replaceLookAlikes()
{
    const TGridRect s = m_grid.selection();
    auto block = std::make_unique<CellRows>();
    bool any = false;
    QStringList row;
    for (int r = s.top; r <= s.bottom; ++r) {
        row.clear();
        for (int c = s.left; c <= s.right; ++c) {
            const QString text = m_list.CellText(c, r);
            row << replaceLookAlikesIn(c, text);
            any = any || row.last() != text;
        }
        block->append(row);
    }
    // With nothing replaced no step is pushed, which keeps the steps waiting for redo.
    if (!any)
        return;
    m_history->push(new CellsStep(
        m_list, [this](int c, int r) { placeCell(c, r); }, QStringLiteral("Замена похожими"),
        s.left, s.top, std::move(block)));
}

void GridCommands::compareWithList()
{
    TOpenDialog dialog(m_dialogs);
    dialog.Filter = QStringLiteral("Файлы данных|*.s??|Все файлы|*.*");
    dialog.Options = ofHideReadOnly | ofEnableSizing;
    dialog.InitialDir = savedListsFolder(m_workDir);
    if (!dialog.Execute())
        return;
    compareWithFile(dialog.FileName);
}

void GridCommands::compareWithFile(const QString &path)
{
    // CompareWindow expects its caller to have tried the file, as it reads it later on a thread of
    // its own. The check therefore comes before the window is made.
    checkReadable(path);
    auto *window = new CompareWindow(m_list, path, m_grid.window());
    connect(window, &CompareWindow::goToRow, this, [this](int row) {
        // The list may have become shorter since it was compared; placeCell then settles on its
        // last row. The comparison stays above the main window, so the latter is raised and
        // activated before the grid takes the focus.
        placeCell(PaymentList::ColSurname, row);
        m_grid.window()->raise();
        m_grid.window()->activateWindow();
        m_grid.setFocus();
    });
    // Remembers the latest window. An earlier comparison is not closed by a new one.
    m_compareWindow = window;
    window->show();
}

void GridCommands::importFromSheet()
{
    TOpenDialog dialog(m_dialogs);
    dialog.Filter = QStringLiteral("Таблицы|*.xlsx;*.ods;*.xls;*.csv;*.txt|Все файлы|*.*");
    dialog.Options = ofHideReadOnly | ofEnableSizing;
    dialog.InitialDir = m_workDir.path();
    if (dialog.Execute())
        importFile(dialog.FileName);
}

void GridCommands::importFile(const QString &path)
{
    auto *window = new ImportWindow(path, m_grid.window());
    connect(window, &ImportWindow::importRows, this,
            [this](const ImportResult &result, bool replace) {
                // The window sends its rows long after the action that opened it has returned, so
                // that action's guard no longer covers this call and it needs one of its own.
                runGuarded(m_dialogs, [&] { putImported(result, replace); });
            });
    m_importWindow = window;
    window->show();
}

void GridCommands::putImported(const ImportResult &result, bool replace)
{
    // The list after the step is built aside; the step then swaps it in, and undo swaps back.
    int keep = replace ? 0 : m_list.RowCount() - 1;
    // A single data row may be just the blank one of a new list. It is dropped if its cells hold
    // nothing but white space, so the import starts at row 1 instead of below an empty row.
    if (keep == 1) {
        bool empty = true;
        for (int c = 0; c < PaymentList::ColCount; ++c)
            empty = empty && m_list.CellText(c, 1).trimmed().isEmpty();
        if (empty)
            keep = 0; // the one empty row of a new list is no row to keep
    }
    RowStore rows;
    // Store rows count from 0 and list rows from 1. With three rows kept and two imported, the
    // store has five: 0 to 2 come from list rows 1 to 3, and 3 and 4 from the import, whose first
    // row is then list row 4, that is keep + 1.
    rows.resize(keep + qsizetype(result.rows.size()));
    for (int r = 0; r < keep; ++r)
        rows.setRow(r, m_list.rowTexts(r + 1));
    for (size_t i = 0; i < result.rows.size(); ++i)
        rows.setRow(keep + qsizetype(i), result.rows[i]);
    m_history->push(new RowsSwapStep(
        m_list, [this](int c, int r) { placeCell(c, r); },
        replace ? QStringLiteral("Импорт") : QStringLiteral("Импорт в конец"), std::move(rows),
        keep + 1));
    // Goes to the first imported row. If nothing was added to a list of three rows, keep + 1 is 4
    // and placeCell brings it back to 3.
    placeCell(PaymentList::ColBranch, keep + 1);
    m_grid.setFocus();
}

void GridCommands::saveAsSheet()
{
    TSaveDialog dialog(m_dialogs);
    dialog.Filter = QStringLiteral("Книга Excel|*.xlsx");
    dialog.DefaultExt = QStringLiteral("xlsx");
    dialog.InitialDir = m_workDir.path();
    // FileName works both ways: it is the suggested name before Execute and the chosen path after
    // it.
    dialog.FileName = QStringLiteral("vedom.xlsx");
    if (dialog.Execute())
        SaveListAsXlsx(m_list, dialog.FileName);
}

ImportWindow *GridCommands::lastImportWindow() const
{
    // qobject_cast passes a null pointer on as null, so callers must expect null when there is no
    // window.
    return qobject_cast<ImportWindow *>(m_importWindow.data());
}

CompareWindow *GridCommands::lastCompareWindow() const
{
    return qobject_cast<CompareWindow *>(m_compareWindow.data());
}

void GridCommands::refreshMarks()
{
    // Repainting the viewport renews the marks of the painted cells. The open editor is a widget
    // of its own lying over the current cell, so it has to be decorated separately or it would
    // keep its old mark.
    m_grid.viewport()->update();
    if (QWidget *editor = m_grid.indexWidget(m_grid.currentIndex()))
        static_cast<CellDelegate *>(m_grid.itemDelegate())->decorate(editor, m_grid.currentIndex());
}
