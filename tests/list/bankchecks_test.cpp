// The marks of the checks against the bank's BIK: none at all without one (the list is marked
// exactly as before), and with one the accounts whose key, currency or kind is wrong, with their
// tooltips, reached by the walk, counted, and following the BIK when it changes.
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "listhelpers.h"

#include <gtest/gtest.h>

namespace {

QString marks(const PaymentList &list, const ListChecks &checks)
{
    QStringList out;
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = 0; c < PaymentList::ColCount; ++c)
            if (checks.isMarked(c, r))
                out << QString("%1:%2").arg(c).arg(r);
    return out.join(' ');
}

const QStringList rows = {
    "1|Иванов|Иван||40817810438000000001|10", // right for 044525225
    "1|Петров|Пётр||40817810438000000002|20", // one digit off
    "1|Сидоров|Олег||40817840200000000017|5", // dollars (key right for 044525974 only)
    "1|ООО|||40702810938000012345|7",          // a company's account, key right
    "1|Ким|||4081781043800000000|1",          // 19 digits: the length mark as before
};

TEST(BankChecks, WithoutABikTheListIsMarkedAsBefore)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    ListChecks checks(list);
    EXPECT_EQ(marks(list, checks), "4:5");
    checks.setBankBik("04452522"); // eight digits: no BIK
    EXPECT_EQ(marks(list, checks), "4:5");
    EXPECT_EQ(checks.bankMarkedAccounts(), 0);
}

TEST(BankChecks, WithABikWrongAccountsAreMarkedAndWalkedTo)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    ListChecks checks(list);
    checks.setBankBik("044525225");
    EXPECT_EQ(marks(list, checks), "4:2 4:3 4:4 4:5");
    EXPECT_EQ(checks.bankMarkedAccounts(), 3);
    EXPECT_EQ(checks.toolTip(4, 2),
              "Контрольный ключ счёта не сходится с БИК 044525225: в номере счёта ошибка.");
    EXPECT_TRUE(checks.toolTip(4, 3).contains("— 840, а не 810"));
    EXPECT_EQ(checks.toolTip(4, 4).split('\n').size(), 1); // key right, kind wrong
    EXPECT_TRUE(checks.toolTip(4, 4).contains("не счёт физического лица"));
    const auto next = checks.nextStop({0, 1}, false);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, (CellPos{4, 2}));

    // The clerk mends the digit: the mark goes with it.
    list.setCellText(4, 2, "40817810738000000002");
    EXPECT_FALSE(checks.isMarked(4, 2));
    EXPECT_EQ(checks.bankMarkedAccounts(), 2);

    checks.setBankBik(QString());
    EXPECT_EQ(marks(list, checks), "4:5");
}

} // namespace
