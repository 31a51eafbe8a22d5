// The checks keep their counts from the model's signals; after every step of each sequence below
// the marks, the tooltips (with their counts of other rows), the stops and the error walk must be
// what a check made afresh on the same list finds.
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "listhelpers.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Rows 9 to 15 of startRows share A1. Neither constant meets the generated accounts, which have a
// 1 in the sixth place from the right: i = 17 gives 40817810000000100017.
const QString A1 = "40817810000000000001";
const QString A2 = "40817810000000000002";

// 60 rows: rows 1-8 one person with eight accounts, rows 9-15 seven people on one account,
// row 16 a short account, the rest people of their own.
QStringList startRows()
{
    QStringList rows;
    for (int i = 1; i <= 60; ++i) {
        // The number is padded to five digits, so each generated account has 20: 15 in front and 5
        // from i.
        const QString account = QString("408178100000001%1").arg(i, 5, 10, QChar('0'));
        if (i <= 8)
            rows << "1|Иванов|Иван|Иванович|" + account + "|10";
        else if (i <= 15)
            rows << QString("1|Ф%1|||").arg(i) + A1 + "|5";
        else if (i == 16)
            rows << "1|Короткий|||123|5";
        else
            rows << QString("1|Ф%1|||").arg(i) + account + "|7";
    }
    return rows;
}

// The edit is given only the list, so the checks under test learn of it through the signals alone;
// the text in what is shown when a comparison fails.
struct Step
{
    const char *what;
    std::function<void(PaymentList &)> apply;
};

struct ChecksCase
{
    const char *name;
    std::vector<Step> steps;
};

// Takes a ListChecks made on the list as it now stands for the truth and compares the kept one
// with it in each data cell. It does not show that the marks are right in themselves, only that
// the kept ones agree with a full check.
void expectAsFresh(const PaymentList &list, const ListChecks &kept, const std::string &where)
{
    ListChecks fresh(list);
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            ASSERT_EQ(kept.isStop(c, r), fresh.isStop(c, r)) << where << " " << c << ":" << r;
            ASSERT_EQ(kept.isMarked(c, r), fresh.isMarked(c, r)) << where << " " << c << ":" << r;
            ASSERT_EQ(kept.stopText(c, r), fresh.stopText(c, r)) << where << " " << c << ":" << r;
        }
    // Starts from rows 1, 4, 7 and so on, in both directions. Column 2 lies between the name and
    // account columns, so stops in the starting row can be met on either side.
    for (int r = 1; r < list.RowCount(); r += 3)
        for (const bool backward : { false, true })
            ASSERT_EQ(kept.nextStop({ 2, r }, backward), fresh.nextStop({ 2, r }, backward))
                << where << " from 2:" << r << (backward ? " backward" : "");
}

// Row numbers are those the earlier steps left. In the second case row 9 is mended, DeleteRow(10)
// twice removes two neighbours because the rows below move up, and A1 stays on rows 10 to 13. Row
// 30 then gets A1 too and trades places with row 11; the last step mends all of these but row 11,
// so no repeat of A1 is left.
const ChecksCase kCases[] = {
    { "one person's accounts taken away and given back",
      { { "an account emptied", [](PaymentList &l) { l.setCellText(4, 2, ""); } },
        { "a row of the person deleted", [](PaymentList &l) { l.DeleteRow(3); } },
        { "an account shared with another of the person's rows",
          [](PaymentList &l) { l.setCellText(4, 4, l.CellText(4, 1)); } },
        { "the person renamed in one row", [](PaymentList &l) { l.setCellText(1, 5, "Петров"); } },
        { "renamed back", [](PaymentList &l) { l.setCellText(1, 5, "иванов "); } },
        { "a row of the person put in at the top",
          [](PaymentList &l) {
              l.insertRow(1, rowsFromText({ "2|Иванов|Иван|Иванович|" + A2 + "|1" })[0]);
          } } } },
    { "one account on many rows, then on fewer",
      { { "a repeat mended", [](PaymentList &l) { l.setCellText(4, 9, A2); } },
        { "two more repeats deleted",
          [](PaymentList &l) {
              l.DeleteRow(10);
              l.DeleteRow(10);
          } },
        { "the account typed into a clean row", [](PaymentList &l) { l.setCellText(4, 30, A1); } },
        { "rows swapped across", [](PaymentList &l) { l.SwapRows(11, 30); } },
        { "the last repeats mended",
          [](PaymentList &l) {
              for (int r = 1; r < l.RowCount(); ++r)
                  if (l.CellText(4, r) == A1 && r != 11)
                      l.setCellText(4, r, QString("4081781099999%1").arg(r, 7, 10, QChar('0')));
          } } } },
    { "a clean row's account or name taken up by another row, then given back",
      { { "two clean rows swapped", [](PaymentList &l) { l.SwapRows(25, 35); } },
        { "an account repeated", [](PaymentList &l) { l.setCellText(4, 30, l.CellText(4, 31)); } },
        { "the repeat mended", [](PaymentList &l) { l.setCellText(4, 30, A2); } },
        { "a person with a second account",
          [](PaymentList &l) { l.setCellText(1, 20, l.CellText(1, 21)); } },
        { "the other row of the person deleted", [](PaymentList &l) { l.DeleteRow(21); } },
        { "the person's row put back",
          [](PaymentList &l) { l.insertRow(21, rowsFromText({ "1|Ф21|||" + A2 + "|7" })[0]); } },
        { "twenty accounts repeated at once",
          [](PaymentList &l) {
              for (int r = 17; r < 57; r += 2)
                  l.setCellText(4, r, l.CellText(4, r + 1));
          } },
        { "and mended",
          [](PaymentList &l) {
              for (int r = 17; r < 57; r += 2)
                  l.setCellText(4, r, QString("4081781077777%1").arg(r, 7, 10, QChar('0')));
          } } } },
    { "rows added, faults typed, the list cut and replaced",
      { { "appended", [](PaymentList &l) { l.AppendRow(); } },
        { "a faulty amount typed",
          [](PaymentList &l) { l.setCellText(5, l.RowCount() - 1, "x"); } },
        { "a character the bank lacks", [](PaymentList &l) { l.setCellText(2, 20, "Олексій"); } },
        { "the count cut", [](PaymentList &l) { l.setRowCount(12); } },
        { "a row cleared", [](PaymentList &l) { l.ClearRow(1); } },
        { "replaced", [](PaymentList &l) { l.replaceDataRows(rowsFromText(startRows())); } } } },
};

