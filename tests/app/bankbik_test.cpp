// The bank's BIK through the window: typed on the settings page it marks the accounts whose key
// does not match, the totals page counts them, saving is not blocked, and the value is written to
// vedom.ini at close; started with a BIK in vedom.ini the marks are there at once.
#include "list/listchecks.h"
#include "showngrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

class BankBik : public ShownGrid
{
};

TEST_F(BankBik, TypedOnTheSettingsPageItMarksTheAccountsAndIsCountedOnTheTotalsPage)
{
    // Of the fixture's accounts 40817810000000000001..3 only ...002's key fits this BIK.
    EXPECT_FALSE(commands().checks().isMarked(4, 1));
    auto *bik = child<QLineEdit>("EditBik");
    ASSERT_NE(bik, nullptr);
    EXPECT_EQ(child<QLabel>("LabelBik")->text(), "БИК:");
    bik->setText("044525225");
    EXPECT_TRUE(commands().checks().isMarked(4, 1));
    EXPECT_FALSE(commands().checks().isMarked(4, 2));
    EXPECT_TRUE(commands().checks().isMarked(4, 3));
    EXPECT_TRUE(commands().checks().toolTip(4, 1).startsWith(
        "Контрольный ключ счёта не сходится с БИК 044525225"));

    list().setCellText(4, 1, "40817810438000000001"); // the right key for this BIK
    EXPECT_FALSE(commands().checks().isMarked(4, 1));
    form().CheckList();
    auto *count = child<QLabel>("LabelBankMarks");
    EXPECT_TRUE(count->isVisibleTo(count->parentWidget()));
    EXPECT_EQ(count->text(), "Счетов с отметками проверки по БИК 044525225: 1");
    EXPECT_EQ(child<QLineEdit>("EditCRCRecNum")->text(), "3"); // the list stays the clerk's

    form().close();
    EXPECT_TRUE(readBytes("vedom.ini").contains("\r\nBankBIK=044525225\r\n"));
}

TEST_F(BankBik, WithoutABikNothingIsCountedOrShown)
{
    form().CheckList();
    auto *count = child<QLabel>("LabelBankMarks");
    EXPECT_FALSE(count->isVisibleTo(count->parentWidget()));
    form().close();
    EXPECT_FALSE(readBytes("vedom.ini").contains("BankBIK"));
}
