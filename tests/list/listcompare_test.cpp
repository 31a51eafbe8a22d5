// The list against a saved one: matching by account, then by name; what counts as a change.
#include "list/listcompare.h"
#include "listhelpers.h"
#include "platform/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// The three accounts differ in the last digit alone, so a match on less than the whole number
// would pair the wrong people.
const QString A1 = "40817810000000000001";
const QString A2 = "40817810000000000002";
const QString A3 = "40817810000000000003";

// Each person as "kind row/otherRow flags name", kind N(ew), G(one) or C(hanged), flags a(ccount)
// and s(um).
QStringList people(const ListComparison &c)
{
    QStringList out;
    for (const ComparedPerson &p : c.people) {
        const char kind = p.kind == ComparedPerson::New ? 'N'
            : p.kind == ComparedPerson::Gone            ? 'G'
                                                        : 'C';
        // With neither flag set, two blanks stand before the name, as in "N 2/0  Петров Пётр". Row
        // 0 marks the side the person is missing from.
        QString flags = QString(p.accountChanged ? "a" : "") + (p.amountChanged ? "s" : "");
        out << QString("%1 %2/%3 %4 %5").arg(kind).arg(p.row).arg(p.otherRow).arg(flags, c.name(p));
    }
    return out;
}

struct CompareCase
{
    const char *what;
    QStringList list, saved;
    // How far an amount may move, as a share of the saved one, before it counts: at 10 with a
    // saved 100, both 111 and 89 are changes and 110 is not.
    double percent;
    QStringList people;
};

TEST(ListCompare, PeopleAndTheirChanges)
{
    // The fifth field is the account, the sixth the amount. In the "account first" case row 1
    // pairs with saved row 2 and row 2 with saved row 1; pairing by name would report two changed
    // accounts instead of nothing. A surname that differs between paired rows is not a change. Of
    // the amounts that do not read, "abc" against "1" is a change, and "x" against " x " is not.
    const CompareCase cases[] = {
        { "the same list",
          { "1|Иванов|Иван||" + A1 + "|100" },
          { "1|Иванов|Иван||" + A1 + "|100" },
          10,
          {} },
        { "new and gone",
          { "1|Иванов|Иван||" + A1 + "|100", "1|Петров|Пётр||" + A2 + "|50" },
          { "1|Иванов|Иван||" + A1 + "|100", "1|Сидоров|Олег||" + A3 + "|70" },
          10,
          { "N 2/0  Петров Пётр", "G 0/2  Сидоров Олег" } },
        { "account changed: matched by name",
          { "1|Иванов|Иван|Ильич|" + A2 + "|100" },
          { "1| иванов|ИВАН|Ильич|" + A1 + "|100" },
          10,
          { "C 1/1 a Иванов Иван Ильич" } },
        { "surname changed: matched by account",
          { "1|Петрова|Анна||" + A1 + "|100" },
          { "1|Иванова|Анна||" + A1 + "|100" },
          10,
          {} },
        { "amount beyond the percentage, either way; at it, not",
          { "1|А|||" + A1 + "|111", "1|Б|||" + A2 + "|89", "1|В|||" + A3 + "|110" },
          { "1|А|||" + A1 + "|100", "1|Б|||" + A2 + "|100", "1|В|||" + A3 + "|100" },
          10,
          { "C 1/1 s А", "C 2/2 s Б" } },
        { "zero percent: any change",
          { "1|А|||" + A1 + "|100.01" },
          { "1|А|||" + A1 + "|100" },
          0,
          { "C 1/1 s А" } },
        { "from zero, and amounts that do not read",
          { "1|А|||" + A1 + "|5", "1|Б|||" + A2 + "|abc", "1|В|||" + A3 + "|x" },
          { "1|А|||" + A1 + "|0", "1|Б|||" + A2 + "|1", "1|В|||" + A3 + "| x " },
          10,
          { "C 1/1 s А", "C 2/2 s Б" } },
        { "an account twice on both sides pairs in order",
          { "1|А|||" + A1 + "|1", "1|А|||" + A1 + "|2" },
          { "1|А|||" + A1 + "|1", "1|А|||" + A1 + "|2" },
          0,
          {} },
        { "an account twice on one side: the second is new",
          { "1|А|||" + A1 + "|1", "1|Б|||" + A1 + "|2" },
          { "1|А|||" + A1 + "|1" },
          0,
          { "N 2/0  Б" } },
        { "account first: a name match does not steal an account match",
          { "1|Иванов|Иван||" + A2 + "|1", "1|Петров|||" + A1 + "|1" },
          { "1|Иванов|Иван||" + A1 + "|1", "1|Петров|||" + A2 + "|1" },
          0,
          {} },
        { "empty rows are nobody",
          { "|||||", "1|А|||" + A1 + "|1" },
          { "1|А|||" + A1 + "|1", " | | | | | " },
          0,
          {} },
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(c.what);
        const ListComparison r
            = compareLists(rowsFromText(c.list), rowsFromText(c.saved), c.percent);
        EXPECT_EQ(people(r), c.people);
    }
}

TEST(ListCompare, TotalsAndCounts)
{
    // Amounts that do not read add nothing: 100.50 + 5 = 105.50, while the saved side gives 10 + 1
    // + 2 + 5 = 18.00. The account of Г shares 19 digits with that of Б and must not match it, so
    // Б is new, and Г and Д are gone. Going from 10 to 100.50 is the one changed amount.
    const ListComparison r = compareLists(
        rowsFromText({ "1|А|||" + A1 + "|100.50", "1|Б|||" + A2 + "|x", "1|В|||" + A3 + "|5" }),
        rowsFromText({ "1|А|||" + A1 + "|10", "1|Г|||" + A2.left(19) + "9|1", "1|Д|||1|2",
                       "1|В|||" + A3 + "|5" }),
        10);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.otherCount, 4);
    EXPECT_EQ(r.total, "105.50");
    EXPECT_EQ(r.otherTotal, "18.00");
    EXPECT_EQ(r.newCount, 1);
    EXPECT_EQ(r.goneCount, 2);
    EXPECT_EQ(r.accountCount, 0);
    EXPECT_EQ(r.amountCount, 1);
    const ComparedPerson &a = r.people.at(0);
    EXPECT_EQ(r.amount(a), "100.50");
    // The saved amount comes back as it was written, "10", not in the two-decimal form of the
    // totals.
    EXPECT_EQ(r.otherAmount(a), "10");
    EXPECT_EQ(r.account(a), A1);
}

TEST(ListCompare, ACancelledComparisonGivesNothing)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText({ "1|А|||" + A1 + "|1" }));
    QByteArray bytes;
    // RowCount() includes the header row 0, so with one person the range runs from 1 up to, but
    // not including, 2.
    list.appendFileRecords(1, list.RowCount(), bytes);
    CompareProgress progress;
    progress.cancel = true;
    ListComparison out;
    // No comparison can give a count of -1, so finding it afterwards shows that the cancelled call
    // left the result alone.
    out.count = -1;
    EXPECT_FALSE(compareListBytes(bytes, bytes, 10, out, &progress));
    EXPECT_EQ(out.count, -1);
    progress.cancel = false;
    EXPECT_TRUE(compareListBytes(bytes, bytes, 10, out, &progress));
    EXPECT_EQ(out.count, 1);
    EXPECT_EQ(progress.permille, 1000);
}

} // namespace
