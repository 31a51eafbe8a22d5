// Nothing typed is lost: the list's edits are kept in a copy while they are in no file, Open and
// the clearing of the amounts are undo steps, and the next start offers a copy left behind.
#include "app/grid/rowsswapstep.h"
#include "app/mainwindow/helpwindow.h"
#include "app/mainwindow/recentlists.h"
#include "app/mainwindow/unsavedcopy.h"
#include "app/mainwindow/unsavedfolder.h"
#include "app/typing.h"
#include "list/listfile.h"
#include "showngrid.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUndoStack>
#include <sys/stat.h>
#include <utime.h>

// The state folder is the test's own (AppFixture).
class Unsaved : public ShownGrid
{
protected:
    // Sent as key presses to the open editor, or to the grid if there is none, so the shortcut
    // itself is tested along with the undo step.
    void undo() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    // The list file the list on screen would be.
    QByteArray listBytes()
    {
        // Saving to memory gives the bytes a file would hold, so one comparison covers the whole
        // list.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        SaveList(list(), out);
        return out.data();
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        // An unreadable file gives a marker and not empty bytes, so it cannot pass for an empty
        // file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Exit as the button does it, then a new start.
    void exitAndStart()
    {
        form().close();
        gridModelTester.reset();
        windows.reset();
        start();
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    void openOther()
    {
        // The file and the answer must be ready before the click, because the open dialog is
        // answered during it.
        writeList("saved/other.s01", { { "5", "Орлов", "Олег", "", "40817810000000000005", "1" } });
        dialogs.answerOpen(path("saved/other.s01"));
        child<QPushButton>("BitBtnOpen")->click();
    }
    // A widget counts as visible only when its window is shown, so the form must be shown before
    // this is asked.
    bool offered() { return form().UnsavedLine->isVisible(); }
};

TEST_F(Unsaved, OpenIsAnUndoStepAndKeepsTheEditedListsCopy)
{
    // goTo puts the cursor at the end, so the letter is added to the surname there.
    typeText(goTo(1, 1), "х");
    press(Qt::Key_Return);
    // Taken before the other list is opened, to compare with the copy and with the result of undo.
    const QByteArray edited = listBytes();
    openOther();
    EXPECT_EQ(list().CellText(1, 1), "Орлов");
    EXPECT_EQ(list().RowCount(), 2);
    ASSERT_EQ(UnsavedFolder::copies().size(), 1);
    // The copy holds the list that was replaced, not the one just opened.
    EXPECT_EQ(fileBytes(UnsavedFolder::copies().first()), edited);
    // Focus goes back to the grid so that the shortcut reaches it after the button click.
    grid()->setFocus();
    undo();
    EXPECT_EQ(list().CellText(1, 1), "Ивановх");
    EXPECT_EQ(listBytes(), edited);
    redo();
    EXPECT_EQ(list().CellText(1, 1), "Орлов");
    EXPECT_EQ(form().unsavedCopy().failures(), 0);
}

// Lists of a payroll's size: the list an Open replaces waits packed, below its file's bytes, and
// each undo gives back the list that was on screen, edits and all.
TEST_F(Unsaved, UndoAcrossTwoOpensOfLargeListsGivesBackEachListWhole)
{
    // Rows differ in number, account and amount, so a mixed-up or lost row changes the bytes. Row
    // r = 0 has number 1, an account ending in 1000 and the amount 0.50.
    const auto bigList = [](const QString &surname) {
        QVector<QStringList> rows;
        for (int r = 0; r < 3000; ++r)
            rows.push_back({ QString::number(r % 90 + 1), surname, QStringLiteral("Иван"),
                             QStringLiteral("Петрович"),
                             QStringLiteral("4081781000000000%1").arg(1000 + r % 9000),
                             QStringLiteral("%1.50").arg(r % 7000) });
        return rows;
    };
    const auto openList = [this](const QString &file) {
        dialogs.answerOpen(path(file));
        child<QPushButton>("BitBtnOpen")->click();
        grid()->setFocus();
        QApplication::processEvents();
    };
    const auto heldBytes = [this](int step) {
        const auto *swap = dynamic_cast<const RowsSwapStep *>(commands().history().command(step));
        // A step of another kind gives -1, which fails the check that the first list's size is
        // above zero.
        return swap ? swap->heldBytes() : qsizetype(-1);
    };
    writeList("saved/first.s01", bigList(QStringLiteral("Орлов")));
    writeList("saved/second.s01", bigList(QStringLiteral("Соколов")));
    openList("saved/first.s01");
    typeText(goTo(1, 1), "х");
    press(Qt::Key_Return);
    commands().swapRows(2, 3);
    commands().appendRow();
    const QByteArray first = listBytes();
    openList("saved/second.s01");
    const QByteArray second = listBytes();
    writeList("saved/other.s01", { { "5", "Орлов", "Олег", "", "40817810000000000005", "1" } });
    openList("saved/other.s01");
    // The steps are: 0 first list opened, 1 typing, 2 swap, 3 added row, 4 second list opened, 5
    // other list opened. Steps 4 and 5 therefore hold the first and second lists.
    ASSERT_EQ(commands().history().count(), 6);
    const qsizetype firstHeld = heldBytes(4);
    EXPECT_GT(firstHeld, 0);
    // Less than half the file's size shows that the waiting list is packed.
    EXPECT_LT(firstHeld, first.size() / 2);
    EXPECT_LT(heldBytes(5), second.size() / 2);

    undo();
    EXPECT_EQ(listBytes(), second);
    undo();
    EXPECT_EQ(listBytes(), first);
    EXPECT_EQ(list().CellText(1, 1), "Орловх");
    // The first list came back with its three edits, which are in no file, so the history must not
    // call it saved.
    EXPECT_FALSE(commands().history().isClean());
    redo();
    EXPECT_EQ(listBytes(), second);
    redo();
    EXPECT_EQ(list().CellText(1, 1), "Орлов");
    EXPECT_EQ(list().RowCount(), 2);
    EXPECT_TRUE(commands().history().isClean()); // the list of the file last opened
    // A second trip back, because redo packed the lists anew and they must still unpack to the
    // same bytes.
    undo();
    undo();
    EXPECT_EQ(listBytes(), first); // unpacked and packed again on the way
    EXPECT_EQ(form().unsavedCopy().failures(), 0);
}

TEST_F(Unsaved, ADroppedListIsOpenedTheSameWay)
{
    typeText(goTo(1, 2), "а");
    press(Qt::Key_Return);
    const QByteArray edited = listBytes();
    writeList("saved/other.s01", { { "5", "Орлов", "Олег", "", "40817810000000000005", "1" } });
    // Dropping a file skips the open dialog, but the edited list must still get its copy and its
    // undo step.
    form().openDroppedFile(path("saved/other.s01"));
    EXPECT_EQ(list().CellText(1, 1), "Орлов");
    ASSERT_EQ(UnsavedFolder::copies().size(), 1);
    EXPECT_EQ(fileBytes(UnsavedFolder::copies().first()), edited);
    grid()->setFocus();
    undo();
    EXPECT_EQ(listBytes(), edited);
}

TEST_F(Unsaved, ClearingTheAmountsOfTheDefaultIsUndone)
{
    const QByteArray before = listBytes();
    // The answer is set before the click because the program asks for confirmation first.
    dialogs.answerBox(IDYES);
    child<QPushButton>("BitBtnMakeDefault")->click();
    EXPECT_EQ(list().CellText(5, 1), "");
    EXPECT_EQ(list().CellText(5, 3), "");
    // The cleared amounts are in the default file as well as on screen before undo is tried.
    EXPECT_EQ(readBytes("vedom.dat"), listBytes());
    grid()->setFocus();
    undo();
    EXPECT_EQ(listBytes(), before);
    EXPECT_EQ(list().CellText(5, 2), "2500.50");
}

TEST_F(Unsaved, TheCopyFollowsTypingWithinASecond)
{
    typeText(goTo(1, 3), "ов");
    press(Qt::Key_Return);
    const QByteArray edited = listBytes();
    QElapsedTimer waited;
    waited.start();
    // Nothing is opened, saved or closed here, so the copy has to come from the typing alone. A
    // copy with older text does not end the wait; one second without the right bytes fails the
    // test.
    while (UnsavedFolder::copies().isEmpty()
           || fileBytes(UnsavedFolder::copies().first()) != edited) {
        ASSERT_LT(waited.elapsed(), 1000);
        QTest::qWait(20);
    }
}

TEST_F(Unsaved, ExitKeepsTheCopyAndTheNextStartRestoresIt)
{
    typeText(goTo(2, 2), "ика");
    press(Qt::Key_Return);
    const QByteArray edited = listBytes();
    const QByteArray original = readBytes("vedom.dat");
    exitAndStart();
    ASSERT_TRUE(offered());
    // The time varies, so it is matched by pattern, while the row count and the sum are exact. The
    // sum is that of the three amounts, with 2500.50 in row 2 and 100 in row 3.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Несохранённый список от \\d\\d\\.\\d\\d\\.\\d{4} "
                                          "\\d\\d:\\d\\d \\(3 строки, сумма 4100\\.50\\) —$"))
            .match(form().LabelUnsaved->text())
            .hasMatch())
        << form().LabelUnsaved->text().toStdString();
    // The start shows the list from the file; the copy is merely offered until the button is
    // clicked.
    EXPECT_EQ(listBytes(), original);
    form().BitBtnRestore->click();
    EXPECT_FALSE(offered());
    EXPECT_EQ(listBytes(), edited);
    // One undo step.
    EXPECT_EQ(commands().history().count(), 1);
    undo();
    EXPECT_EQ(listBytes(), original);
    // Brings the restored list back after the undo, so that it is what gets saved.
    redo();
    dialogs.answerSave(path("saved/restored.s01"));
    child<QPushButton>("BitBtnSave")->click();
    EXPECT_EQ(readBytes("saved/restored.s01"), edited);
    // Saved: the copy is gone and the next start offers nothing.
    EXPECT_TRUE(UnsavedFolder::copies().isEmpty());
    exitAndStart();
    EXPECT_FALSE(offered());
}

