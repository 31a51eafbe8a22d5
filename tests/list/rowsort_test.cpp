// Sorting a long list (split into parts sorted on threads and merged): every row once, in the
// order of the cells' ranks, equal cells in their old order.
#include "list/amountsyntax.h"
#include "list/paymentlist.h"
#include "list/rowsort.h"
#include "platform/codepage.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The cell as what orders it, built the plain way: its trimmed text's ranks.
std::basic_string<quint8> ranksOf(const QString &text)
{
    // Strings of ranks compare unit by unit, with a prefix before the longer text. A character
    // without an exact OEM byte gets 255, the highest value a quint8 holds, so no rank comes after
    // it.
    std::basic_string<quint8> out;
    for (const QChar c : text.trimmed()) {
        char b;
        out.push_back(toOemExact(QStringView(&c, 1), &b) ? oemSortRank(b) : 255);
    }
    return out;
}

TEST(RowSort, ALongListComesOutInRankOrderAndStable)
{
    // The last name differs from the fourth only by a trailing blank, which trimming removes: the
    // two must count as equal and keep their old order.
    static const char16_t *const names[]
        = { u"Иванов",   u"Ёлкин",         u"Елкина",      u"Константинопольский",
            u"ёжиков",   u"Константинов",  u"",            u"Константинопольская",
            u"Smith",    u"Д’Артаньян",   u"Жуков",       u"Константинопольский " };
    // The fixed seed gives the same rows on every run, so a failure can be repeated.
    QRandomGenerator rng(7);
    QVector<PaymentList::Row> rows(70000);
    for (int i = 0; i < rows.size(); ++i) {
        rows[i][1] = QString::fromUtf16(names[rng.bounded(int(std::size(names)))]);
        // About one amount in ten is unreadable; the rest are whole numbers, so toInt() is enough
        // to compare them below.
        rows[i][5] = rng.bounded(10) == 0 ? QString("x") : QString::number(rng.bounded(1000));
    }
    PaymentList list;
    list.replaceDataRows(rows);
    for (const bool descending : { false, true }) {
        SCOPED_TRACE(descending);
        // Element i is the 0-based number of the data row that belongs at place i, so it can index
        // `rows` directly.
        const std::vector<quint32> order = sortedRowOrder(list.rowStore(), 1, descending);
        ASSERT_EQ(order.size(), size_t(rows.size()));
        std::vector<bool> seen(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            // With the size already checked, no row appearing twice means that none is missing.
            ASSERT_FALSE(seen[order[i]]);
            seen[order[i]] = true;
            if (i == 0)
                continue;
            const auto a = ranksOf(rows[int(order[i - 1])][1]), b = ranksOf(rows[int(order[i])][1]);
            // Once an empty cell has come, only empty cells may follow, in both directions.
            if (a.empty() || b.empty()) {
                ASSERT_TRUE(b.empty()) << i; // the empty cells last
            } else {
                // Written as "not the wrong way round", so equal neighbours pass here and are
                // judged by the next check.
                ASSERT_TRUE(descending ? !(a < b) : !(b < a)) << i;
            }
            // Equal cells keep rising row numbers in descending order too, so that order is not
            // simply the ascending one reversed.
            if (a == b)
                ASSERT_LT(order[i - 1], order[i]) << i;
        }
        const std::vector<quint32> amounts = sortedRowOrder(list.rowStore(), 5, descending);
        for (size_t i = 1; i < amounts.size(); ++i) {
            const QString &x = rows[int(amounts[i - 1])][5], &y = rows[int(amounts[i])][5];
            // An "x" before a number fails, a number before an "x" passes. The order among the
            // unreadable cells themselves is not looked at in this test; the comparison with
            // plainOrder covers it.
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

namespace {

// The order the rules give, by a plain stable sort of each cell's reading: the ranks of a name,
// the digits of a number (leading zeros aside, a longer number the greater) or an amount's value;
// the empty and unreadable after the rest in either direction.
std::vector<quint32> plainOrder(const QStringList &texts, int col, bool descending)
{
    struct Reading
    {
        int group; // 0 ordinary, 1 after, 2 empty
        std::basic_string<quint8> ranks;
        double amount = 0;
    };
    std::vector<Reading> readings;
    for (const QString &t : texts) {
        Reading r { 0, ranksOf(t) };
        if (col == PaymentList::ColAmount) {
            // An empty amount cell is not set apart: if it cannot be read as an amount it joins
            // the other unreadable ones in group 1.
            const std::optional<double> v = readAmount(t);
            r.group = v ? 0 : 1;
            r.amount = v.value_or(0);
        } else if (r.ranks.empty()) {
            r.group = 2;
        } else if (col == PaymentList::ColBranch || col == PaymentList::ColAccount) {
            const QString s = t.trimmed();
            const bool digits = std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
            // A branch or account with another character in it goes after the numbers but keeps
            // its ranks, so such cells are still ordered among themselves, and in reverse when
            // descending.
            if (!digits) {
                r.group = 1;
            } else {
                // For a cell of zeros only this is the end of the text, so "0" and "00" both
                // become an empty number and count as equal.
                const qsizetype first = std::find_if(s.begin(), s.end(), [](QChar c) { return c != u'0'; }) - s.begin();
                r.ranks = ranksOf(s.mid(first));
                // The length in front makes a longer number the greater: "9" starts with 1 and
                // "10" with 2, so 9 comes first although its digit is higher. It has to fit a
                // quint8; the longest number used here has 46 digits.
                r.ranks.insert(r.ranks.begin(), quint8(r.ranks.size()));
            }
        }
        readings.push_back(r);
    }
    std::vector<quint32> order(readings.size());
    // Starting from the list's own order lets the stable sort leave equal cells as they stood.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    std::stable_sort(order.begin(), order.end(), [&](quint32 x, quint32 y) {
        const Reading &a = readings[x], &b = readings[y];
        // Compared before the direction is considered, which keeps the empty and unreadable cells
        // at the end either way.
        if (a.group != b.group)
            return a.group < b.group;
        // Two such cells count as equal, so they stay in their old order in both directions.
        if (a.group == 2 || (col == PaymentList::ColAmount && a.group == 1))
            return false;
        if (col == PaymentList::ColAmount)
            return descending ? b.amount < a.amount : a.amount < b.amount;
        // Descending swaps the operands instead of negating the result: a negated "less" would be
        // true for equal cells, which std::stable_sort does not allow.
        return descending ? b.ranks < a.ranks : a.ranks < b.ranks;
    });
    return order;
}

struct OrderCase
{
    const char *what;
    int col;
    QStringList texts;
};

TEST(RowSort, EachRuleGivesThePlainOrderShortAndLong)
{
    const QString sixteen = QStringLiteral("Константинопольс"); // sixteen letters, the key's reach
    // For the branch case the ascending order of indexes is 6, 4, 1, 7, 0, 2, 3, 5: 0, 2, 9, 9,
    // 10, 0010, 100 and the empty one. Descending gives 3, 0, 2, 1, 7, 4, 6, 5, with the pairs of
    // equal values and the empty cell still in the same relative places.
    const OrderCase cases[] = {
        { "one row", 1, { "Иванов" } },
        { "all equal", 1, QStringList(5, "Петров") },
        { "Ё after Е, case ignored", 1, { "ёлкин", "Елкин", "ЕЛКИН", "Жуков", "Ежов", "ёж", "Е" } },
        { "names equal in their first sixteen letters", 1,
          { sixteen + "кий", sixteen, sixteen + "кая", sixteen + " ", sixteen + "к", sixteen + "кий",
            sixteen + "а", " " + sixteen + "кий" } },
        { "blanks inside and at the ends", 1, { "Анна Мария", "Анна", " Анна", "Анна-Мария", "Ан на" } },
        { "a character the code page lacks", 1, { "Zoë", "Zoe", "Иванов", "Д’Артаньян", "" } },
        { "amounts by value, unreadable last", 5,
          { "100", "abc", "9.5", "-0", "0", "1,5", "-3", "1e3", "", "1000.00", "-3.00" } },
        { "amounts not in whole cents", 5, { "0.005", "0.004", "0.01", "x", "-0.001", "1e-9", "0" } },
        { "amounts all unreadable", 5, { "a", "", "b" } },
        { "huge amounts", 5, { "1e300", "-1e300", "99999999999999.99", "5", "1e13" } },
        { "branches by value", 0, { "10", "9", "0010", "100", "2", "", "0", "9" } },
        { "accounts sharing their first digits", 4,
          { "40817810000000000002", "040817810000000000002", "40817810000000000001",
            "40817810999999999999", "", "40817810000000000002", "4081781000000000000x" } },
        { "numbers with leading zeros and past the key", 4,
          { "40817810000000000002", "0040817810000000000002", "40817810000000000001", "9",
            QString(45, u'9'), QString(40, u'9'), QString(45, u'9') + "8", "12a", "1 2", "",
            "00", "0" } },
    };
    for (const OrderCase &c : cases) {
        for (const bool descending : { false, true }) {
            // Repeating the texts also spreads equal cells over the whole list, so the merging of
            // parts has to keep their order as well.
            for (const int copies : { 1, 9000 }) { // the long list is split into parts
                SCOPED_TRACE(testing::Message() << c.what << " descending " << descending
                                                << " copies " << copies);
                QVector<PaymentList::Row> rows;
                QStringList texts;
                for (int k = 0; k < copies; ++k)
                    for (const QString &t : c.texts) {
                        rows.append(PaymentList::Row());
                        // Only the sorted column is filled, and `texts` grows in step with the
                        // rows, so both orders number the rows alike.
                        rows.back()[c.col] = t;
                        texts.append(t);
                    }
                PaymentList list;
                list.replaceDataRows(rows);
                // The whole order is compared, ties and unreadable cells included, so any
                // deviation from a stable sort shows up.
                ASSERT_EQ(sortedRowOrder(list.rowStore(), c.col, descending),
                          plainOrder(texts, c.col, descending));
            }
        }
    }
}

} // namespace
