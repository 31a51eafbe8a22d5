// Save, open and make-default with scripted answers: folders, proposals, order of the files,
// the check, and what the user is told.
#include "app/appfixture.h"
#include "engine/model/templatefile.h"
#include "engine/model/valueformat.h"
#include "platform/codepage.h"
#include "platform/widgets/tfiledialog.h"
#include <QCalendarWidget>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <sys/stat.h>

// Drives the save, open and make-default buttons with answers queued beforehand, then looks at the
// files, the list and the recorded messages. The list date is fixed at 5 March 2004, so the
// proposed folder is always saved/2004/3 and the extensions end in 05. The answers must be queued
// before the click, because the command asks for them while it runs.
class FileCommands : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        child<QCalendarWidget>("Calendar")->setSelectedDate(QDate(2004, 3, 5));
    }
    void click(const char *name) { child<QPushButton>(name)->click(); }
    // The list as a file holds it: fields joined with '|', CRLF between rows and none after the
    // last. Amounts stay as entered, so "100" gets no decimals. The files are in the OEM code
    // page, hence fromOem in the comparisons.
    const QString listBytes = "1|Иванов|Иван|Иванович|40817810000000000001|1500.00\r\n"
                              "1|Петрова|Анна|Сергеевна|40817810000000000002|2500.50\r\n"
                              "2|Сидоров|Пётр|Ильич|40817810000000000003|100";
};

TEST_F(FileCommands, SaveMakesFoldersProposesNameAndWritesBothFiles)
{
    dialogs.answerSave(path("saved/2004/3/mylist.dat"));
    click("BitBtnSave");
    ASSERT_EQ(dialogs.saves.size(), 1);
    const auto &asked = dialogs.saves[0];
    EXPECT_EQ(asked.fileName, "00120051.s05");
    // The folders for year and month exist by the time the dialog opens, because it starts in
    // them. The month has no leading zero.
    EXPECT_EQ(asked.initialDir, path("saved/2004/3"));
    EXPECT_EQ(asked.filter, "Все файлы|*.*");
    EXPECT_EQ(asked.options,
              ofOverwritePrompt | ofHideReadOnly | ofOldStyleDialog | ofEnableSizing);
    EXPECT_EQ(asked.defaultExt, "s05");
    EXPECT_EQ(fromOem(readBytes("saved/2004/3/mylist.dat")), listBytes);
    // The control-sum file beside the list, named with kind "k", whatever the list is called.
    EXPECT_EQ(fromOem(readBytes("saved/2004/3/00120051.k05")), "ООО Ромашка|5|3|4100.50");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The check found no errors, so the window stays on the list page.
    EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 0);
}

TEST_F(FileCommands, SaveIntoAnotherFolderPutsTheControlSumThere)
{
    QDir(dir.path()).mkdir("elsewhere");
    // An older control sum in the chosen folder is replaced without a question.
    writeBytes("elsewhere/00120051.k05", "old");
    dialogs.answerSave(path("elsewhere/x"));
    click("BitBtnSave");
    EXPECT_EQ(fromOem(readBytes("elsewhere/x")), listBytes);
    EXPECT_EQ(fromOem(readBytes("elsewhere/00120051.k05")), "ООО Ромашка|5|3|4100.50");
}

