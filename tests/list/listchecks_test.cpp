// The marks of a list and the walk from stop to stop, on small lists; each change reaches the
// marks through the model's signals alone.
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "listhelpers.h"
#include "platform/qtprinters.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const QString A1 = "40817810000000000001";
const QString A2 = "40817810000000000002";
const QString A3 = "40817810000000000003";

// The marked cells as "col:row" in reading order.
QString marks(const PaymentList &list, const ListChecks &checks)
{
    // Rows start at 1 because row 0 is not a data row. A list without marks gives an empty string,
    // which the tests compare with "".
    QStringList out;
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = 0; c < PaymentList::ColCount; ++c)
            if (checks.isMarked(c, r))
                out << QString("%1:%2").arg(c).arg(r);
    return out.join(' ');
}

struct MarkCase
{
    const char *what;
    QStringList rows;
    QString marked;
};

TEST(ListChecks, MarksOfTheRules)
{
    // A repeated account marks column 4 in all its rows; one person with different accounts marks
    // the surname, column 1. Persons are matched without regard to case or outer blanks, so
    // "иванов " in row 3 meets "Иванов" in row 1. The bad accounts have 19 digits, 21 digits, a
    // letter O at the end, and nothing at all.
    const MarkCase cases[] = {
        { "clean", { "1|Иванов|Иван|Иванович|" + A1 + "|10", "1|Петров|Пётр||" + A2 + "|20" }, "" },
        { "same account twice",
          { "1|Иванов|Иван|Иванович|" + A1 + "|10", "1|Петров|Пётр||" + A1 + "|20" },
          "4:1 4:2" },
        { "same account, blanks around it",
          { "1|Иванов|Иван||" + A1 + "|10", "1|Петров|Пётр|| " + A1 + " |20" },
          "4:1 4:2" },
        { "same person, two accounts",
          { "1|Иванов|Иван|Иванович|" + A1 + "|10", "1|Петров|||" + A3 + "|5",
            "2|иванов |Иван|Иванович|" + A2 + "|20" },
          "1:1 1:3" },
        { "same person, same account: a repeat, not two accounts",
          { "1|Иванов|Иван||" + A1 + "|10", "1|Иванов|Иван||" + A1 + "|10" },
          "4:1 4:2" },
        { "account too short, too long, not digits, missing",
          { "1|А|||4081781000000000000|1", "1|Б|||408178100000000000001|1",
            "1|В|||4081781000000000000O|1", "1|Г||||1" },
          "4:1 4:2 4:3 4:4" },
        { "an empty row is no account to mark, only its amount",
          { "|||||", "1|А|||" + A1 + "|1" },
          "5:1" },
        { "characters the code page lacks, in any column",
          { "1’|D’Artagnan|Straße|Олексій|" + A1 + "|1–2" },
          "0:1 1:1 2:1 3:1 5:1" },
        { "a faulty amount is marked", { "1|А|||" + A1 + "|abc" }, "5:1" },
        { "an amount in spreadsheet form is marked",
          { "1|А|||" + A1 + "|12 345,50", "1|Б|||" + A2 + "|12345,5", "1|В|||" + A3 + "|12345.5" },
          "5:1 5:2" },
        { "a name's word of two alphabets, in the name columns only",
          { "1|Ивaнов|Ivan|Петрoвич|" + A1 + "|1", "1|Смит|Jоhn||" + A2 + "|1",
            "1a|Ким|Ли||" + A3 + "|1" },
          "1:1 3:1 2:2" },
    };
    for (const MarkCase &c : cases) {
        SCOPED_TRACE(c.what);
        PaymentList list;
        list.replaceDataRows(rowsFromText(c.rows));
        // Built after the list is filled, so these marks come from the constructor's own pass and
        // not from a signal.
        ListChecks checks(list);
        EXPECT_EQ(marks(list, checks), c.marked);
    }
}

TEST(ListChecks, TooltipsNameTheOtherRows)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(
        { "1|Иванов|Иван||" + A1 + "|10", "1|Петров|Пётр||" + A2 + "|5",
          "1|Сидоров|Олег||" + A1 + "|5", "1|Иванов|Иван||" + A3 + "|7", "1|Ким|Ли||123|1" }));
    ListChecks checks(list);
    EXPECT_EQ(checks.toolTip(4, 1), "Этот же счет в строке 3: возможна двойная выплата.");
    EXPECT_EQ(checks.toolTip(1, 1), "Тот же сотрудник с другим счетом в строке 4.");
    EXPECT_EQ(checks.toolTip(1, 4), "Тот же сотрудник с другим счетом в строке 1.");
    EXPECT_EQ(checks.toolTip(4, 5), "Номер счета должен состоять из 20 цифр, а в нем 3 знаков.");
    // A cell without a mark has an empty tooltip.
    EXPECT_EQ(checks.toolTip(4, 2), "");
    // A third row on the account turns the wording from one row to several, and the rows are named
    // in ascending order.
    list.setCellText(4, 2, A1);
    EXPECT_EQ(checks.toolTip(4, 1), "Этот же счет в строках 2, 3: возможна двойная выплата.");
}

