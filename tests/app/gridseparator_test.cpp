// The list file's field separator typed or pasted into a cell: the cell is marked, the check
// names the row, Save, Make default and the export write nothing, and "Заменить похожими" turns
// it into "/".
#include "app/typing.h"
#include "list/listchecks.h"
#include "showngrid.h"
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>

class GridSeparator : public ShownGrid
{
protected:
    void click(const char *name)
    {
        child<QPushButton>(name)->click();
        backToWindow();
    }
    // Each command that writes the list, tried with the separator in a cell: none writes a byte.
    void expectNothingWritten()
    {
        const QByteArray defaultList = readBytes("vedom.dat");
        ASSERT_TRUE(QDir().mkpath(path("floppy")));
        click("BitBtnFlop");
        dialogs.answerSave(path("saved/mine.s05"));
        click("BitBtnSave");
        dialogs.answerBox(IDNO); // keep the amounts, were the question asked
        click("BitBtnMakeDefault");
        EXPECT_EQ(readBytes("vedom.dat"), defaultList);
        EXPECT_FALSE(QFileInfo::exists(path("saved/mine.s05")));
        EXPECT_TRUE(QDir(path("floppy")).isEmpty());
        EXPECT_EQ(dialogs.messages, QStringList(3, "В списке обнаружены ошибки!!!"));
        EXPECT_FALSE(form().controlTotals().ok);
        EXPECT_TRUE(
            form().controlTotals().errorText.contains("Знак | разделяет поля в файле банка"));
        EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 1);
        dialogs.clear();
        child<QTabWidget>("PageControlTab")->setCurrentIndex(0);
        backToWindow();
    }
};

TEST_F(GridSeparator, TypedItMarksTheCellStopsEverySaveAndIsReplacedBySlash)
{
    QLineEdit *e = goTo(1, 2);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    typeText(e, "Ab|cd");
    EXPECT_EQ(list().CellText(1, 2), "Ab|cd");
    EXPECT_TRUE(commands().checks().isMarked(1, 2));
    EXPECT_EQ(e->toolTip(), "знак | разделяет поля в файле банка");
    expectNothingWritten();
    goTo(1, 2);
    commands().replaceAction->trigger();
    EXPECT_EQ(list().CellText(1, 2), "Ab/cd");
    EXPECT_FALSE(commands().checks().isMarked(1, 2));
    // Now the list goes out whole, one field a column.
    dialogs.answerSave(path("saved/mine.s05"));
    click("BitBtnSave");
    EXPECT_TRUE(readBytes("saved/mine.s05").contains("|Ab/cd|"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GridSeparator, PastedItMarksEachCellAndUndoingThePasteLetsTheListBeSaved)
{
    goTo(1, 3);
    QGuiApplication::clipboard()->setText("Си|доров\tП|ётр\n");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list().CellText(1, 3), "Си|доров");
    EXPECT_EQ(list().CellText(2, 3), "П|ётр");
    EXPECT_TRUE(commands().checks().isMarked(1, 3));
    EXPECT_TRUE(commands().checks().isMarked(2, 3));
    EXPECT_EQ(commands().checks().toolTip(2, 3), "знак | разделяет поля в файле банка");
    expectNothingWritten();
    goTo(1, 3);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list().CellText(1, 3), "Сидоров");
    EXPECT_FALSE(commands().checks().isMarked(1, 3));
    dialogs.answerSave(path("saved/mine.s05"));
    click("BitBtnSave");
    EXPECT_TRUE(QFileInfo::exists(path("saved/mine.s05")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