// The list and its control sum are written one after the other, so if both names led to one file
// the second write would destroy the first. The save is refused before anything is written, and
// the old contents prove it.
TEST_F(FileCommands, SaveUnderTheControlSumNameWritesNeitherFile)
{
    QDir(dir.path()).mkdir("pair");
    writeBytes("pair/00120051.k05", "old sum");
    writeBytes("pair/other.s05", "old list");
    QFile::link(path("pair/00120051.k05"), path("pair/link.s05"));
    QFile::link(path("pair/other.s05"), path("pair/fine.s05"));
    // The same name, the same name in other letters (FAT folds case), a link to it.
    for (const char *name : { "pair/00120051.k05", "pair/00120051.K05", "pair/link.s05" }) {
        SCOPED_TRACE(name);
        // The boxes pile up over the loop, so they are cleared to let each turn count its own.
        dialogs.boxes.clear();
        dialogs.answerSave(path(name));
        click("BitBtnSave");
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes[0].caption, "ОШИБКА");
        EXPECT_EQ(dialogs.boxes[0].flags, unsigned(MB_ICONERROR | MB_OK));
        EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
            "Список и файл контрольной суммы не могут быть одним файлом"));
        EXPECT_EQ(readBytes("pair/00120051.k05"), "old sum");
        // On a file system that tells letter case apart, a save under the upper-case name would
        // have created a second file.
        EXPECT_FALSE(QFileInfo::exists(path("pair/00120051.K05")));
    }
    // A link to another file is not the control sum: both are written.
    dialogs.boxes.clear();
    dialogs.answerSave(path("pair/fine.s05"));
    click("BitBtnSave");
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    // The list is written through the link, so the new contents are found in the file it points
    // to.
    EXPECT_EQ(fromOem(readBytes("pair/other.s05")), listBytes);
    EXPECT_EQ(fromOem(readBytes("pair/00120051.k05")), "ООО Ромашка|5|3|4100.50");
}

// The same total is read in three places, and all must round alike. For 100000000000000.125 a rule
// that rounds halves to the even digit would give .12, while away from zero gives .13; for
// negative amounts the size grows too, so -.625 becomes -.63.
TEST_F(FileCommands, ATieInTheTotalRoundsAwayFromZeroOnThePageInTheFileAndInTheReport)
{
    // Ties at the third decimal, where 18 significant digits hold three decimals, two, and one.
    struct Tie
    {
        const char *amount;
        const char *total; // the totals page and the control-sum file
        const char *printed; // the report's figure with two decimals, grouped
    };
    const Tie ties[] = {
        { "100000000000000.125", "100000000000000.13", "100 000 000 000 000,13" },
        { "-100000000000000.625", "-100000000000000.63", "-100 000 000 000 000,63" },
        { "1000000000000000.125", "1000000000000000.13", "1 000 000 000 000 000,13" },
        { "1000000000000000.625", "1000000000000000.63", "1 000 000 000 000 000,63" },
        { "-1000000000000000.375", "-1000000000000000.38", "-1 000 000 000 000 000,38" },
        { "12345678901234567.5", "12345678901234568.00", "12 345 678 901 234 568,00" },
    };
    fr::DisplayFormat twoDecimals;
    ASSERT_TRUE(fr::parseDisplayFormat("N2G", twoDecimals));
    for (const Tie &tie : ties) {
        SCOPED_TRACE(tie.amount);
        list().setCellText(5, 1, tie.amount);
        // The other two amounts are zero, so the total is exactly the amount under test.
        list().setCellText(5, 2, "0");
        list().setCellText(5, 3, "0");
        dialogs.answerSave(path("saved/2004/3/00120051.s05"));
        click("BitBtnSave");
        EXPECT_EQ(child<QLineEdit>("EditCRCSumm")->text(), tie.total);
        EXPECT_EQ(fromOem(readBytes("saved/2004/3/00120051.k05")),
                  QString("ООО Ромашка|5|3|") + tie.total);
        QVariant figure;
        form().DataSource.ReportGetValue("TOTAL_SUMM", figure);
        // The digit groups are separated by no-break spaces; they are turned into plain ones to
        // match the table above.
        EXPECT_EQ(fr::formatValue(figure, twoDecimals).replace(QChar(0xA0), ' '), tie.printed);
    }
}

// The list is written before the check runs, so errors in it do not cost the user the saved list.
// Only the control sum is held back.
TEST_F(FileCommands, SaveWithErrorsWritesTheListOnlyAndShowsTheTotals)
{
    // The space inside makes the text unacceptable as an amount, although a person would read it
    // as a thousand.
    list().setCellText(5, 1, "1 000");
    dialogs.answerSave(path("saved/2004/3/00120051.s05"));
    click("BitBtnSave");
    EXPECT_TRUE(QFileInfo::exists(path("saved/2004/3/00120051.s05")));
    EXPECT_FALSE(QFileInfo::exists(path("saved/2004/3/00120051.k05")));
    EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 1);
    EXPECT_EQ(dialogs.messages, QStringList { "В списке обнаружены ошибки!!!" });
    // The row with the bad amount is still counted as a record.
    EXPECT_EQ(form().controlTotals().recordCount, "3");
    EXPECT_FALSE(form().controlTotals().ok);
}

