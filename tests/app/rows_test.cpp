// Row commands through the window's buttons, with the grid's selection, top row and focus, and
// the deletion dialog driven as a real modal window.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "app/modal.h"
#include "app/typing.h"
#include "dialogs/tdelform.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// Clicks the add, delete and move buttons of the started program, then compares the list with the
// grid's selection, top row and current cell. The list begins with three data rows. List and grid
// count rows from 1, below heading row 0, while the model's indexes count data rows from 0, so
// list row r is index(r - 1). A deletion blocks inside the click until its dialog closes, so the
// code that answers the dialog must be set up first; it leaves the dialog's text in memoSeen for
// the test to read.
class RowCommands : public StartedApp
{
protected:
    ::DataStringGrid *grid() { return child<::DataStringGrid>("DataStringGrid"); }
    // Starts at row 1 because row 0 holds the column headings.
    QStringList surnames()
    {
        QStringList s;
        for (int r = 1; r < list().RowCount(); ++r)
            s << list().CellText(1, r);
        return s;
    }
    // The rectangle is left, top, right, bottom, so selectRow(3, 5) selects the one cell { 5, 3,
    // 5, 3 }.
    void selectRow(int row, int col = 1) { grid()->setSelection({ col, row, col, row }); }
    void clickDelete(bool confirm)
    {
        // The memo is read before a button is clicked, while the dialog is still open.
        whenModal<TDelForm>([this, confirm](TDelForm *dialog) {
            memoSeen = dialog->MemoCurData->toPlainText();
            (confirm ? dialog->BitBtnDel : dialog->BitBtnCancel)->click();
        });
        child<QPushButton>("BitBtnDelStr")->click();
    }
    QString memoSeen;
};

TEST_F(RowCommands, AddRowMakesTheNewRowCurrentAndFocused)
{
    form().show();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    // Focus starts on another button, so the focus check below can pass only if adding the row
    // moved it.
    child<QPushButton>("BitBtnOpen")->setFocus();
    child<QPushButton>("BitBtnAddStr")->click();
    EXPECT_EQ(list().RowCount(), 5);
    EXPECT_FALSE(grid()->visualRect(grid()->model()->index(3, 0)).isEmpty()); // the grid shows it
    // Three data rows become four, so the new one is row 4, selected in column 0.
    EXPECT_EQ(grid()->selection(), (TGridRect { 0, 4, 0, 4 }));
    EXPECT_EQ(grid()->topRow(), 1);
    // The focus may be on the grid itself or on the cell editor inside it.
    EXPECT_TRUE(grid()->hasFocus() || grid()->isAncestorOf(QApplication::focusWidget()));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(list().CellText(c, 4), "");
}

TEST_F(RowCommands, AddingARowPutsItNinthFromTheTopOnceTheViewIsLaidOut)
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    // Data rows after the addition -> the top row, the larger of RowCount - 9 and 1.
    const std::pair<int, int> cases[] = { { 4, 1 },   { 9, 1 },   { 10, 2 },  { 13, 5 },
                                          { 19, 11 }, { 31, 23 }, { 60, 52 }, { 20, 12 } };
    for (const auto &[rows, top] : cases) {
        // RowCount includes the heading, so the two loops leave rows - 1 data rows and the click
        // adds the last. For { 10, 2 }: RowCount goes from 10 to 11, and 11 - 9 = 2.
        while (list().RowCount() > rows)
            list().DeleteRow(list().RowCount() - 1);
        while (list().RowCount() < rows)
            list().AppendRow();
        // Each case starts from the top, so a scroll left by the case before cannot give the right
        // answer by chance.
        grid()->setTopRow(1);
        QTest::qWait(20);
        child<QPushButton>("BitBtnAddStr")->click();
        // Checked now and again after the wait, since a later layout pass could move the view.
        EXPECT_EQ(grid()->topRow(), top) << rows << " data rows, at once";
        QTest::qWait(50); // the layout passes that follow the new row
        EXPECT_EQ(list().RowCount() - 1, rows);
        EXPECT_EQ(grid()->topRow(), top) << rows << " data rows";
        // topRow() is what the grid reports and rowAt(0) is what lies at the top edge, counted
        // from 0; the two must agree.
        EXPECT_EQ(grid()->rowAt(0) + 1, top) << rows << " data rows: the row drawn at the top";
        EXPECT_EQ(grid()->selection().top, rows);
        EXPECT_TRUE(
            grid()->viewport()->rect().contains(grid()->visualRect(list().index(rows - 1, 0))))
            << rows << " data rows: the new row is in view";
        if (QWidget *editor = grid()->indexWidget(grid()->currentIndex()))
            EXPECT_EQ(editor->geometry().top(), grid()->visualRect(list().index(rows - 1, 0)).top())
                << rows << " data rows: the editor on the new row";
    }
    // The user scrolls from there (20 data rows, top row 12): one row up, then to the start.
    QScrollBar *bar = grid()->verticalScrollBar();
    // One single step is one row, so 12 becomes 11.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QTest::qWait(20);
    EXPECT_EQ(grid()->topRow(), 11);
    EXPECT_EQ(grid()->rowAt(0) + 1, 11);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QTest::qWait(20);
    EXPECT_EQ(grid()->topRow(), 1);
    EXPECT_EQ(grid()->rowAt(0) + 1, 1);
}

