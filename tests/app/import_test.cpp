// "Импорт из таблицы…" and "Сохранить как таблицу…" through the window: the import window reads
// the file, says what comes in, and only its confirmation changes the list, as one undo step;
// a dropped spreadsheet opens the import, a dropped list file is opened.
#include "app/grid/importwindow.h"
#include "list/listchecks.h"
#include "sheet/sheetfile.h"
#include "showngrid.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>
#include <QUrl>

// Drives the import window from file to list: a file is chosen through a scripted answer, read
// while events run, summed up in LabelSummary, and brought into the list by ButtonImport. Tests
// take the list's rows or step count beforehand to show that reading and cancelling change nothing
// and that an import is one undo step. ImportEachFormat repeats the main path for several file
// formats. Reading takes time, so a test has to wait for the window before it uses the summary or
// the button. Saving as a workbook and dropping files are tested from the same fixture.
class ImportSheet : public ShownGrid
{
protected:
    ImportWindow *importWindow(const QString &fixture)
    {
        const QString copy = path(fixture);
        // QFile::copy does not overwrite, so a copy left at this path would make it fail.
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/sheet/") + fixture, copy));
        // The answer has to be waiting before the key press, which asks for the file at once.
        dialogs.answerOpen(copy);
        press(Qt::Key_I, Qt::ControlModifier);
        ImportWindow *w = commands().lastImportWindow();
        EXPECT_NE(w, nullptr);
        // A file that cannot be read puts its message into the summary, so a filled summary ends
        // the wait as well as a finished reading does.
        if (w)
            EXPECT_TRUE(QTest::qWaitFor([w] { return w->isRead() || !w->LabelSummary->text().isEmpty(); }, 10000));
        return w;
    }
    QVector<QStringList> rows()
    {
        QVector<QStringList> out;
        for (int r = 1; r < list().RowCount(); ++r)
            out << rowTexts(r);
        return out;
    }
};

TEST_F(ImportSheet, TheSheetReplacesTheListAsOneUndoStep)
{
    const QVector<QStringList> before = rows();
    ImportWindow *w = importWindow("payroll.xlsx");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs.opens.size(), 1);
    // The sum is that of the three rows below: 1234.50 + 2000.00 + 0.10 = 3234.60. The sheet's own
    // total row must not be counted as a fourth.
    EXPECT_EQ(w->LabelSummary->text(), "Будет перенесено: 3 строки на сумму 3234.60. Строка итогов "
                                       "(строка 8 таблицы) не переносится.");
    EXPECT_EQ(w->SheetChoice->count(), 2);
    EXPECT_TRUE(w->SheetChoice->isEnabled());
    EXPECT_EQ(list().RowCount() - 1, before.size()); // nothing changes before the confirmation
    // Counted relative to the steps already there, so the check does not depend on what the
    // fixture did before.
    const int steps = commands().history().count();

    // No choice is made between replacing and adding, so this also shows that replacing is the
    // default.
    w->ButtonImport->click();
    QApplication::processEvents();
    EXPECT_EQ(rows(), (QVector<QStringList>{
                          {"7813", "Иванов", "Иван", "Иванович", "40817810000000000001", "1234.50"},
                          {"7813", "Петрова", "Анна", "Сергеевна", "40817810000000000002", "2000.00"},
                          {"7814", "Оглы", "Мамед", "", "40817810000000000003", "0.10"}}));
    EXPECT_EQ(commands().history().count(), steps + 1);
    commands().history().undo();
    EXPECT_EQ(rows(), before);
    commands().history().redo();
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(ImportSheet, AddingPutsTheRowsAfterTheList)
{
    const QVector<QStringList> before = rows();
    ImportWindow *w = importWindow("payroll.ods");
    ASSERT_NE(w, nullptr);
    w->RadioAppend->setChecked(true);
    w->ButtonImport->click();
    QApplication::processEvents();
    const QVector<QStringList> after = rows();
    ASSERT_EQ(after.size(), before.size() + 3);
    EXPECT_EQ(after.mid(0, before.size()), before);
    // Rows are counted from 0 here, so before.size() is the first added row; [1] is its surname.
    EXPECT_EQ(after[before.size()][1], "Иванов");
    commands().history().undo();
    EXPECT_EQ(rows(), before);
}

TEST_F(ImportSheet, AColumnsMeaningChosenByTheUserChangesWhatComesIn)
{
    ImportWindow *w = importWindow("payroll_utf8.csv");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->meaningChoices().size(), 4);
    QComboBox *amount = w->meaningChoices()[3];
    EXPECT_EQ(amount->currentText(), "Сумма");
    // Takes the meaning away from the amount column. The summary must follow at once: still 3
    // rows, as the names and accounts remain, but a sum of 0.00.
    amount->setCurrentIndex(amount->findText("—"));
    EXPECT_EQ(w->LabelSummary->text(), "Будет перенесено: 3 строки на сумму 0.00. Строка итогов "
                                       "(строка 8 таблицы) не переносится.");
    w->ButtonImport->click();
    QApplication::processEvents();
    // An amount that was not imported leaves an empty cell, not a zero and not the amount the
    // replaced list had there.
    EXPECT_EQ(list().CellText(5, 1), "");
}

TEST_F(ImportSheet, CancelChangesNothing)
{
    const QVector<QStringList> before = rows();
    const int steps = commands().history().count();
    ImportWindow *w = importWindow("payroll.xls");
    ASSERT_NE(w, nullptr);
    // The pointer turns null when the window is destroyed. Waiting for that lets the closing run
    // its course before the list is compared.
    QPointer<ImportWindow> alive(w);
    w->reject();
    QApplication::processEvents();
    QTest::qWaitFor([&] { return alive.isNull(); }, 2000);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(commands().history().count(), steps);
}

