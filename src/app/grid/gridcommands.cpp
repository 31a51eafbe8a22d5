// Grid actions -> list steps on the history (typing arrives from the cell delegate's writer) and
// the list's checks -> marks painted by the delegate. Every action body runs in the guard.
#include "app/grid/gridcommands.h"
#include "app/grid/celldelegate.h"
#include "app/grid/comparewindow.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/importwindow.h"
#include "app/grid/listundo.h"
#include "app/grid/rowsswapstep.h"
#include "list/cellblock.h"
#include "list/listchecks.h"
#include "list/listcompare.h"
#include "list/oemfit.h"
#include "list/paymentlist.h"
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

GridCommands::GridCommands(DataStringGrid &grid, PaymentList &list, Dialogs &dialogs,
                           const WorkDir &workDir, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_list(list)
    , m_dialogs(dialogs)
    , m_workDir(workDir)
    , m_checks(new ListChecks(list, this))
    , m_history(new QUndoStack(this))
{
    auto *delegate = static_cast<CellDelegate *>(grid.itemDelegate());
    delegate->setChecks(m_checks);
    delegate->setWriter([this](QWidget *editor, const QModelIndex &index, const QString &text) {
        type(editor, index, text);
    });
    connect(m_checks, &ListChecks::marksChanged, this, [this] { refreshMarks(); });
    m_checks->holdSlices(true);
    grid.viewport()->installEventFilter(this);

    UndoAction = action(QStringLiteral("Отменить"), [this] { m_history->undo(); });
    UndoAction->setShortcut(QKeySequence::Undo);
    RedoAction = action(QStringLiteral("Повторить"), [this] { m_history->redo(); });
    RedoAction->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    CopyAction = action(QStringLiteral("Копировать"), [this] { copy(); });
    CopyAction->setShortcut(QKeySequence::Copy);
    // The grid selects one cell at a time; the whole list is the block a spreadsheet wants.
    CopyListAction = action(QStringLiteral("Копировать весь список"), [this] { copyList(); });
    CopyListAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    PasteAction = action(QStringLiteral("Вставить"), [this] { paste(); });
    PasteAction->setShortcut(QKeySequence::Paste);
    NextErrorAction = action(QStringLiteral("Следующая ошибка"), [this] { nextError(false); });
    NextErrorAction->setShortcut(QKeySequence(Qt::Key_F8));
    PreviousErrorAction = action(QStringLiteral("Предыдущая ошибка"), [this] { nextError(true); });
    PreviousErrorAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    ReplaceAction = action(QStringLiteral("Заменить похожими"), [this] { replaceLookAlikes(); });
    CompareAction = action(QStringLiteral("Сравнить со списком…"), [this] { compareWithList(); });
    ImportAction = action(QStringLiteral("Импорт из таблицы…"), [this] { importFromSheet(); });
    ImportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    SaveSheetAction = action(QStringLiteral("Сохранить как таблицу…"), [this] { saveAsSheet(); });
    connect(m_history, &QUndoStack::canUndoChanged, UndoAction, &QAction::setEnabled);
    connect(m_history, &QUndoStack::canRedoChanged, RedoAction, &QAction::setEnabled);
    UndoAction->setEnabled(false);
    RedoAction->setEnabled(false);

    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(pos); });
}

bool GridCommands::eventFilter(QObject *watched, QEvent *event)
{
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
    delegate->setChecks(nullptr);
    delegate->setWriter({});
}

QAction *GridCommands::action(const QString &text, std::function<void()> run)
{
    auto *a = new QAction(text, &m_grid);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [this, run] { runGuarded(m_dialogs, run); });
    m_grid.addAction(a);
    return a;
}

void GridCommands::showMenu(const QPoint &pos)
{
    const QModelIndex at = m_grid.indexAt(pos);
    if (at.isValid() && at != m_grid.currentIndex() && !m_grid.selectionModel()->isSelected(at))
        m_grid.setSelection({ at.column(), at.row() + 1, at.column(), at.row() + 1 });
    const TGridRect s = m_grid.Selection();
    bool replaceable = false;
    for (int r = s.Top; r <= s.Bottom && !replaceable; ++r)
        for (int c = s.Left; c <= s.Right && !replaceable; ++c)
            replaceable = hasLookAlikes(m_list.CellText(c, r));
    ReplaceAction->setEnabled(replaceable);
    QMenu menu(&m_grid);
    menu.addAction(UndoAction);
    menu.addAction(RedoAction);
    menu.addSeparator();
    menu.addAction(CopyAction);
    menu.addAction(CopyListAction);
    menu.addAction(PasteAction);
    menu.addSeparator();
    menu.addAction(NextErrorAction);
    menu.addAction(PreviousErrorAction);
    menu.addAction(ReplaceAction);
    menu.addSeparator();
    menu.addAction(CompareAction);
    menu.addSeparator();
    menu.addAction(ImportAction);
    menu.addAction(SaveSheetAction);
    menu.exec(m_grid.viewport()->mapToGlobal(pos));
    ReplaceAction->setEnabled(true);
}

void GridCommands::clearHistory()
{
    m_history->clear();
}

void GridCommands::placeCell(int col, int row)
{
    row = std::clamp(row, 1, m_list.RowCount() - 1);
    m_grid.setSelection({ col, row, col, row });
    m_grid.scrollTo(m_list.index(row - 1, col));
}