TEST_F(RowCommands, RowsAddedAtTheEndOfAMillionRowListAreCurrentAndInView)
{
    gridModelTester.reset(); // its walk of every cell on a reset is not what is tested here
    list().replaceDataRows(QVector<PaymentList::Row>(1'000'000));
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QTest::qWait(20);
    // Each addition finds the rows' places where the one before left them.
    for (int i = 1; i <= 3; ++i) {
        child<QPushButton>("BitBtnAddStr")->click();
        QTest::qWait(20);
        const int rows = list().RowCount() - 1;
        // Fatal, because the expected positions below are worked out from this count.
        ASSERT_EQ(rows, 1'000'000 + i);
        EXPECT_EQ(grid()->selection(), (TGridRect { 0, rows, 0, rows })) << i;
        // The same rule as for short lists: RowCount - 9 is rows - 8, so 1,000,001 data rows put
        // row 999,993 at the top.
        EXPECT_EQ(grid()->topRow(), rows - 8) << i;
        EXPECT_EQ(grid()->rowAt(0) + 1, rows - 8) << i << ": the row drawn at the top";
        const QRect added = grid()->visualRect(list().index(rows - 1, 0));
        EXPECT_TRUE(grid()->viewport()->rect().contains(added)) << i << ": the new row in view";
        // Model index rows - 9 is the top row and rows - 1 the new one, eight row heights lower.
        // This checks pixel positions far down the list.
        EXPECT_EQ(added.top(), grid()->visualRect(list().index(rows - 9, 0)).top()
                      + 8 * DataStringGrid::RowHeight)
            << i;
        // The way back, from a pixel to a row, must give the same row.
        EXPECT_EQ(grid()->rowAt(added.center().y()), rows - 1) << i;
        QWidget *editor = grid()->indexWidget(grid()->currentIndex());
        ASSERT_NE(editor, nullptr) << i;
        EXPECT_EQ(editor->geometry().top(), added.top()) << i << ": the editor on the new row";
    }
}

TEST_F(RowCommands, DeleteConfirmedRemovesTheRowAndShowsItsLines)
{
    form().show();
    selectRow(2);
    clickDelete(true);
    // The memo has four lines: the first column, the three name columns joined by spaces, the
    // account and the amount.
    EXPECT_EQ(memoSeen, "1\nПетрова Анна Сергеевна\n40817810000000000002\n2500.50");
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Сидоров" }));
}

TEST_F(RowCommands, DeleteCancelledOrClosedChangesNothing)
{
    form().show();
    selectRow(1);
    clickDelete(false);
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Петрова", "Сидоров" }));
    // The second try closes the dialog as a window, without either button, and must count as a
    // refusal.
    whenModal<TDelForm>([](TDelForm *dialog) { dialog->close(); });
    child<QPushButton>("BitBtnDelStr")->click();
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Петрова", "Сидоров" }));
}

TEST_F(RowCommands, DeletingTheOnlyRowLeavesOneEmptyRow)
{
    form().show();
    // Deleted from the bottom up, so row 2 still has its number when its turn comes.
    list().DeleteRow(3);
    list().DeleteRow(2);
    selectRow(1);
    clickDelete(true);
    // The heading and one blank row remain; the list does not become empty.
    EXPECT_EQ(list().RowCount(), 2);
    EXPECT_EQ(surnames(), (QStringList { "" }));
}