// Every cell's tooltip, one line per cell.
QStringList allTips(const PaymentList &list, const ListChecks &checks)
{
    QStringList out;
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = 0; c < PaymentList::ColCount; ++c)
            out << checks.toolTip(c, r);
    return out;
}

TEST(ListChecks, ChainedRowsGiveTheSameTooltipsAndGoWithAChange)
{
    // Many people and accounts repeated, more than the five rows a tooltip names.
    QStringList rows;
    // Every third row is Петров, which gives 14 rows of him and 26 of Иванов, while seven accounts
    // go round among them. Both kinds of group thus cross each other, and a person's tooltip has
    // to count rows beyond those it names.
    for (int i = 0; i < 40; ++i)
        rows << QString("1|%1|Иван||4081781000000000%2|1").arg(i % 3 ? "Иванов" : "Петров").arg(i % 7, 4, 10, QChar('0'));
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    ListChecks checks(list);
    const QStringList plain = allTips(list, checks);
    // Chaining may change how the other rows are found but not a single text, so all tooltips are
    // compared with those taken before.
    checks.chainRows();
    EXPECT_EQ(allTips(list, checks), plain);
    // After an edit and a removal the chains are gone; the tooltips follow the list.
    list.setCellText(4, 2, A1);
    list.DeleteRow(1);
    ListChecks fresh(list);
    EXPECT_EQ(allTips(list, checks), allTips(list, fresh));
    // Chains built anew after the edits must describe the changed list, not the one first chained.
    checks.chainRows();
    EXPECT_EQ(allTips(list, checks), allTips(list, fresh));
}

TEST(ListChecks, FollowTheEditsAndTheRowOperations)
{
    PaymentList list;
    list.replaceDataRows(
        rowsFromText({ "1|Иванов|Иван||" + A1 + "|10", "1|Петров|Пётр||" + A2 + "|5",
                       "1|Сидоров|Олег||" + A3 + "|5" }));
    ListChecks checks(list);
    int signals = 0;
    QObject::connect(&checks, &ListChecks::marksChanged, &checks, [&] { ++signals; });
    EXPECT_EQ(marks(list, checks), "");
    list.setCellText(4, 3, A1); // typed into row 3: row 1 is marked too
    EXPECT_EQ(marks(list, checks), "4:1 4:3");
    // At least one signal is required; how many an edit sends is left open here.
    EXPECT_GE(signals, 1);
    // The marks travel with their rows: Иванов moves from row 1 to row 2. Deleting him next leaves
    // A1 in one row, so the mark on the other goes too.
    list.SwapRows(1, 2);
    EXPECT_EQ(marks(list, checks), "4:2 4:3");
    list.DeleteRow(2);
    EXPECT_EQ(marks(list, checks), "");
    list.AppendRow();
    list.setCellText(1, 3, "Сидоров");
    list.setCellText(2, 3, "Олег");
    // Сидоров Олег is now in rows 2 and 3, yet column 1 stays clean: a missing account does not
    // count as a different one.
    EXPECT_EQ(marks(list, checks), "4:3 5:3"); // no account, no amount yet
    list.setCellText(5, 3, "5");
    list.setCellText(4, 3, A3);
    // With A1 in row 2 and A3 in row 3 the person has two accounts, so both surnames are marked,
    // including the one in the row not edited.
    EXPECT_EQ(marks(list, checks), "1:2 1:3");
    list.setCellText(2, 3, "Олег’");
    // The added sign makes this another person, which clears both surname marks, and is itself
    // missing from the code page.
    EXPECT_EQ(marks(list, checks), "2:3");
    list.setRowCount(2);
    EXPECT_EQ(marks(list, checks), "");
    list.replaceDataRows(rowsFromText({ "1|А|||" + A1 + "|1", "1|Б|||" + A1 + "|1" }));
    EXPECT_EQ(marks(list, checks), "4:1 4:2");
}

struct WalkCase
{
    CellPos from;
    bool backward;
    // Empty would mean that the list has no stop to go to.
    std::optional<CellPos> to;
};