void GridCommands::type(QWidget *editor, const QModelIndex &index, const QString &text)
{
    const QString before = index.data(Qt::EditRole).toString();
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
    m_checks->complete();
    const std::optional<CellPos> to = m_checks->nextStop({ m_grid.Col(), m_grid.Row() }, backward);
    if (!to) {
        m_dialogs.showMessage(QStringLiteral("В списке нет отмеченных ячеек и ошибочных сумм."));
        return;
    }
    placeCell(to->col, to->row);
    m_grid.setFocus();
    const QRect cell = m_grid.visualRect(m_list.index(to->row - 1, to->col));
    QToolTip::showText(m_grid.viewport()->mapToGlobal(cell.bottomLeft()),
                       m_checks->stopText(to->col, to->row), &m_grid);
}

void GridCommands::copy()
{
    const TGridRect s = m_grid.Selection();
    if (s.Left == s.Right && s.Top == s.Bottom) {
        // One cell: the editor's own copy of the text selected in it, as ever.
        if (auto *editor = qobject_cast<QLineEdit *>(m_grid.indexWidget(m_grid.currentIndex())))
            editor->copy();
        return;
    }
    copyCells(s);
}

void GridCommands::copyList()
{
    copyCells({ 0, 1, 5, m_list.RowCount() - 1 });
}

void GridCommands::copyCells(const TGridRect &s)
{
    CellBlock block;
    block.reserve(s.Bottom - s.Top + 1);
    for (int r = s.Top; r <= s.Bottom; ++r) {
        QStringList row;
        for (int c = s.Left; c <= s.Right; ++c)
            row << m_list.CellText(c, r);
        block << row;
    }
    QGuiApplication::clipboard()->setText(formatCellBlock(block));
}

void GridCommands::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    const CellBlock block = parseCellBlock(text);
    const int col = m_grid.Col(), row = m_grid.Row();
    auto *editor = qobject_cast<QLineEdit *>(m_grid.indexWidget(m_grid.currentIndex()));
    if (isSingleCell(block)) {
        // One value goes into the cell as typing does: at the cursor of the open editor.
        if (editor)
            editor->insert(block[0][0]);
        else
            m_history->push(new CellsStep(
                m_list, [this](int c, int r) { placeCell(c, r); }, QStringLiteral("Вставка"), col,
                row, block));
        return;
    }
    const int width = blockWidth(block);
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
        block));
}

void GridCommands::replaceLookAlikes()
{
    const TGridRect s = m_grid.Selection();
    CellBlock block;
    bool any = false;
    for (int r = s.Top; r <= s.Bottom; ++r) {
        QStringList row;
        for (int c = s.Left; c <= s.Right; ++c) {
            const QString text = m_list.CellText(c, r);
            row << ::replaceLookAlikes(text);
            any = any || row.last() != text;
        }
        block << row;
    }
    if (!any)
        return;
    m_history->push(new CellsStep(
        m_list, [this](int c, int r) { placeCell(c, r); }, QStringLiteral("Замена похожими"),
        s.Left, s.Top, block));
}

void GridCommands::compareWithList()
{
    TOpenDialog dialog(m_dialogs);
    dialog.Filter = QStringLiteral("Файлы данных|*.s??|Все файлы|*.*");
    dialog.Options = ofHideReadOnly | ofEnableSizing;
    dialog.InitialDir = m_workDir.join(QStringLiteral("saved"));
    if (!dialog.Execute())
        return;
    const QString path = dialog.FileName;
    checkReadable(path);
    auto *window = new CompareWindow(m_list, path, m_grid.window());
    connect(window, &CompareWindow::goToRow, this, [this](int row) {
        placeCell(PaymentList::ColSurname, row);
        m_grid.window()->raise();
        m_grid.window()->activateWindow();
        m_grid.setFocus();
    });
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
                runGuarded(m_dialogs, [&] { putImported(result, replace); });
            });
    m_importWindow = window;
    window->show();
}

void GridCommands::putImported(const ImportResult &result, bool replace)
{
    // The list after the step is built aside; the step then swaps it in, and undo swaps back.
    int keep = replace ? 0 : m_list.RowCount() - 1;
    if (keep == 1) {
        bool empty = true;
        for (int c = 0; c < PaymentList::ColCount; ++c)
            empty = empty && m_list.CellText(c, 1).trimmed().isEmpty();
        if (empty)
            keep = 0; // the one empty row of a new list is no row to keep
    }
    RowStore rows;
    rows.resize(keep + qsizetype(result.rows.size()));
    for (int r = 0; r < keep; ++r)
        rows.setRow(r, m_list.RowTexts(r + 1));
    for (size_t i = 0; i < result.rows.size(); ++i)
        rows.setRow(keep + qsizetype(i), result.rows[i]);
    m_history->push(new RowsSwapStep(
        m_list, [this](int c, int r) { placeCell(c, r); },
        replace ? QStringLiteral("Импорт") : QStringLiteral("Импорт в конец"), std::move(rows),
        keep + 1));
    placeCell(PaymentList::ColBranch, keep + 1);
    m_grid.setFocus();
}

void GridCommands::saveAsSheet()
{
    TSaveDialog dialog(m_dialogs);
    dialog.Filter = QStringLiteral("Книга Excel|*.xlsx");
    dialog.DefaultExt = QStringLiteral("xlsx");
    dialog.InitialDir = m_workDir.path();
    dialog.FileName = QStringLiteral("vedom.xlsx");
    if (dialog.Execute())
        SaveListAsXlsx(m_list, dialog.FileName);
}

ImportWindow *GridCommands::lastImportWindow() const
{
    return qobject_cast<ImportWindow *>(m_importWindow.data());
}

CompareWindow *GridCommands::lastCompareWindow() const
{
    return qobject_cast<CompareWindow *>(m_compareWindow.data());
}

void GridCommands::refreshMarks()
{
    m_grid.viewport()->update();
    if (QWidget *editor = m_grid.indexWidget(m_grid.currentIndex()))
        static_cast<CellDelegate *>(m_grid.itemDelegate())->decorate(editor, m_grid.currentIndex());
}
