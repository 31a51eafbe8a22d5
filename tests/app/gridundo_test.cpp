// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y through the window: typing (one step per cell edit), pasting
// and the row commands, each one step; so are opening a list and clearing the default's amounts.
#include "app/modal.h"
#include "app/typing.h"
#include "dialogs/tdelform.h"
#include "list/cellblock.h"
#include "showngrid.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>

// Changes the list through the window, by keys, buttons and dialogs, then walks the undo history
// back and forth and compares cells, rows and the number of steps. The undo and redo helpers send
// key presses, so the shortcuts are tested along with the history. The history's count() includes
// steps that are undone but can still be redone, so it tells how many steps were made, not where
// the history stands. Answers to dialogs are set up before the click that asks for them.
class GridUndo : public ShownGrid
{
protected:
    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void redoY() { press(Qt::Key_Y, Qt::ControlModifier); }
    // Row 0 is the header, so the names start at row 1 and the length of the result is the number
    // of people's rows.
    QStringList surnames()
    {
        QStringList s;
        for (int r = 1; r < list().RowCount(); ++r)
            s << list().CellText(1, r);
        return s;
    }
};

TEST_F(GridUndo, TypingInACellIsOneStepAndUndoReturnsToTheCell)
{
    typeText(goTo(1, 1), "ых");
    typeText(goTo(2, 3), "!");
    // Three typed characters in two cells make two steps: typing in one cell is gathered into one
    // step, and another cell starts the next.
    EXPECT_EQ(commands().history().count(), 2);
    undo();
    EXPECT_EQ(list().CellText(2, 3), "Пётр");
    EXPECT_EQ(list().CellText(1, 1), "Ивановых");
    undo();
    EXPECT_EQ(list().CellText(1, 1), "Иванов");
    // Undo also goes to the cell it changed, and the editor open there must show the restored
    // text, not the typed one.
    EXPECT_EQ(grid()->col(), 1);
    EXPECT_EQ(grid()->row(), 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "Иванов");
    redo();
    EXPECT_EQ(list().CellText(1, 1), "Ивановых");
    redoY();
    EXPECT_EQ(list().CellText(2, 3), "Пётр!");
    redo(); // nothing left to redo
    EXPECT_EQ(list().CellText(2, 3), "Пётр!");
}

TEST_F(GridUndo, EscapeAfterTypingLeavesNoStep)
{
    QLineEdit *e = goTo(2, 1);
    typeText(e, "zz");
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(list().CellText(2, 1), "Иван");
    // Zero means the step is gone, not merely undone: an undone step would still count and could
    // be redone.
    EXPECT_EQ(commands().history().count(), 0);
}

TEST_F(GridUndo, PasteIsOneStepAndItsRowsGoWithIt)
{
    goTo(1, 3);
    // Pasted at row 3, the last one: the first line overwrites it and the other two add rows 4 and
    // 5. The line break at the end adds no row.
    QGuiApplication::clipboard()->setText("А\tБ\nВ\tГ\nД\tЕ\n");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Петрова", "А", "В", "Д" }));
    undo();
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Петрова", "Сидоров" }));
    EXPECT_EQ(list().CellText(2, 3), "Пётр");
    redo();
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Петрова", "А", "В", "Д" }));
    EXPECT_EQ(list().CellText(2, 5), "Е");
}

TEST_F(GridUndo, UndoAndRedoOfAPasteGiveBackEveryTextExactly)
{
    // Texts the compact form keeps as bytes and those it keeps aside: characters the code page
    // lacks, one beyond the BMP, a cell too long for a record, blanks and control codes at the
    // ends, a quoted tab; ragged rows, over the list's end and past it.
    const QString longCell = QString(70000, QChar(u'ж')) + "!";
    list().setCellText(2, 2, "  Анна\u00A0€ ");
    list().setCellText(3, 3, longCell);
    const auto all = [this] {
        QVector<QStringList> rows;
        for (int r = 1; r < list().RowCount(); ++r)
            rows << rowTexts(r);
        return rows;
    };
    const QVector<QStringList> before = all();
    // Five rows of one to four cells, pasted at column 1, row 2: they cover rows 2 and 3 and add
    // rows 4 to 6. The long text lands on one that differs only by its last character, so a mix-up
    // of old and new would show.
    const CellBlock block = { { "Ёж’", "\U0001F600x", "" },
                              { "\x01a\x1F", " ", longCell + "2", "1,5" },
                              { "\t", "z" },
                              { "", "", "", "" },
                              { "д\u00A0д" } };
    goTo(1, 2);
    QGuiApplication::clipboard()->setText(formatCellBlock(block));
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(list().RowCount(), 7);
    // Builds the expected list: old rows are kept, new ones start with six empty cells. A short
    // block row leaves the cells to its right alone, but an empty cell within the block does clear
    // its target, as the third cell of the first block row does in row 2.
    QVector<QStringList> after = before;
    after.resize(6, QStringList(6, QString()));
    for (int r = 0; r < block.size(); ++r)
        for (int c = 0; c < block[r].size(); ++c)
            after[1 + r][1 + c] = block[r][c];
    // EXPECT_TRUE keeps texts of 70000 characters out of a failure's output.
    EXPECT_TRUE(all() == after);
    undo();
    EXPECT_EQ(list().RowCount(), 4);
    EXPECT_TRUE(all() == before);
    redo();
    EXPECT_TRUE(all() == after);
    undo();
    EXPECT_TRUE(all() == before);
}

