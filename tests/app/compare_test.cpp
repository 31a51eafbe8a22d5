// "Сравнить со списком…" through the window: the saved file chosen in the open dialog, the
// people and totals the comparison window lists, the threshold, and a double-click to the row.
#include "app/grid/comparewindow.h"
#include "showngrid.h"
#include <QAction>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <sys/stat.h>

// Sets up a saved list and a current list that differ in every way the comparison reports, one
// person for each kind of change and one unchanged. The tests queue the answer of the open dialog,
// trigger the command and then wait, because the result arrives from another thread. They read the
// outcome from the window's table model, so rows come in the order in which they are displayed.
class CompareList : public ShownGrid
{
protected:
    void SetUp() override
    {
        ShownGrid::SetUp();
        // A month ago: Иванов the same, Петрова paid less, Сидоров under another account, Орлов
        // still there.
        writeList("saved/old.s01",
                  { { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1500.00" },
                    { "1", "Петрова", "Анна", "Сергеевна", "40817810000000000002", "2000" },
                    { "2", "Сидоров", "Пётр", "Ильич", "40817810000000000099", "100" },
                    { "3", "Орлов", "Олег", "", "40817810000000000005", "70" } });
        // Row 0 is the header and three people are there already, so the appended row has index 4.
        list().AppendRow();
        const QStringList kim = { "4", "Ким", "Ли", "", "40817810000000000007", "50" };
        for (int c = 0; c < 6; ++c)
            list().setCellText(c, 4, kim[c]);
    }
    // The answer has to be queued before the trigger, since the command asks for the file while it
    // runs. Returns null when no window was opened, so callers assert on the result before using
    // it.
    CompareWindow *compare()
    {
        dialogs.answerOpen(path("saved/old.s01"));
        commands().compareAction->trigger();
        CompareWindow *w = commands().lastCompareWindow();
        if (w)
            waitCompared(w);
        return w;
    }
    // The comparison runs on a thread of its own.
    static void waitCompared(CompareWindow *w)
    {
        // qWaitFor keeps the event loop running while it polls, which lets the finished result be
        // delivered. A timeout marks the test as failed but does not stop it.
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isComparing(); }, 10000));
    }
    // The first click of a double-click, then the second.
    static void doubleClick(QTableView *view, const QPoint &at)
    {
        // A real double-click reaches the widget as a full click followed by the double-click
        // event, and both are sent here in that order.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // One string per row, the cells joined with '|', so an empty cell shows as two adjacent bars.
    static QStringList shown(const CompareWindow *w)
    {
        QStringList out;
        const QAbstractItemModel *m = w->People->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(CompareList, ListsWhoIsNewGoneAndChangedWithTotalsAndCounts)
{
    CompareWindow *w = compare();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs.opens.size(), 1);
    EXPECT_EQ(dialogs.opens[0].initialDir, path("saved"));
    EXPECT_EQ(w->windowTitle(), "Сравнение со списком old.s01");
    // The cells are the kind of change, the row in this list, the row in the saved one, the name,
    // old and new account, old and new amount. Ким has no saved row and Орлов no current one, so
    // those cells are empty. Иванов is the same in both lists and does not appear.
    EXPECT_EQ(shown(w),
              (QStringList { "изменилась сумма|2|2|Петрова Анна Сергеевна|40817810000000000002|"
                             "40817810000000000002|2000|2500.50",
                             "сменился счет|3|3|Сидоров Пётр Ильич|40817810000000000099|"
                             "40817810000000000003|100|100",
                             "новый|4||Ким Ли||40817810000000000007||50",
                             "выбыл||4|Орлов Олег|40817810000000000005||70|" }));
    // The unchanged person still counts in the totals: 1500 + 2500.50 + 100 + 50 = 4150.50 here,
    // and 1500 + 2000 + 100 + 70 = 3670 in the saved list.
    EXPECT_EQ(w->LabelSummary->text(),
              "Этот список: записей 4, сумма 4150.50.\n"
              "Список old.s01: записей 4, сумма 3670.00.\n"
              "Новых: 1, выбывших: 1, со сменой счета: 1, с изменением суммы: 1.");
    // Петрова's 25 % is within a 30 % threshold.
    w->EditPercent->setValue(30);
    // A new threshold starts another comparison, so the table may be read only after a second
    // wait. Петрова's rise is 500.50 on 2000, about 25 %, and the row goes away.
    waitCompared(w);
    EXPECT_EQ(shown(w).size(), 3);
    EXPECT_TRUE(w->LabelSummary->text().endsWith("с изменением суммы: 0."));
}

TEST_F(CompareList, DoubleClickGoesToThePersonsRow)
{
    CompareWindow *w = compare();
    ASSERT_NE(w, nullptr);
    // The cell rectangles used for the clicks are only meaningful once the window has been laid
    // out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTableView *people = w->People;
    const QRect sidorov = people->visualRect(people->model()->index(1, 3));
    doubleClick(people, sidorov.center());
    // Сидоров is the second row of the comparison but row 3 of the grid, which shows that the jump
    // uses the person's place in the list and not the place in the table.
    EXPECT_EQ(grid()->row(), 3);
    EXPECT_EQ(grid()->col(), 1);
    // A person who is gone has no row to go to.
    const QRect orlov = people->visualRect(people->model()->index(3, 3));
    doubleClick(people, orlov.center());
    // The grid stays on the row chosen by the previous double-click.
    EXPECT_EQ(grid()->row(), 3);
}

TEST_F(CompareList, AFileThatCannotBeReadIsReportedAndNoWindowOpens)
{
    dialogs.answerOpen(path("saved/missing.s01"));
    commands().compareAction->trigger();
    EXPECT_EQ(dialogs.errors, QStringList { "File not found." });
    EXPECT_EQ(commands().lastCompareWindow(), nullptr);
}

TEST_F(CompareList, APipeIsReportedAndNoWindowOpens)
{
    // Opening a pipe for reading blocks until somebody writes to it, so it has to be recognised
    // before it is opened; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("saved/pipe.s01")).constData(), 0644), 0);
    dialogs.answerOpen(path("saved/pipe.s01"));
    commands().compareAction->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(path("saved/pipe.s01") + " — не обычный файл"))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(commands().lastCompareWindow(), nullptr);
}