// The wait lets a copy be written first, so saving has to remove an existing copy and not just
// prevent a new one.
TEST_F(Unsaved, AListEditedThenSavedLeavesNoLine)
{
    typeText(goTo(1, 1), "ы");
    press(Qt::Key_Return);
    QTest::qWait(800); // the copy written
    dialogs.answerSave(path("saved/list.s01"));
    child<QPushButton>("BitBtnSave")->click();
    exitAndStart();
    EXPECT_FALSE(offered());
    EXPECT_TRUE(UnsavedFolder::copies().isEmpty());
}

TEST_F(Unsaved, OldCopiesAndThoseBeyondTheNewestTwentyAreRemoved)
{
    // The program is shut down while the folder is filled; the clearing out is left to the next
    // start.
    form().close();
    gridModelTester.reset();
    windows.reset();
    QDir().mkpath(UnsavedFolder::path());
    const time_t now = time(nullptr);
    QStringList old, recent;
    for (int i = 0; i < 25; ++i) {
        const QString p
            = UnsavedFolder::path() + QStringLiteral("/copy%1.dat").arg(i, 2, 10, QLatin1Char('0'));
        // writeBytes takes a path relative to the test's folder, so the full path is converted.
        writeBytes(QDir(dir.path()).relativeFilePath(p), "1|А|Б|В|40817810000000000001|1");
        // Three of them 31 days old, the rest an hour apart.
        const time_t at = i < 3 ? now - 31 * 86400 : now - (25 - i) * 3600;
        const utimbuf times { at, at };
        ASSERT_EQ(utime(QFile::encodeName(p).constData(), &times), 0);
        (i < 3 ? old : recent).append(p);
    }
    start();
    const QStringList kept = UnsavedFolder::copies();
    // Of 25 copies, three go for their age and two of the remaining 22 for their number.
    EXPECT_EQ(kept.size(), 20);
    for (const QString &p : old)
        EXPECT_FALSE(kept.contains(p));
    EXPECT_FALSE(kept.contains(recent.first())); // the 21st and 22nd newest
    EXPECT_FALSE(kept.contains(recent[1]));
    // The copies are listed newest first.
    EXPECT_EQ(kept.first(), recent.last());
}