// Makes four steps in this order: a row added, 9 typed into it, Петрова moved up, Петрова deleted.
// Each undo is checked against the state just before its step.
TEST_F(GridUndo, RowCommandsAreStepsOfTheirOwn)
{
    child<QPushButton>("BitBtnAddStr")->click();
    typeText(editor(), "9");
    goTo(1, 2);
    child<QToolButton>("SpeedButtonUp")->click();
    goTo(1, 1);
    whenModal<TDelForm>([](TDelForm *dialog) { dialog->BitBtnDel->click(); });
    child<QPushButton>("BitBtnDelStr")->click();
    backToWindow();
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Сидоров", "" }));
    undo(); // the deletion
    EXPECT_EQ(surnames(), (QStringList { "Петрова", "Иванов", "Сидоров", "" }));
    EXPECT_EQ(
        rowTexts(1),
        (QStringList { "1", "Петрова", "Анна", "Сергеевна", "40817810000000000002", "2500.50" }));
    undo(); // the move
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Петрова", "Сидоров", "" }));
    undo(); // the typing
    EXPECT_EQ(list().CellText(0, 4), "");
    undo(); // the added row
    EXPECT_EQ(list().RowCount(), 4);
    for (int i = 0; i < 4; ++i)
        redoY();
    // Redoing all four ends in the same list. The added row is now row 3 instead of 4, as the
    // deletion above moved it up.
    EXPECT_EQ(surnames(), (QStringList { "Иванов", "Сидоров", "" }));
    EXPECT_EQ(list().CellText(0, 3), "9");
}

TEST_F(GridUndo, DeletingTheOnlyRowIsUndoneToItsTexts)
{
    // The rows below move up after each deletion, so deleting row 2 repeatedly leaves the header
    // and row 1.
    while (list().RowCount() > 2)
        list().DeleteRow(2);
    commands().clearHistory();
    goTo(1, 1);
    whenModal<TDelForm>([](TDelForm *dialog) { dialog->BitBtnDel->click(); });
    child<QPushButton>("BitBtnDelStr")->click();
    backToWindow();
    // Deleting the only row empties its cells and keeps the row, so undo has texts to restore but
    // no row to insert.
    EXPECT_EQ(rowTexts(1), (QStringList { "", "", "", "", "", "" }));
    undo();
    EXPECT_EQ(
        rowTexts(1),
        (QStringList { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1500.00" }));
    EXPECT_EQ(list().RowCount(), 2);
}

TEST_F(GridUndo, OpeningAListAndMakingTheDefaultAreUndoSteps)
{
    typeText(goTo(1, 1), "x");
    writeList("saved/other.s01", { { "5", "Орлов", "Олег", "", "40817810000000000005", "1" } });
    dialogs.answerOpen(path("saved/other.s01"));
    child<QPushButton>("BitBtnOpen")->click();
    EXPECT_EQ(list().CellText(1, 1), "Орлов");
    EXPECT_EQ(commands().history().count(), 2);
    grid()->setFocus();
    undo();
    EXPECT_EQ(list().CellText(1, 1), "Ивановx");

    // Opening the list must be redone before typing: a new step on the undone state would drop it
    // from the history, and the count of 3 below would not be reached.
    redo();
    typeText(goTo(1, 1), "у");
    dialogs.answerBox(IDNO);
    child<QPushButton>("BitBtnMakeDefault")->click();
    EXPECT_EQ(commands().history().count(), 3); // no amounts cleared, no step
    EXPECT_EQ(list().CellText(1, 1), "Орлову");
    // Yes clears the amounts, which changes the list and so makes the fourth step.
    dialogs.answerBox(IDYES);
    child<QPushButton>("BitBtnMakeDefault")->click();
    EXPECT_EQ(commands().history().count(), 4);
    EXPECT_EQ(list().CellText(5, 1), "");
}
