// Sorting a long list (split into parts sorted on threads and merged): every row once, in the
// order of the cells' ranks, equal cells in their old order.
#include "list/paymentlist.h"
#include "list/rowsort.h"
#include "platform/codepage.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The cell as what orders it, built the plain way: its trimmed text's ranks.
std::basic_string<quint8> ranksOf(const QString &text)
{
    std::basic_string<quint8> out;
    for (const QChar c : text.trimmed()) {
        char b;
        out.push_back(toOemExact(QStringView(&c, 1), &b) ? oemSortRank(b) : 255);
    }
    return out;
}

TEST(RowSort, ALongListComesOutInRankOrderAndStable)
{
    static const char16_t *const names[]
        = { u"Иванов",   u"Ёлкин",         u"Елкина",      u"Константинопольский",
            u"ёжиков",   u"Константинов",  u"",            u"Константинопольская",
            u"Smith",    u"Д’Артаньян",   u"Жуков",       u"Константинопольский " };
    QRandomGenerator rng(7);
    QVector<PaymentList::Row> rows(70000);
    for (int i = 0; i < rows.size(); ++i) {
        rows[i][1] = QString::fromUtf16(names[rng.bounded(int(std::size(names)))]);
        rows[i][5] = rng.bounded(10) == 0 ? QString("x") : QString::number(rng.bounded(1000));
    }
    PaymentList list;
    list.replaceDataRows(rows);
    for (const bool descending : { false, true }) {
        SCOPED_TRACE(descending);
        const std::vector<quint32> order = sortedRowOrder(list.rowStore(), 1, descending);
        ASSERT_EQ(order.size(), size_t(rows.size()));
        std::vector<bool> seen(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            ASSERT_FALSE(seen[order[i]]);
            seen[order[i]] = true;
            if (i == 0)
                continue;
            const auto a = ranksOf(rows[int(order[i - 1])][1]), b = ranksOf(rows[int(order[i])][1]);
            if (a.empty() || b.empty()) {
                ASSERT_TRUE(b.empty()) << i; // the empty cells last
            } else {
                ASSERT_TRUE(descending ? !(a < b) : !(b < a)) << i;
            }
            if (a == b)
                ASSERT_LT(order[i - 1], order[i]) << i;
        }
        const std::vector<quint32> amounts = sortedRowOrder(list.rowStore(), 5, descending);
        for (size_t i = 1; i < amounts.size(); ++i) {
            const QString &x = rows[int(amounts[i - 1])][5], &y = rows[int(amounts[i])][5];
            if (x == "x" || y == "x") {
                ASSERT_EQ(y, "x") << i; // the unreadable last
                continue;
            }
            ASSERT_TRUE(descending ? x.toInt() >= y.toInt() : x.toInt() <= y.toInt()) << i;
            if (x == y)
                ASSERT_LT(amounts[i - 1], amounts[i]) << i;
        }
    }
}

} // namespace