TEST(ListChecks, WalkFromStopToStopWrapsRound)
{
    PaymentList list;
    // Stops: 4:2 (repeat), 5:3 (faulty amount), 4:5 (repeat), 1:5 (code page).
    list.replaceDataRows(
        rowsFromText({ "1|А|||" + A1 + "|1", "1|Б|||" + A2 + "|1", "1|В|||" + A3 + "|x",
                       "1|Г|||40817810000000000004|1", "1|Д’|||" + A2 + "|1" }));
    ListChecks checks(list);
    // The walk goes row by row and from left to right within a row, so 1:5 comes before 4:5. It
    // may start from a cell that is no stop, such as 2:4, and past either end it goes on from the
    // other: 5:5 leads forward to 4:2, and 0:1 leads back to 4:5.
    const WalkCase cases[] = {
        { { 0, 1 }, false, CellPos { 4, 2 } }, { { 4, 2 }, false, CellPos { 5, 3 } },
        { { 5, 3 }, false, CellPos { 1, 5 } }, { { 1, 5 }, false, CellPos { 4, 5 } },
        { { 4, 5 }, false, CellPos { 4, 2 } }, { { 4, 2 }, true, CellPos { 4, 5 } },
        { { 0, 1 }, true, CellPos { 4, 5 } },  { { 5, 3 }, true, CellPos { 4, 2 } },
        { { 2, 4 }, true, CellPos { 5, 3 } },  { { 5, 5 }, false, CellPos { 4, 2 } },
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.col << ":" << c.from.row << (c.backward ? " back" : ""));
        const std::optional<CellPos> to = checks.nextStop(c.from, c.backward);
        // Has to be an ASSERT, because the lines below dereference the result.
        ASSERT_EQ(to.has_value(), c.to.has_value());
        EXPECT_EQ(to->col, c.to->col);
        EXPECT_EQ(to->row, c.to->row);
    }
}

TEST(ListChecks, WalkWithOneStopOrNone)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText({ "1|А|||" + A1 + "|1", "1|Б|||" + A2 + "|x" }));
    ListChecks checks(list);
    // The only stop is found again from itself after a full turn; an empty result is kept for a
    // list with no stops, as at the end of this test.
    EXPECT_EQ(checks.nextStop({ 5, 2 }, false), (CellPos { 5, 2 }));
    EXPECT_EQ(checks.nextStop({ 0, 1 }, true), (CellPos { 5, 2 }));
    list.setCellText(5, 2, "2");
    EXPECT_FALSE(checks.nextStop({ 0, 1 }, false).has_value());
}

TEST(ListChecks, LongListIsMarkedInSlicesAndEditsMeanwhileCount)
{
    // A list above the threshold: rows 1 and 9000 share an account, row 8000 has a bad one.
    QStringList rows;
    // Twelve fixed digits and i padded to eight give 20, so row 1 holds 40817810000000000001, the
    // account put into row 9000 below.
    for (int i = 1; i <= 9000; ++i)
        rows << QString("1|Ф%1|||408178100000%2|1").arg(i).arg(i, 8, 10, QChar('0'));
    rows[8999] = "1|Ф9000|||40817810000000000001|1";
    rows[7999] = "1|Ф8000|||123|1";
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    ListChecks checks(list, nullptr, 1000);
    QCoreApplication::processEvents(); // the first slice
    EXPECT_FALSE(checks.isComplete());
    // Row 9000 repeats the account of row 1, but it has not been built yet and so shows no mark.
    EXPECT_FALSE(checks.isMarked(4, 9000));
    // Edits before and after the part already built, and a row taken out of it.
    list.setCellText(4, 2, "40817810000000000001");
    list.setCellText(4, 8500, "40817810000000000001");
    list.DeleteRow(3);
    list.AppendRow();
    int slices = 0;
    // The bound ends the test with a failure, not an endless loop, should the slices never finish.
    while (!checks.isComplete() && slices < 100) {
        QCoreApplication::processEvents();
        ++slices;
    }
    EXPECT_GT(slices, 1);
    EXPECT_TRUE(checks.isComplete());
    // Deleting row 3 moves the rows below it up by one: 8000 to 7999, 8500 to 8499 and 9000 to
    // 8999. The appended empty row becomes 9000 and is marked for its amount alone.
    EXPECT_EQ(marks(list, checks), "4:1 4:2 4:7999 4:8499 4:8999 5:9000");
    EXPECT_EQ(checks.toolTip(4, 1),
              "Этот же счет в строках 2, 8499, 8999: возможна двойная выплата.");
}

