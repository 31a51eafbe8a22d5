// Finding in a long list: the next match in reading order wherever it lies (the far part is
// searched in stretches on threads), round to the start, backward too.
#include "list/paymentlist.h"
#include "list/rowfind.h"

#include <gtest/gtest.h>

namespace {

struct FarCase
{
    int fromRow; // 0-based
    bool backward;
    int foundRow;
};

TEST(RowFind, TheNearestMatchInReadingOrderAcrossALongList)
{
    QVector<PaymentList::Row> rows(30000);
    for (int i = 0; i < rows.size(); ++i)
        rows[i][1] = QString("Ф%1").arg(i);
    for (const int r : { 100, 14000, 21000, 29000 })
        rows[r][2] = "Семёнова";
    rows[21000][3] = "Д’Семенов"; // kept aside as a QString: the same row's later cell
    PaymentList list;
    list.replaceDataRows(rows);
    const RowFinder finder("СЕМЕН", false);
    const FarCase cases[] = {
        { 0, false, 100 },      { 101, false, 14000 }, { 14001, false, 21000 },
        { 21001, false, 29000 }, { 29001, false, 100 }, { 29000, true, 21000 },
        { 13999, true, 100 },   { 50, true, 29000 },
    };
    for (const FarCase &c : cases) {
        const auto found = finder.next(list.rowStore(), c.fromRow, 0, c.backward);
        ASSERT_TRUE(found.has_value()) << c.fromRow;
        EXPECT_EQ(found->row, c.foundRow) << c.fromRow << " " << c.backward;
    }
    const auto same = finder.next(list.rowStore(), 21000, 2, false);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->row, 21000);
    EXPECT_EQ(same->col, 3);
    EXPECT_FALSE(RowFinder("нет такого", false).next(list.rowStore(), 5, 0, false).has_value());
    const auto whole = RowFinder(" семенова ", true).next(list.rowStore(), 21000, 3, false);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->row, 29000);
}

} // namespace