class KeptChecks : public testing::TestWithParam<ChecksCase>
{
};

TEST_P(KeptChecks, MatchAFreshCheckAfterEveryStep)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(startRows()));
    ListChecks kept(list);
    expectAsFresh(list, kept, "start");
    for (const Step &s : GetParam().steps) {
        s.apply(list);
        expectAsFresh(list, kept, s.what);
        // A fatal failure ends expectAsFresh only; without this the later steps would run on and
        // compare again.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeptChecks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ChecksCase> &info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(KeptChecks, WalkOfALongListMatchesAFreshOneWhileItsIndexIsBuiltInSlices)
{
    // Rows 1 and 9000 share an account; edits come while the slices run and after them.
    QStringList rows;
    for (int i = 1; i <= 9000; ++i)
        rows << QString("1|Ф%1|||408178100000%2|1").arg(i).arg(i, 8, 10, QChar('0'));
    // Index 8999 is row 9000. Its account is what the loop gave row 1, 408178100000 followed by
    // 00000001.
    rows[8999] = "1|Ф9000|||40817810000000000001|1";
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    ListChecks kept(list, nullptr, 1000);
    // The fresh checks are made anew on each call, and the last starting row is taken from
    // RowCount because a row is deleted between the calls.
    const auto expectWalk = [&](const std::string &where) {
        ListChecks fresh(list);
        for (const int from : { 1, 2, 4500, 8999, int(list.RowCount()) - 1 })
            for (const bool backward : { false, true })
                ASSERT_EQ(kept.nextStop({ 0, from }, backward),
                          fresh.nextStop({ 0, from }, backward))
                    << where << " from 0:" << from << (backward ? " backward" : "");
    };
    int slices = 0;
    // The slices run from the event loop, so it has to be turned here. The limit of 100 turns lets
    // the test go on instead of hanging if isComplete never comes true.
    while (!kept.isComplete() && slices < 100) {
        QCoreApplication::processEvents();
        ++slices;
    }
    list.setCellText(4, 3000, "40817810000000000001"); // a third row on the account
    expectWalk("marks complete");
    list.setCellText(4, 1, "40817810000000000777"); // the first row leaves it
    // Row 5001 already has this number, so rows 5000 and 5001 now repeat each other.
    list.setCellText(4, 5000, "40817810000000005001"); // a new repeat
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The rows after 4000 move up by one here, so what is kept for them has to move as well.
    list.DeleteRow(4000);
    list.setCellText(1, 8000, "Ф8001"); // one person, two accounts
    expectWalk("edited after the slices");
}

TEST(KeptChecks, TooltipsCountTheRowsBeyondTheFirstFive)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(startRows()));
    ListChecks checks(list);
    // Rows 1 to 8 are one person. Seven other rows remain for row 1; five are named and 7 - 5 = 2
    // are counted.
    EXPECT_EQ(checks.toolTip(1, 1),
              "Тот же сотрудник с другим счетом в строках 2, 3, 4, 5, 6 и ещё 2.");
    // Rows 9 to 15 share the account, six besides row 15, so five are named and one is counted.
    EXPECT_EQ(checks.toolTip(4, 15),
              "Этот же счет в строках 9, 10, 11, 12, 13 и ещё 1: возможна двойная выплата.");
}

} // namespace
