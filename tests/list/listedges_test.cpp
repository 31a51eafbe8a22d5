// The list's first places, where a loop or a bound that starts one off goes unseen: a one-row
// list's marked cell, the saved list's first person gone, the first column's header.
#include "list/listchecks.h"
#include "list/listcompare.h"
#include "list/paymentlist.h"
#include "listhelpers.h"
#include <gtest/gtest.h>

TEST(ListEdges, OneRowListWalksToItsMarkedCell)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText({ "1|Иванов|Иван||408178|100" }));
    ListChecks checks(list);
    ASSERT_TRUE(checks.isMarked(4, 1));
    for (bool backward : { false, true }) {
        const std::optional<CellPos> to = checks.nextStop({ 0, 1 }, backward);
        ASSERT_TRUE(to.has_value()) << backward;
        EXPECT_EQ(to->col, 4);
        EXPECT_EQ(to->row, 1);
    }
}

TEST(ListEdges, ThePersonGoneFromTheSavedListsFirstRowIsListed)
{
    const ListComparison r
        = compareLists(rowsFromText({ "1|Петров|Пётр||40817810000000000002|50" }),
                       rowsFromText({ "1|Иванов|Иван||40817810000000000001|100",
                                      "1|Петров|Пётр||40817810000000000002|50" }),
                       10);
    ASSERT_EQ(r.people.size(), 1);
    EXPECT_EQ(r.people[0].kind, ComparedPerson::Gone);
    EXPECT_EQ(r.people[0].otherRow, 1);
    EXPECT_EQ(r.name(r.people[0]), "Иванов Иван");
    EXPECT_EQ(r.goneCount, 1);
}

TEST(ListEdges, EveryColumnsHeaderIsItsTitle)
{
    PaymentList list;
    list.setHeaderTexts();
    for (int c = 0; c < PaymentList::ColCount; ++c)
        EXPECT_EQ(list.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  list.CellText(c, 0))
            << c;
    EXPECT_EQ(list.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "№ фил.");
}