TEST(ListChecks, HeldSlicesWaitAndGoOnWhenReleased)
{
    QStringList rows;
    for (int i = 1; i <= 9000; ++i)
        rows << QString("1|Ф%1|||408178100000%2|1").arg(i).arg(i, 8, 10, QChar('0'));
    rows[8999] = "1|Ф9000|||40817810000000000001|1";
    rows[3] = "1|Ф4|||123|1"; // marked as soon as its row is built
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    ListChecks checks(list, nullptr, 1000);
    // Has to come before the first processEvents, or a slice could already have marked the short
    // account.
    checks.holdSlices(true);
    // A list loaded while held waits as well; edits and rows taken out meanwhile still count.
    list.replaceDataRows(rowsFromText(rows));
    list.setCellText(4, 5000, "40817810000000000001");
    list.DeleteRow(2);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(checks.isComplete());
    // Row 4 became row 3 when row 2 was deleted. It lies near the top, so a slice that ran in
    // spite of the hold would most likely show here.
    EXPECT_FALSE(checks.isMarked(4, 3));
    checks.holdSlices(false);
    for (int i = 0; i < 100 && !checks.isComplete(); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(checks.isComplete());
    // The account typed into row 5000 and the one in row 9000 are each found one row higher, as is
    // the short one from row 4.
    EXPECT_EQ(marks(list, checks), "4:1 4:3 4:4999 4:8999");
}

TEST(ListChecks, CompleteBuildsTheRestAtOnce)
{
    QStringList rows;
    for (int i = 1; i <= 9000; ++i)
        rows << QString("1|Ф%1|||408178100000%2|1").arg(i).arg(i, 8, 10, QChar('0'));
    rows[8999] = "1|Ф9000|||40817810000000000001|x";
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    ListChecks checks(list, nullptr, 1000);
    EXPECT_FALSE(checks.isComplete());
    // Builds what is left without returning to the event loop; no events are processed in this
    // test.
    checks.complete();
    EXPECT_TRUE(checks.isComplete());
    EXPECT_EQ(checks.nextStop({ 0, 1 }, false), (CellPos { 4, 1 }));
    EXPECT_EQ(checks.nextStop({ 4, 1 }, false), (CellPos { 4, 9000 }));
    // The last row has two stops, the repeated account and the amount "x", and the walk takes them
    // in column order.
    EXPECT_EQ(checks.nextStop({ 4, 9000 }, false), (CellPos { 5, 9000 }));
}

} // namespace

TEST(ListChecks, TooltipsOfAmountsAndMixedWords)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText({ "1|Ивaнов|Иван||" + A1 + "|12\u00A0345,5",
                                        "1|Петров|Пётр||" + A2 + "|abc",
                                        "1|Smith|Jоhn||" + A3 + "|1" }));
    ListChecks checks(list);
    EXPECT_EQ(checks.toolTip(5, 1), "Сумма записана с запятой: заменить на 12345.50?");
    EXPECT_EQ(checks.toolTip(5, 2), "Сумма не распознается как число.");
    EXPECT_EQ(checks.stopText(5, 2), "Сумма не распознается как число.");
    // One Latin letter among five Cyrillic ones is to become Russian; in «Jоhn» below, one
    // Cyrillic letter among three Latin ones goes the other way.
    EXPECT_EQ(checks.toolTip(1, 1),
              "В слове «Ивaнов» латинские буквы: «a». «Заменить похожими» заменит их русскими.");
    EXPECT_EQ(checks.toolTip(2, 3),
              "В слове «Jоhn» русские буквы: «о». «Заменить похожими» заменит их латинскими.");
    // Smith is wholly Latin and has no tooltip, though the next cell of its row has a mixed word.
    EXPECT_EQ(checks.toolTip(1, 3), "");
}

TEST(ListChecks, RowsPutInAnotherOrderKeepTheirMarksAsAFreshCheckFindsThem)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(
        { "1|Иванов|Иван||" + A1 + "|10", "1|Петров|Пётр||" + A2 + "|abc",
          "1|Сидоров|Олег||" + A1 + "|5", "1|Иванов|Иван||" + A3 + "|7", "1|Ким|Ли’||123|1" }));
    ListChecks kept(list);
    EXPECT_TRUE(kept.nextStop({ 0, 1 }, false).has_value()); // the walk's index is built
    int signals = 0;
    QObject::connect(&kept, &ListChecks::marksChanged, &kept, [&] { ++signals; });
    // Entry k is the zero-based old index of the row that goes to place k: old rows 5, 3, 1, 4, 2
    // become rows 1 to 5. The two rows on A1, old 3 and 1, thus end up as rows 2 and 3.
    list.reorderRows({ 4, 2, 0, 3, 1 });
    // The whole reordering is announced once, not row by row.
    EXPECT_EQ(signals, 1);
    ListChecks fresh(list);
    EXPECT_EQ(marks(list, kept), marks(list, fresh));
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            // Tooltips name row numbers, so they show whether the kept checks renumbered their
            // groups as well as moving the marks.
            EXPECT_EQ(kept.toolTip(c, r), fresh.toolTip(c, r)) << c << ":" << r;
            EXPECT_EQ(kept.nextStop({ c, r }, false), fresh.nextStop({ c, r }, false));
        }
    EXPECT_EQ(kept.toolTip(4, 2), "Этот же счет в строке 3: возможна двойная выплата.");
}