TEST_F(CompareList, CancelledChoiceOpensNothing)
{
    dialogs.cancelOpen();
    commands().compareAction->trigger();
    EXPECT_EQ(commands().lastCompareWindow(), nullptr);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The order is checked through the model, which covers text, amounts and row numbers, with an
// empty cell in two of the columns.
TEST_F(CompareList, SortsByAnyColumnBothWays)
{
    CompareWindow *w = compare();
    ASSERT_NE(w, nullptr);
    const auto column = [w](int c) {
        QStringList out;
        const QAbstractItemModel *m = w->People->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    };
    struct Case
    {
        int column;
        Qt::SortOrder order;
        QStringList shown;
    };
    const Case cases[] = {
        { 3, Qt::AscendingOrder,
          { "Ким Ли", "Орлов Олег", "Петрова Анна Сергеевна", "Сидоров Пётр Ильич" } },
        { 3, Qt::DescendingOrder,
          { "Сидоров Пётр Ильич", "Петрова Анна Сергеевна", "Орлов Олег", "Ким Ли" } },
        // Amounts as numbers, the empty one last.
        { 7, Qt::AscendingOrder, { "50", "100", "2500.50", "" } },
        { 1, Qt::DescendingOrder, { "", "4", "3", "2" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        // As text, "100" and "2500.50" would come before "50"; the expected order 50, 100, 2500.50
        // holds only for numbers. Descending order is the exact reverse, so the empty cell then
        // comes first.
        w->People->sortByColumn(c.column, c.order);
        EXPECT_EQ(column(c.column), c.shown);
    }
    // A new threshold keeps the order asked for.
    w->EditPercent->setValue(30);
    waitCompared(w);
    // Петрова, row 2, falls under the threshold; the others keep the descending order, the empty
    // cell first.
    EXPECT_EQ(column(1), (QStringList { "", "4", "3" }));
}

TEST_F(CompareList, AboveTheMainWindowFittingItsScreenWithWholeNamesAsTooltips)
{
    CompareWindow *w = compare();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &form());
    EXPECT_LE(w->frameGeometry().width(), 1366);
    QHeaderView *header = w->People->horizontalHeader();
    // The columns together are no wider than the viewport, so no sideways scrolling is needed.
    EXPECT_LE(header->length(), w->People->viewport()->width());
    EXPECT_GE(header->sectionSize(3), 150);
    const QModelIndex name = w->People->model()->index(0, 3);
    EXPECT_EQ(name.data(Qt::ToolTipRole).toString(), "Петрова Анна Сергеевна");
}

TEST_F(CompareList, ClosesByEscAndByItsButton)
{
    for (const bool escape : { true, false }) {
        SCOPED_TRACE(escape);
        CompareWindow *w = compare();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        if (escape)
            QTest::keyClick(w->People, Qt::Key_Escape);
        else
            QTest::mouseClick(w->ButtonClose, Qt::LeftButton);
        // The window is not gone at the moment of closing, so the test polls until the command no
        // longer holds one. The next turn of the loop then opens a new window.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !commands().lastCompareWindow(); }, 5000));
    }
}

TEST_F(CompareList, CancelShowsNothingOfThatComparison)
{
    // compare() would wait for the end of the comparison, and here it has to be caught while it is
    // still running.
    dialogs.answerOpen(path("saved/old.s01"));
    commands().compareAction->trigger();
    CompareWindow *w = commands().lastCompareWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isComparing());
    EXPECT_TRUE(w->ButtonCancel->isEnabled());
    QTest::mouseClick(w->ButtonCancel, Qt::LeftButton);
    EXPECT_FALSE(w->isComparing());
    EXPECT_FALSE(w->ButtonCancel->isEnabled());
    // Gives a late result from the thread time to arrive; if it were not discarded, its rows would
    // show up in the next check.
    QTest::qWait(50);
    EXPECT_EQ(w->People->model()->rowCount(), 0);
    EXPECT_EQ(w->LabelProgress->text(), "Сравнение прервано.");
    // A new threshold compares again.
    w->EditPercent->setValue(30);
    waitCompared(w);
    EXPECT_EQ(w->People->model()->rowCount(), 3);
    EXPECT_TRUE(w->LabelProgress->text().isEmpty());
}