TEST_F(ImportSheet, ADamagedFileIsNamedAndCannotBeImported)
{
    // The name and the first bytes are those of an xlsx file, which is a ZIP archive, but no
    // archive follows. The failure therefore shows only when the file is read, not when it is
    // chosen.
    writeBytes("broken.xlsx", "PK\x03\x04 not really");
    dialogs.answerOpen(path("broken.xlsx"));
    commands().importAction->trigger();
    ImportWindow *w = commands().lastImportWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->LabelSummary->text().isEmpty(); }, 5000));
    EXPECT_TRUE(w->LabelSummary->text().contains("повреждён")) << w->LabelSummary->text().toStdString();
    EXPECT_TRUE(w->LabelSummary->text().endsWith("Список не изменён."));
    // With the button disabled, a file that failed to read has no way into the list.
    EXPECT_FALSE(w->ButtonImport->isEnabled());
}

TEST_F(ImportSheet, DroppedFilesGoToTheImportOrAreOpened)
{
    QFile::copy(QStringLiteral(TEST_DATA_DIR "/sheet/payroll.xlsx"), path("drop.xlsx"));
    form().openDroppedFile(path("drop.xlsx"));
    // Held by a QPointer because the window is destroyed after reject(), and the test waits for
    // exactly that before it drops the next file.
    QPointer<ImportWindow> w = commands().lastImportWindow();
    ASSERT_NE(w, nullptr);
    w->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 2000)); // gone, no longer modal

    writeList("other.dat", {{"9", "Ким", "Ли", "", "40817810000000000007", "50"}});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("other.dat"))});
    // The event keeps only a pointer to the data, so data has to outlive it. The cast below is
    // needed because event() is public in QObject but protected in QWidget; being virtual, it
    // still reaches the form's own handler.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: delivering a drop is the platform's, which offscreen
    // has no drag in progress to deliver it from.
    static_cast<QObject &>(form()).event(&drop);
    EXPECT_EQ(dialogs.errors, QStringList());
    EXPECT_EQ(rows(), (QVector<QStringList>{{"9", "Ким", "Ли", "", "40817810000000000007", "50"}}));
}

TEST_F(ImportSheet, TheListIsSavedAsAWorkbook)
{
    dialogs.answerSave(path("list.xlsx"));
    commands().saveSheetAction->trigger();
    // Reads the first sheet of the saved file back with the program's own reader. RowCount()
    // already includes the header, so three rows give 4, and the total row makes 5.
    const Sheet sheet = SheetFile::open(path("list.xlsx"))->read(0, {});
    ASSERT_EQ(sheet.rows.size(), list().RowCount() + 1); // header, rows, the total row
    EXPECT_EQ(sheet.rows[1][1].text, list().CellText(1, 1));
    EXPECT_EQ(sheet.rows.last()[4].text, "Итого");
}

// The same payroll saved by LibreOffice in each format comes in through the window alike.
class ImportEachFormat : public ImportSheet, public testing::WithParamInterface<const char *>
{
};

// Each file must give the same texts whatever way its format stores them: the 20 digits of an
// account unrounded, 0.10 with its final zero, and a missing patronymic as an empty cell.
TEST_P(ImportEachFormat, ThePayrollComesInWhole)
{
    ImportWindow *w = importWindow(QString::fromLatin1(GetParam()));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ButtonImport->isEnabled()) << w->LabelSummary->text().toStdString();
    w->ButtonImport->click();
    QApplication::processEvents();
    ASSERT_EQ(list().RowCount(), 4);
    EXPECT_EQ(rowTexts(1), (QStringList{"7813", "Иванов", "Иван", "Иванович",
                                        "40817810000000000001", "1234.50"}));
    EXPECT_EQ(rowTexts(3), (QStringList{"7814", "Оглы", "Мамед", "", "40817810000000000003", "0.10"}));
}

// Each name becomes a test of its own and must exist in the sheet folder of the test data, from
// where importWindow copies it.
INSTANTIATE_TEST_SUITE_P(LibreOfficeFiles, ImportEachFormat,
                         testing::Values("payroll.xlsx", "payroll.ods", "payroll.xls",
                                         "payroll_utf8.csv", "payroll_1251_tab.txt"));

// The file's fields are divided by semicolons, so the | is plain text to the import and reaches
// the cell unchanged. It is the list file that cannot hold it.
TEST_F(ImportSheet, ASeparatorInAnImportedCellIsMarkedAndStopsTheSave)
{
    writeBytes("bar.csv", "Фамилия;Счёт;Сумма\nАб|вг;40817810000000000001;10\n");
    dialogs.answerOpen(path("bar.csv"));
    commands().importAction->trigger();
    ImportWindow *w = commands().lastImportWindow();
    ASSERT_NE(w, nullptr);
    // The button is enabled only after a successful reading, so this waits for the file and checks
    // it in one.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->ButtonImport->isEnabled(); }, 5000));
    w->ButtonImport->click();
    QApplication::processEvents();
    EXPECT_EQ(list().CellText(1, 1), "Аб|вг");
    EXPECT_TRUE(commands().checks().isMarked(1, 1));
    // A file name is supplied, so that the missing file afterwards is due to the refused save and
    // not to an unanswered dialog.
    dialogs.answerSave(path("saved/mine.s05"));
    form().BitBtnSaveClick();
    EXPECT_FALSE(QFileInfo::exists(path("saved/mine.s05")));
    EXPECT_TRUE(form().controlTotals().errorText.contains("Знак | разделяет поля в файле банка"));
}
