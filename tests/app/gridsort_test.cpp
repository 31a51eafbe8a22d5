// A long list's sort through the window: made on a worker while the window goes on, applied as
// one step when ready, dropped by a change made meanwhile; the window closed while it runs.
#include "app/grid/gridstatusline.h"
#include "app/grid/rowsortjob.h"
#include "app/typing.h"
#include "showngrid.h"
#include <QUndoStack>

class GridSort : public ShownGrid
{
protected:
    const QStringList texts { "Ёлкин", "Иванов", "ельцин", "Жуков", "", "Абрамов", "Ершов" };
    const QStringList up { "Абрамов", "ельцин", "Ершов", "Ёлкин", "Жуков", "Иванов", "" };

    void SetUp() override
    {
        ShownGrid::SetUp();
        // Every list counts as long here: seven rows stand for a million.
        commands().sortAtOnceRows = 2;
        list().setRowCount(int(texts.size()) + 1);
        for (int r = 0; r < texts.size(); ++r) {
            list().setCellText(1, r + 1, texts[r]);
            list().setCellText(2, r + 1, texts[r]); // the other cells follow their rows
        }
        commands().history().clear();
        goTo(1, 2);
    }
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r < list().RowCount(); ++r)
            out << list().CellText(col, r);
        return out;
    }
    QString message() { return child<GridStatusLine>("GridStatusLine")->message(); }
    RowSortJob *job() { return commands().findChild<RowSortJob *>(); }
    // Until every worker has reported, dropped ones too.
    void waitForWorkers() { ASSERT_TRUE(QTest::qWaitFor([&] { return !job()->working(); })); }
};

TEST_F(GridSort, TheOrderComesAsOneStepThatCtrlZUndoes)
{
    commands().sortUpAction->trigger();
    EXPECT_TRUE(commands().sortPending());
    EXPECT_EQ(message(), "Упорядочиваю список…");
    EXPECT_EQ(column(1), texts); // not yet
    ASSERT_TRUE(QTest::qWaitFor([&] { return !commands().sortPending(); }));
    EXPECT_EQ(column(1), up);
    EXPECT_EQ(column(2), up);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(commands().history().count(), 1);
    goTo(1, 2);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(column(1), texts);
    EXPECT_EQ(column(2), texts);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(column(1), up);
    // The rows the worker put in order are the list's own now: they take edits.
    goTo(2, 1);
    typeText(editor(), "а");
    EXPECT_EQ(list().CellText(2, 1), "Абрамова");
    EXPECT_EQ(list().CellText(1, 1), "Абрамов");
}

TEST_F(GridSort, AnEditWhileTheSortRunsDropsIt)
{
    commands().sortUpAction->trigger();
    ASSERT_TRUE(commands().sortPending());
    typeText(editor(), "ов");
    EXPECT_FALSE(commands().sortPending());
    EXPECT_EQ(message(), "Упорядочение отменено: список изменён");
    waitForWorkers();
    QApplication::processEvents();
    QStringList edited = texts;
    edited[1] += "ов";
    EXPECT_EQ(column(1), edited);
    EXPECT_EQ(column(2), texts);
}

TEST_F(GridSort, ASecondSortTakesThePlaceOfTheFirst)
{
    commands().sortUpAction->trigger();
    commands().sortDownAction->trigger();
    waitForWorkers();
    QApplication::processEvents();
    EXPECT_FALSE(commands().sortPending());
    EXPECT_EQ(column(1),
              QStringList({ "Иванов", "Жуков", "Ёлкин", "Ершов", "ельцин", "Абрамов", "" }));
    EXPECT_EQ(commands().history().count(), 1);
}

TEST_F(GridSort, ClosingTheWindowWhileTheSortRunsIsSafe)
{
    commands().sortUpAction->trigger();
    ASSERT_TRUE(commands().sortPending());
    gridModelTester.reset();
    windows->Form1->hide();
    windows.reset(); // the worker's report, if it has not come, goes nowhere
    QTest::qWait(50);
    QApplication::processEvents();
}
