// A page or a dialog used first, by turning to it or by a command that shows it, shows the state
// of that moment and works; the dialogs are made then, as children of the main window.
#include "app/appfixture.h"
#include "app/modal.h"
#include "app/typing.h"
#include "dialogs/tdelform.h"
#include "dialogs/tprintform.h"
#include <QCalendarWidget>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {
// Clicks the tab itself instead of setting the index, so the page is reached the way a user
// reaches it. The window has to be shown first, as the tab's rectangle depends on the layout.
void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}
} // namespace

TEST_F(StartedApp, SettingsPageTurnedToFirstShowsAndEditsTheSettings)
{
    // A page made later must start from the current settings, not from those the application
    // started with.
    settings().setText(CurrentSettings::SignCommand, "подпись.sh"); // before the page exists
    form().show();
    clickTab(form().PageControlTab, 2);
    ASSERT_NE(form().EditName, nullptr);
    EXPECT_TRUE(form().EditName->isVisible());
    EXPECT_TRUE(form().Calendar->isVisible());
    EXPECT_TRUE(form().BitBtnMakeDefault->isVisible());
    EXPECT_EQ(form().EditName->text(), "ООО Ромашка");
    EXPECT_EQ(form().EditSignCommand->text(), "подпись.sh");
    EXPECT_EQ(form().EditULNum->text(), "1");
    EXPECT_EQ(form().Calendar->selectedDate(), QDate::currentDate());

    // Both ways, as with a page built with the window.
    typeText(form().EditName, " и К");
    EXPECT_EQ(settings().text(CurrentSettings::OrgName), "ООО Ромашка и К");
    settings().setText(CurrentSettings::BranchNumber, "77");
    EXPECT_EQ(form().EditFNum->text(), "77");
    form().Calendar->setSelectedDate(QDate(2004, 3, 5));
    EXPECT_EQ(settings().listDate().date(), QDate(2004, 3, 5));
    form().EditONum->clear();
    typeText(form().EditONum, "77");
    // 77 is padded to 0077 and followed by 005 and 1, which gives 00770051; the day 05 comes from
    // the date selected above.
    EXPECT_TRUE(form().windowTitle().contains(" : 00770051.S05 : "))
        << form().windowTitle().toStdString();
}

// No command has run before the click, so turning to the page is what fills in the count, the
// total and the message.
TEST_F(StartedApp, TotalsPageTurnedToFirstShowsTheCheck)
{
    form().show();
    clickTab(form().PageControlTab, 1);
    ASSERT_NE(form().MemoError, nullptr);
    EXPECT_TRUE(form().MemoError->isVisible());
    EXPECT_TRUE(form().EditCRCSumm->isVisible());
    EXPECT_EQ(form().EditCRCRecNum->text(), "3");
    EXPECT_EQ(form().EditCRCSumm->text(), "4100.50");
    EXPECT_EQ(form().MemoError->toPlainText(), "Ошибок не обнаружено");
}

TEST_F(StartedApp, AFailedSaveShowsTheTotalsPageWithItsErrors)
{
    list().setCellText(5, 1, "1 000");
    dialogs.answerSave(path("00120051.s05"));
    form().show();
    // Here the save command turns the page and not the user, so the page has to be made and filled
    // on that path too.
    form().BitBtnSave->click();
    EXPECT_EQ(form().PageControlTab->currentIndex(), 1);
    ASSERT_NE(form().MemoError, nullptr);
    EXPECT_TRUE(form().MemoError->isVisible());
    EXPECT_EQ(form().EditCRCRecNum->text(), "3");
    EXPECT_TRUE(form().MemoError->toPlainText().contains("\"1 000\""));
}

TEST_F(StartedApp, DialogsAreMadeWhenACommandShowsOneFirst)
{
    // The dialog's pointer stays null until a command needs it.
    EXPECT_EQ(form().DelForm, nullptr);
    QString memo;
    // The click below does not return while the dialog is open, so the handler has to be set up
    // first. It copies the text while the dialog is showing the row and then confirms the
    // deletion.
    whenModal<TDelForm>([&](TDelForm *dialog) {
        memo = dialog->MemoCurData->toPlainText();
        dialog->BitBtnDel->click();
    });
    form().BitBtnDelStr->click();
    EXPECT_EQ(memo, "1\nИванов Иван Иванович\n40817810000000000001\n1500.00");
    // One of the three people is deleted, leaving the header and two rows.
    EXPECT_EQ(list().RowCount(), 3);
    // Being its child, the dialog is destroyed together with the main window.
    EXPECT_EQ(form().DelForm->parent(), &form());

    QDir(dir.path()).mkdir("templates");
    // An empty file is enough, since the dialog only has to list the template here, not open it.
    writeBytes("templates/register.frf", "");
    // Starts at -1 so that a handler that never ran cannot be mistaken for an empty list.
    int listed = -1;
    whenModal<TPrintForm>([&](TPrintForm *f) {
        listed = f->ListBoxTemplates->count();
        f->ButtonExit->click();
    });
    form().BitBtnPrint->click();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(form().PrintForm->parent(), &form());
}
