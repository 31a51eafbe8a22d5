#pragma once
// What the grid offers beyond typing: the marks of the list's checks with their tooltips, the
// walk from error to error, clipboard blocks, the history of changes, look-alike replacement and
// the comparison with a saved list. Its actions live in the grid's context menu and answer their
// standard shortcuts.
#include "engine/windows/commandtable.h"
#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class CompareWindow;
class FindBar;
class GridStatusLine;
class ImportWindow;
struct ImportResult;
class DataStringGrid;
class Dialogs;
class ListChecks;
class PaymentList;
class QAction;
class QMenu;
struct ReadyOrder;
class RowSortJob;
class RowStore;
class QModelIndex;
class QUndoStack;
class QWidget;
struct TGridRect;
class WorkDir;

class GridCommands : public QObject
{
    Q_OBJECT
public:
    GridCommands(DataStringGrid &grid, PaymentList &list, Dialogs &dialogs, const WorkDir &workDir,
                 QObject *parent = nullptr);
    ~GridCommands() override;

    ListChecks &checks() { return *m_checks; }
    QUndoStack &history() { return *m_history; }
    void clearHistory();
    // A whole other list in place of the one on screen (a file opened, the amounts cleared, a
    // kept copy restored), as one step whose undo brings the rows back as they were kept.
    void putRows(RowStore &&rows, const QString &text);
    // The context menu's last entry, when set (the lists opened lately).
    QMenu *recentMenu = nullptr;

    // The row commands, as steps of the history.
    void appendRow();
    void deleteRow(int row);
    void swapRows(int from, int to);

    void nextError(bool backward);
    // Makes the cell current, scrolled to the middle of the view: a cell the user looks for.
    void showCell(int col, int row);
    void copy();
    void copyList();
    void paste();
    void replaceLookAlikes();
    // Every cell of the list that has a look-alike to replace, as one step; the count is said in
    // the line under the grid.
    void replaceLookAlikesEverywhere();
    // The rows sorted by the current cell's column, as one step. A list of sortAtOnceRows rows
    // or more is sorted on a worker while the window goes on, the line under the grid saying so;
    // any change to the list before the order comes (an edit, rows put in or taken out, an undo,
    // another list) drops it, and a second sort takes the place of the first.
    void sortRows(bool descending);
    int sortAtOnceRows = 100000;
    bool sortPending() const;
    // The find bar's commands (gridfind.cpp).
    void openFind();
    void openGoToRow();
    void findNext(bool backward);
    void goToRow(const QString &number);
    FindBar *findBar() const { return m_findBar; }
    GridStatusLine *statusLine() const { return m_statusLine; }
    void compareWithList();
    // A spreadsheet into the list: asks for the file, or takes the one given (a file dropped on
    // the window), and opens the import window on it.
    void importFromSheet();
    void importFile(const QString &path);
    void saveAsSheet();
    void compareWithFile(const QString &path); // the comparison window on that saved list

    QAction *undoAction = nullptr, *redoAction = nullptr, *copyAction = nullptr,
            *copyListAction = nullptr, *pasteAction = nullptr, *nextErrorAction = nullptr,
            *previousErrorAction = nullptr, *replaceAction = nullptr, *compareAction = nullptr,
            *importAction = nullptr, *saveSheetAction = nullptr, *replaceAllAction = nullptr,
            *sortUpAction = nullptr, *sortDownAction = nullptr, *findAction = nullptr,
            *findNextAction = nullptr, *findPreviousAction = nullptr, *goToRowAction = nullptr;
    // The last comparison window opened, for tests.
    CompareWindow *lastCompareWindow() const;
    ImportWindow *lastImportWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A command's body in the guard, so a failure ends it with the error box.
    std::function<void()> guarded(std::function<void()> body);
    void showMenu(const QPoint &pos);
    void placeCell(int col, int row);
    void makeFindActions();
    void copyCells(const TGridRect &cells);
    void type(QWidget *editor, const QModelIndex &index, const QString &text);
    void refreshMarks();
    void putImported(const ImportResult &result, bool replace);
    void putOrder(std::vector<quint32> order, int col, bool descending, ReadyOrder ready);
    void dropSort();

    DataStringGrid &m_grid;
    PaymentList &m_list;
    Dialogs &m_dialogs;
    const WorkDir &m_workDir;
    fr::CommandTable m_commands;
    ListChecks *m_checks;
    QUndoStack *m_history;
    QPointer<QObject> m_compareWindow;
    QPointer<QObject> m_importWindow;
    FindBar *m_findBar = nullptr;
    GridStatusLine *m_statusLine = nullptr;
    RowSortJob *m_sortJob = nullptr;
};
