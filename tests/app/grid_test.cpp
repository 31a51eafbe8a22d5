// The grid's editor: always open on the current cell, each keystroke in the list at once, Tab
// from cell to cell, Esc restores the cell, row operations end the edit first.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "app/typing.h"
#include <QLineEdit>
#include <QTest>

// Shows the started window, gives the grid the focus, and drives the line edit inside the current
// cell with key events while reading the list directly, so the tests see whether editor and list
// agree. Cells are addressed column first, then row, and row 0 is the header: CellText(1, 2) is
// the second column of the second data row. The editor is looked up anew after moves, because it
// belongs to the current cell.
class Grid : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        form().show();
        form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
        grid()->setFocus();
        QApplication::processEvents();
    }
    ::DataStringGrid *grid() { return child<::DataStringGrid>("DataStringGrid"); }
    QLineEdit *editor()
    {
        // Pending events run first so that an editor opened through the event queue is in place.
        // The result is null when the current cell has no line edit, so tests assert it before
        // use.
        QApplication::processEvents();
        return qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->currentIndex()));
    }
};

TEST_F(Grid, EditorIsOpenOnTheCurrentCellAndEveryKeyIsInTheList)
{
    // The four numbers are left, top, right and bottom; equal pairs choose the single cell in
    // column 1, row 2.
    grid()->setSelection({ 1, 2, 1, 2 });
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "Петрова");
    editor()->end(false);
    QTest::keyClick(editor(), 'a');
    EXPECT_EQ(list().CellText(1, 2), "Петроваa");
    QTest::keyClick(editor(), Qt::Key_Backspace);
    EXPECT_EQ(list().CellText(1, 2), "Петрова");
    // Typing in the middle keeps the cursor where it is.
    editor()->setCursorPosition(1);
    // From position 1 the two letters leave the cursor at 1 + 2 = 3. Setting the editor's whole
    // text anew on each key would throw the cursor to the end.
    typeText(editor(), "xy");
    EXPECT_EQ(list().CellText(1, 2), "Пxyетрова");
    EXPECT_EQ(editor()->cursorPosition(), 3);
}

TEST_F(Grid, TabMovesToTheNextCellWithItsEditor)
{
    grid()->setSelection({ 4, 1, 4, 1 });
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(grid()->col(), 5);
    EXPECT_EQ(grid()->row(), 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "1500.00");
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(grid()->col(), 0);
    EXPECT_EQ(grid()->row(), 2);
}

TEST_F(Grid, EscapeRestoresTheCellAsItWasWhenEditingBegan)
{
    grid()->setSelection({ 2, 1, 2, 1 });
    ASSERT_NE(editor(), nullptr);
    editor()->end(false);
    typeText(editor(), "zz");
    // The list already holds the typed text, so Esc has to write the old value back and not merely
    // drop the editor.
    EXPECT_EQ(list().CellText(2, 1), "Иванzz");
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(list().CellText(2, 1), "Иван");
}

TEST_F(Grid, SwapWhileEditingShowsTheNewContents)
{
    grid()->setSelection({ 1, 2, 1, 2 });
    ASSERT_NE(editor(), nullptr);
    // The editor is open on row 2 and the current cell stays there, so the editor must take over
    // the surname that came down from row 1.
    list().SwapRows(2, 1);
    QApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "Иванов");
    EXPECT_EQ(list().CellText(1, 1), "Петрова");
}

TEST_F(Grid, DownArrowInTheEditorMovesToTheNextRow)
{
    grid()->setSelection({ 1, 1, 1, 1 });
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(grid()->row(), 2);
    EXPECT_EQ(grid()->col(), 1);
}

TEST_F(Grid, LoadKeepsTheCurrentRowInsideTheList)
{
    grid()->setSelection({ 3, 3, 3, 3 });
    while (list().RowCount() < 20)
        list().AppendRow();
    grid()->setTopRow(11); // as adding a row leaves it, beyond the ordinary scroll range
    writeList("five.s01",
              { { "1", "А", "Б", "В", "1", "1" },
                { "1", "Г", "Д", "Е", "1", "1" },
                { "1", "Ж", "З", "И", "1", "1" },
                { "1", "К", "Л", "М", "1", "1" },
                { "1", "Н", "О", "П", "1", "1" } });
    dialogs.answerOpen(path("five.s01"));
    form().BitBtnOpenClick();
    QTest::qWait(20);
    EXPECT_EQ(grid()->row(), 3);
    EXPECT_EQ(grid()->col(), 3);
    EXPECT_EQ(grid()->topRow(), 1);
    EXPECT_EQ(grid()->rowAt(0) + 1, 1);
}