TEST_F(RowCommands, DialogShowsTheTypingInProgress)
{
    form().show();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    grid()->setFocus();
    selectRow(3, 5);
    QApplication::processEvents();
    ASSERT_TRUE(grid()->isEditing());
    auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    // Selecting the old amount makes the typing replace it instead of adding to it.
    editor->selectAll();
    typeText(editor, "77.5");
    // The list has the text before Enter is pressed, which is why the dialog can show it while the
    // editor is open.
    EXPECT_EQ(list().CellText(5, 3), "77.5");
    ASSERT_TRUE(grid()->isEditing());
    clickDelete(false);
    EXPECT_EQ(memoSeen, "2\nСидоров Пётр Ильич\n40817810000000000003\n77.5");
}

TEST_F(RowCommands, MoveUpCarriesTheRowAndSelectsItAcross)
{
    form().show();
    selectRow(3);
    child<QToolButton>("SpeedButtonUp")->click();
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Сидоров", "Петрова" }));
    // A move selects the row across columns 0 to 5 and makes column 5 current, though a single
    // cell was selected before.
    EXPECT_EQ(grid()->selection(), (TGridRect { 0, 2, 5, 2 }));
    EXPECT_EQ(grid()->col(), 5);
    child<QToolButton>("SpeedButtonUp")->click();
    EXPECT_EQ(surnames(), (QStringList { "Сидоров", "Иванов", "Петрова" }));
    EXPECT_EQ(grid()->selection(), (TGridRect { 0, 1, 5, 1 }));
    // At the top nothing changes, not even the selection.
    child<QToolButton>("SpeedButtonUp")->click();
    EXPECT_EQ(surnames(), (QStringList { "Сидоров", "Иванов", "Петрова" }));
    EXPECT_EQ(grid()->selection(), (TGridRect { 0, 1, 5, 1 }));
}

TEST_F(RowCommands, MoveDownStopsAtTheLastRow)
{
    form().show();
    selectRow(2, 3);
    child<QToolButton>("SpeedButtonDown")->click();
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Сидоров", "Петрова" }));
    EXPECT_EQ(grid()->selection(), (TGridRect { 0, 3, 5, 3 }));
    // Row 3 is the last, so this click changes neither the order nor the selection.
    child<QToolButton>("SpeedButtonDown")->click();
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Сидоров", "Петрова" }));
    EXPECT_EQ(grid()->selection(), (TGridRect { 0, 3, 5, 3 }));
}

TEST_F(RowCommands, MovesDoNotScrollOrTakeFocus)
{
    form().show();
    while (list().RowCount() < 60)
        list().AppendRow();
    list().setCellText(1, 40, "Далёкий");
    selectRow(40);
    // Set after the selection, so 30 is the starting point whatever selecting row 40 did to the
    // view.
    grid()->setTopRow(30);
    child<QToolButton>("SpeedButtonDown")->click();
    EXPECT_EQ(list().CellText(1, 41), "Далёкий");
    EXPECT_EQ(grid()->topRow(), 30);
    // A click() from code never moves the focus, so the button's policy is checked instead.
    EXPECT_EQ(child<QToolButton>("SpeedButtonUp")->focusPolicy(), Qt::NoFocus);
}

TEST_F(RowCommands, OneRowListMovesNeitherWay)
{
    form().show();
    list().DeleteRow(3);
    list().DeleteRow(2);
    selectRow(1);
    child<QToolButton>("SpeedButtonUp")->click();
    child<QToolButton>("SpeedButtonDown")->click();
    EXPECT_EQ(surnames(), (QStringList { "Иванов" }));
    // Still the single cell; a move would have left { 0, 1, 5, 1 }.
    EXPECT_EQ(grid()->selection(), (TGridRect { 1, 1, 1, 1 }));
}

TEST_F(RowCommands, DeletingTheLastRowMovesTheCurrentCellUp)
{
    form().show();
    selectRow(3, 2);
    clickDelete(true);
    EXPECT_EQ(list().RowCount(), 3);
    // Row 3 is gone, so the current cell goes to row 2 and keeps its column.
    EXPECT_EQ(grid()->row(), 2);
    EXPECT_EQ(grid()->col(), 2);
}