TEST_F(FileCommands, SaveWithATotalThatOverflowsWritesNoControlSum)
{
    // Each amount fits a double, whose limit is about 1.8e308, but their sum of 2e308 does not.
    // The error therefore appears only while adding up, and is reported at the row that takes the
    // total over the limit, here the third.
    list().setCellText(5, 2, "1e308");
    list().setCellText(5, 3, "1e308");
    dialogs.answerSave(path("saved/2004/3/00120051.s05"));
    click("BitBtnSave");
    EXPECT_TRUE(QFileInfo::exists(path("saved/2004/3/00120051.s05")));
    EXPECT_FALSE(QFileInfo::exists(path("saved/2004/3/00120051.k05")));
    EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 1);
    EXPECT_EQ(dialogs.messages, QStringList { "В списке обнаружены ошибки!!!" });
    EXPECT_FALSE(form().controlTotals().ok);
    EXPECT_TRUE(form().controlTotals().errorText.startsWith(
        "Ошибка в строке \"Сидоров Пётр Ильич\"\rИтоговая сумма превышает"));
}

TEST_F(FileCommands, CancelledSaveLeavesOnlyTheFolders)
{
    // The folders are made before the dialog is shown, so cancelling leaves them behind, empty.
    dialogs.cancelSave();
    click("BitBtnSave");
    EXPECT_TRUE(QFileInfo(path("saved/2004/3")).isDir());
    EXPECT_TRUE(QDir(path("saved/2004/3")).isEmpty());
    EXPECT_EQ(form().controlTotals().recordCount, ""); // no check ran
}

TEST_F(FileCommands, MissingSavedFolderIsNotCreatedAndNotReported)
{
    // Only the folders below "saved" are made on demand. Without "saved" itself the command makes
    // nothing and still shows the dialog.
    QDir(dir.path()).rmdir("saved");
    dialogs.cancelSave();
    click("BitBtnSave");
    EXPECT_FALSE(QFileInfo::exists(path("saved")));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(dialogs.saves.size(), 1);
}

TEST_F(FileCommands, FailedListWriteStopsBeforeTheCheck)
{
    // A folder with the chosen name makes the write fail whatever rights the tests run with.
    QDir(dir.path()).mkpath("saved/2004/3/taken");
    dialogs.answerSave(path("saved/2004/3/taken"));
    click("BitBtnSave");
    ASSERT_EQ(dialogs.errors.size(), 1);
    // An empty count means that the check was never reached; after a check it would be "3".
    EXPECT_EQ(form().controlTotals().recordCount, "");
    EXPECT_FALSE(QFileInfo::exists(path("saved/2004/3/00120051.k05")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(FileCommands, OpenStartsInSavedAndLoadsTheChosenFile)
{
    writeList("saved/other.s01", { { "9", "Орлова", "Мария", "Павловна", "1", "5" } });
    dialogs.answerOpen(path("saved/other.s01"));
    click("BitBtnOpen");
    ASSERT_EQ(dialogs.opens.size(), 1);
    EXPECT_EQ(dialogs.opens[0].initialDir, path("saved"));
    EXPECT_EQ(dialogs.opens[0].filter, "Файлы данных|*.s??|Все файлы|*.*");
    // The dialog is not asked to insist on an existing file, so a mistyped name gets through to
    // the loading code, which reports it.
    EXPECT_EQ(dialogs.opens[0].options & ofFileMustExist, 0u);
    // The header row is counted too, so one person makes two rows. The former three people are
    // replaced, not added to.
    EXPECT_EQ(list().RowCount(), 2);
    EXPECT_EQ(list().CellText(1, 1), "Орлова");
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The next use keeps the last confirmed name.
    dialogs.cancelOpen();
    click("BitBtnOpen");
    EXPECT_EQ(dialogs.opens[1].fileName, path("saved/other.s01"));
}

TEST_F(FileCommands, OpenOfANameThatDoesNotExistReportsTheError)
{
    dialogs.answerOpen(path("saved/nothere.s01"));
    click("BitBtnOpen");
    EXPECT_EQ(dialogs.errors, QStringList { "File not found." });
    EXPECT_GE(list().RowCount(), 2);
}

TEST_F(FileCommands, OpenOfAPipeReportsItAndKeepsTheList)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("saved/pipe.s01")).constData(), 0644), 0);
    dialogs.answerOpen(path("saved/pipe.s01"));
    click("BitBtnOpen");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(path("saved/pipe.s01") + " — не обычный файл"))
        << dialogs.errors[0].toStdString();
    // The pipe is turned down before the current list is touched, so the header and the three
    // people are all still there.
    EXPECT_EQ(list().RowCount(), 4);
    EXPECT_EQ(list().CellText(1, 1), "Иванов");
}