TEST_F(Unsaved, RecentListsAreOfferedInTheMenuAndTheOpenDialog)
{
    openOther();
    dialogs.answerSave(path("saved/mine.s01"));
    child<QPushButton>("BitBtnSave")->click();
    // Newest first: the file just saved comes before the one opened earlier, so both saving and
    // opening add to the list.
    const QStringList expected { path("saved/mine.s01"), path("saved/other.s01") };
    EXPECT_EQ(RecentLists::read(), expected);
    EXPECT_EQ(form().OpenFileDialog.RecentFiles, expected);
    QMenu *menu = form().recentMenu;
    // The entries are read after this signal, sent by hand so that no menu has to be opened on
    // screen.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), path("saved/other.s01"));
    typeText(goTo(1, 1), "ин");
    press(Qt::Key_Return);
    // Opening from the menu replaces unsaved typing, so it must be an undo step like any other
    // Open.
    menu->actions()[1]->trigger();
    EXPECT_EQ(list().CellText(1, 1), "Орлов");
    grid()->setFocus();
    undo();
    EXPECT_EQ(list().CellText(1, 1), "Орловин");
}

// F1 is pressed as the user would, in the open editor or the grid, and the help window is then
// found among the form's children.
TEST_F(Unsaved, F1OpensTheHelpAndItsAboutBoxNamesVersionAndLicence)
{
    press(Qt::Key_F1);
    auto *help = form().findChild<HelpWindow *>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const QString text = help->findChild<QTextBrowser *>("HelpText")->toPlainText();
    for (const char *words : { "F8", "Ctrl+Z", "Заменить похожими", "IBM866", "20 цифр", "БИК" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    // The box is looked up after click() returns, so it must be shown without blocking the caller.
    help->findChild<QPushButton *>("AboutButton")->click();
    auto *about = help->findChild<QMessageBox *>("AboutBox");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->text().contains(QStringLiteral("Версия 1.0")));
    EXPECT_TRUE(about->text().contains(QStringLiteral("Все права защищены")));
    EXPECT_TRUE(about->text().contains(QStringLiteral("Qt ")));
    about->close();
    help->close();
}
