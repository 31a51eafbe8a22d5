// Turning to the control-totals page checks the list; a switch made by a command does not.
#include "app/appfixture.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {
void clickTab(QTabWidget *tabs, int index)
{
    // The click goes to the middle of the tab itself, so the page turns the way it does for a user
    // and not through showPage.
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}
} // namespace

TEST_F(StartedApp, TotalsPageIsEmptyUntilTheFirstCheck)
{
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), "");
    EXPECT_EQ(child<QPlainTextEdit>("MemoError")->toPlainText(), "");
}

TEST_F(StartedApp, UserTurnToTotalsPageChecksEveryTime)
{
    form().show();
    auto *tabs = child<QTabWidget>("PageControlTab");
    clickTab(tabs, 1);
    ASSERT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>("EditCRCOrgName")->text(), "ООО Ромашка");
    EXPECT_EQ(child<QLineEdit>("EditCRCContractNum")->text(), "5");
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), "3");
    EXPECT_EQ(child<QLineEdit>("EditCRCSumm")->text(), "4100.50");
    EXPECT_EQ(child<QPlainTextEdit>("MemoError")->toPlainText(), "Ошибок не обнаружено");

    clickTab(tabs, 0);
    // With a comma the amount is no longer a number, so the row drops out of the sum: 4100.50 less
    // its former 2500.50 gives 1600.00. Turning away and back must bring this new result.
    list().setCellText(5, 2, "1,5");
    clickTab(tabs, 1);
    EXPECT_EQ(child<QLineEdit>("EditCRCSumm")->text(), "1600.00");
    // A line of 67 dashes closes the entry for a row, with no line break after it.
    const QString dashes(67, '-');
    EXPECT_EQ(child<QPlainTextEdit>("MemoError")->toPlainText(),
              "Ошибка в строке \"Петрова Анна Сергеевна\"\n"
              "Не распознается как число  строка \"1,5\"\n"
                  + dashes);
}

TEST_F(StartedApp, KeyboardTurnChecksToo)
{
    form().show();
    auto *tabs = child<QTabWidget>("PageControlTab");
    // The arrow key turns pages only while the tab bar has the focus.
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
    ASSERT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), "3");
}

TEST_F(StartedApp, SwitchFromCodeDoesNotCheck)
{
    form().showPage(1);
    EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 1);
    // A check would have put 3 here, so an empty field shows that none was made.
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), "");
}

TEST_F(StartedApp, OtherPagesDoNotCheck)
{
    form().show();
    // The settings page is reached by a real click, so it is the choice of page, not the manner of
    // turning, that leaves the totals empty.
    clickTab(child<QTabWidget>("PageControlTab"), 2);
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), "");
}
