// "Журнал выгрузок" through the real window: opened by its button and by Ctrl+J, the records
// newest first and by month, the state of the chosen record's files, and its two commands.
#include "app/appfixture.h"
#include "app/grid/comparewindow.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include "app/journalwindow/journalmodel.h"
#include "app/journalwindow/journalwindow.h"
#include "journal/exportjournal.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// open() reaches the journal window by keyboard, exportPair() makes a journal record through the
// main window's own button, and cell() and sPath() give the text and the file name that the tests
// compare with.
class JournalWindowTest : public StartedApp
{
protected:
    // Ctrl+J on the shown main window, the list page current.
    JournalWindow *open()
    {
        // Qt matches shortcuts against the active window, so the form is shown, activated and
        // waited for before the key is sent.
        form().show();
        form().activateWindow();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a method that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
        QTest::keyClick(form().DataStringGrid, Qt::Key_J, Qt::ControlModifier);
        return form().journalWindow();
    }
    void exportPair() { child<QPushButton>("BitBtnFlop")->click(); }
    QString cell(JournalWindow *w, int row, int col)
    {
        return w->Records->model()->index(row, col).data().toString();
    }
    QString sPath() const
    {
        // The extension is S and today's day of the month padded to two digits, so on the 5th the
        // file is 00120051.S05.
        return path("floppy") + "/00120051.S"
            + QString("%1").arg(QDate::currentDate().day(), 2, 10, QChar('0'));
    }
};

} // namespace

TEST_F(JournalWindowTest, TheButtonAndCtrlJOpenItWithTheRecordsNewestFirst)
{
    // The export comes first and the save second, so with the newest on top the save must be in
    // row 0 and the export in row 1.
    exportPair();
    // The answer is prepared before the click, because the click is what asks for the file name.
    dialogs.answerSave(path("saved.s01"));
    child<QPushButton>("BitBtnSave")->click();
    child<QPushButton>("BitBtnJournal")->click();
    JournalWindow *w = form().journalWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Журнал выгрузок");
    ASSERT_EQ(w->Records->model()->rowCount(), 2);
    EXPECT_EQ(cell(w, 0, 1), "сохранение");
    EXPECT_EQ(cell(w, 1, 1), "выгрузка");
    EXPECT_EQ(cell(w, 1, 2), path("floppy"));
    EXPECT_EQ(cell(w, 1, 5), "3");
    EXPECT_EQ(cell(w, 1, 6), "4100.50");
    w->close();
    // One pass of the event loop finishes what the close has posted, deferred deletion included,
    // before Ctrl+J opens the window again.
    QTest::qWait(0);

    JournalWindow *again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Records->model()->rowCount(), 2);
}

TEST_F(JournalWindowTest, TheMonthFilterKeepsOneMonth)
{
    {
        // The inner block destroys this journal object before the window opens, so the window
        // reads records that are already written.
        ExportJournal journal(path("vedom.db"));
        const int months[] = { 11, 12, 12 };
        for (int m : months) {
            JournalRecord r;
            r.time = QDateTime(QDate(2026, m, 3), QTime(12, 0));
            r.folder = path("floppy");
            r.listName = QString("m%1.s01").arg(m);
            journal.add(r);
        }
    }
    JournalWindow *w = open();
    ASSERT_TRUE(w);
    QStringList items;
    for (int i = 0; i < w->MonthFilter->count(); ++i)
        items << w->MonthFilter->itemText(i);
    EXPECT_EQ(items, (QStringList{ "Все месяцы", "Декабрь 2026", "Ноябрь 2026" }));
    EXPECT_EQ(w->Records->model()->rowCount(), 3);
    // Row 1 of the filter is December with two records, row 2 November with one. Going back to row
    // 0 last shows that the filter can be lifted again.
    const struct
    {
        int index;
        int rows;
    } cases[] = { { 1, 2 }, { 2, 1 }, { 0, 3 } };
    for (const auto &c : cases) {
        w->MonthFilter->setCurrentIndex(c.index);
        EXPECT_EQ(w->Records->model()->rowCount(), c.rows) << c.index;
    }
    // With November chosen, row 0 of the model must be the November record, so the right record is
    // kept and not just the right number.
    w->MonthFilter->setCurrentIndex(2);
    EXPECT_EQ(cell(w, 0, 3), "m11.s01");
}

TEST_F(JournalWindowTest, TheChosenRecordsFilesAreCheckedAgain)
{
    exportPair();
    const struct
    {
        const char *change; // what happens to the list file before the window opens
        const char *says;
        bool canOpen;
    } cases[] = {
        { "", "Список на месте и не изменился: ", true },
        { "edit", "Список изменён после записи: ", true },
        { "remove", "Список не найден: ", false },
    };
    // The rounds share one export and build on each other: untouched, then overwritten, then
    // deleted. The window is not closed in between, so opening it again must look at the files
    // afresh.
    for (const auto &c : cases) {
        // writeBytes takes a path relative to the test directory, so the directory and the slash
        // after it are cut off the full path.
        if (QByteArray(c.change) == "edit")
            writeBytes(sPath().mid(dir.path().size() + 1), "changed");
        if (QByteArray(c.change) == "remove")
            QFile::remove(sPath());
        JournalWindow *w = open();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->LabelFiles->text().startsWith(c.says + sPath())) << w->LabelFiles->text().toStdString();
        // No round touches the control sum file, so its line must stay the same whatever has
        // happened to the list.
        EXPECT_TRUE(w->LabelFiles->text().contains("Файл контрольной суммы на месте и не изменился"));
        EXPECT_EQ(w->ButtonOpen->isEnabled(), c.canOpen);
        EXPECT_EQ(w->ButtonCompare->isEnabled(), c.canOpen);
    }
}

TEST_F(JournalWindowTest, OpenListLoadsTheRecordedFileAndCompareUsesTheComparisonWindow)
{
    exportPair();
    // Changing one amount after the export makes the grid differ from the recorded file in exactly
    // one place, the 1 expected of amountCount.
    list().setCellText(5, 1, "999");
    JournalWindow *w = open();
    ASSERT_TRUE(w);
    w->ButtonCompare->click();
    CompareWindow *compare = form().gridCommands().lastCompareWindow();
    ASSERT_TRUE(compare);
    // The comparison may still be running when its window appears, so its result is read only once
    // it has ended, within ten seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([compare] { return !compare->isComparing(); }, 10000));
    EXPECT_EQ(compare->comparison().amountCount, 1);
    EXPECT_TRUE(compare->windowTitle().endsWith(sPath().mid(sPath().lastIndexOf('/') + 1)));

    // Opening the recorded file must replace the 999 typed above with the exported 1500.00.
    w->ButtonOpen->click();
    EXPECT_EQ(list().CellText(5, 1), "1500.00");
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(JournalWindowTest, AJournalThatCannotBeReadIsSaidInTheWindow)
{
    // A directory under the database's name cannot be opened as a file, which makes reading fail.
    // The window must still open, with no rows, the reason in the label and the open button
    // disabled.
    QDir().mkpath(path("vedom.db"));
    JournalWindow *w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Records->model()->rowCount(), 0);
    EXPECT_TRUE(w->LabelFiles->text().startsWith("Журнал выгрузок не читается: "));
    EXPECT_FALSE(w->ButtonOpen->isEnabled());
}