TEST_F(FileCommands, OpenCancelledChangesNothing)
{
    dialogs.cancelOpen();
    click("BitBtnOpen");
    EXPECT_EQ(list().RowCount(), 4);

    // After a file was opened and edited, a cancelled Open keeps the edits.
    writeList("saved/other.s01", { { "9", "Орлова", "Мария", "Павловна", "1", "5" } });
    dialogs.answerOpen(path("saved/other.s01"));
    click("BitBtnOpen");
    list().setCellText(5, 1, "7.50");
    list().AppendRow();
    dialogs.cancelOpen();
    click("BitBtnOpen");
    // Header, the person from the file and the appended row. Reading the last file again on cancel
    // would have lost both the row and the new amount.
    EXPECT_EQ(list().RowCount(), 3);
    EXPECT_EQ(list().CellText(5, 1), "7.50");
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// One answer to the question about clearing the amounts, with its effect: whether vedom.dat is
// written and whether the amounts are emptied.
struct MakeDefaultCase
{
    int answer;
    bool written;
    bool amountsCleared;
};

class MakeDefault : public FileCommands, public ::testing::WithParamInterface<MakeDefaultCase>
{
};

TEST_P(MakeDefault, AnswersDecideWhatIsWritten)
{
    const MakeDefaultCase &c = GetParam();
    // The application started with this file in place; once it is removed, its presence afterwards
    // can only come from the command.
    QFile::remove(path("vedom.dat"));
    dialogs.answerBox(c.answer);
    click("BitBtnMakeDefault");
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, "Очистить значение столбца \"сумма\" ?");
    EXPECT_EQ(dialogs.boxes[0].caption, "Сохранение списком по умолчанию");
    EXPECT_EQ(dialogs.boxes[0].flags, unsigned(MB_YESNOCANCEL));
    // With Yes the amounts disappear from the list in the window as well, not just from the file.
    EXPECT_EQ(list().CellText(5, 1), c.amountsCleared ? "" : "1500.00");
    if (!c.written) {
        EXPECT_FALSE(QFileInfo::exists(path("vedom.dat")));
        return;
    }
    // A cleared amount keeps its separator, so each row still has five bars and reads back as six
    // fields.
    const QString expected = c.amountsCleared ? "1|Иванов|Иван|Иванович|40817810000000000001|\r\n"
                                                "1|Петрова|Анна|Сергеевна|40817810000000000002|\r\n"
                                                "2|Сидоров|Пётр|Ильич|40817810000000000003|"
                                              : listBytes;
    EXPECT_EQ(fromOem(readBytes("vedom.dat")), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, MakeDefault,
                         ::testing::Values(MakeDefaultCase { IDYES, true, true },
                                           MakeDefaultCase { IDNO, true, false },
                                           MakeDefaultCase { IDCANCEL, false, false }));
