// Ctrl+V of a spreadsheet block and Ctrl+C of a selected block through the window, with the
// application's clipboard (the X clipboard itself is proven by the xclip test).
#include "app/typing.h"
#include "showngrid.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

// Puts text on the clipboard, presses the shortcuts in the shown window, and compares whole rows
// of the list or the clipboard's text. A block is spread from the current cell, a tab leading to
// the next column and a line end to the next row, while a single value goes into the open editor.
// Copied rows end with a line end too, and a paste must not take the last one for an extra row, or
// a copied list would grow when pasted back.
class GridClipboard : public ShownGrid
{
protected:
    void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        press(Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(GridClipboard, BlockFillsRightAndDownAddingRows)
{
    goTo(4, 3);
    paste("40817810000000000009\t10.50\n40817810000000000010\t20\n\t30\n");
    EXPECT_EQ(list().RowCount(), 6);
    EXPECT_EQ(rowTexts(3),
              (QStringList { "2", "Сидоров", "Пётр", "Ильич", "40817810000000000009", "10.50" }));
    EXPECT_EQ(rowTexts(4), (QStringList { "", "", "", "", "40817810000000000010", "20" }));
    EXPECT_EQ(rowTexts(5), (QStringList { "", "", "", "", "", "30" }));
    EXPECT_EQ(rowTexts(2)[4], "40817810000000000002");
    // The current cell stays where the block began, its editor showing the pasted text.
    EXPECT_EQ(grid()->row(), 3);
    EXPECT_EQ(grid()->col(), 4);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "40817810000000000009");
}

TEST_F(GridClipboard, RaggedBlockLeavesCellsBeyondShortRowsAlone)
{
    goTo(1, 1);
    paste("А\tБ\tВ\nГ\n");
    EXPECT_EQ(rowTexts(1), (QStringList { "1", "А", "Б", "В", "40817810000000000001", "1500.00" }));
    // The second line has one field, so row 2 changes in column 1 and keeps its other texts.
    EXPECT_EQ(rowTexts(2),
              (QStringList { "1", "Г", "Анна", "Сергеевна", "40817810000000000002", "2500.50" }));
}

TEST_F(GridClipboard, BlockWiderThanTheRestOfTheTableIsRefusedAndChangesNothing)
{
    goTo(3, 2);
    const QVector<QStringList> before = { rowTexts(1), rowTexts(2), rowTexts(3) };
    paste("a\tb\tc\td\n");
    EXPECT_EQ(dialogs.messages,
              QStringList { "Вставляемый блок шире таблицы: в нем столбцов — 4, а от столбца "
                            "«Отчество» до конца таблицы — 3. Ничего не изменено." });
    EXPECT_EQ((QVector<QStringList> { rowTexts(1), rowTexts(2), rowTexts(3) }), before);
    EXPECT_EQ(list().RowCount(), 4);
    EXPECT_FALSE(commands().undoAction->isEnabled());
}

TEST_F(GridClipboard, SingleValueGoesIntoTheEditorAtTheCursor)
{
    QLineEdit *e = goTo(1, 2);
    ASSERT_NE(e, nullptr);
    e->setCursorPosition(3);
    // The line end does not make this a block: XY is inserted at position 3, the cursor ends at 5,
    // and the row below stays as it was.
    paste("XY\n");
    EXPECT_EQ(list().CellText(1, 2), "ПетXYрова");
    EXPECT_EQ(list().CellText(2, 2), "Анна");
    EXPECT_EQ(editor()->cursorPosition(), 5);
}

TEST_F(GridClipboard, CopyOfTheSelectedRowIsTabSeparated)
{
    goTo(1, 2);
    child<QToolButton>("SpeedButtonUp")->click(); // selects the moved row across all six columns
    QApplication::processEvents();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "1\tПетрова\tАнна\tСергеевна\t40817810000000000002\t2500.50\n");
}

TEST_F(GridClipboard, CopyOfTheWholeListPastesBackUnchanged)
{
    goTo(2, 2);
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    // Three line ends for three data rows: the header is not copied.
    EXPECT_EQ(copied.count('\n'), 3);
    EXPECT_TRUE(copied.startsWith("1\tИванов\t")) << copied.toStdString();
    const QVector<QStringList> before = { rowTexts(1), rowTexts(2), rowTexts(3) };
    // Six columns fit only from column 0; from any other column the block would be refused as too
    // wide.
    goTo(0, 1);
    paste(copied);
    EXPECT_EQ(list().RowCount(), 4);
    EXPECT_EQ((QVector<QStringList> { rowTexts(1), rowTexts(2), rowTexts(3) }), before);
}

TEST_F(GridClipboard, CopyInOneCellCopiesTheEditorsSelection)
{
    // A known text beforehand shows that the final value came from this copy.
    QGuiApplication::clipboard()->setText("before");
    QLineEdit *e = goTo(1, 1);
    ASSERT_NE(e, nullptr);
    // The first three letters of the surname are selected, and they arrive without a tab or line
    // end, unlike a copied row.
    e->setSelection(0, 3);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ива");
}
