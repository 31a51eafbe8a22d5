// The checks keep their counts from the model's signals; after every step of each sequence below
// the marks, the tooltips (with their counts of other rows), the stops and the error walk must be
// what a check made afresh on the same list finds.
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "listhelpers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString A1 = "40817810000000000001";
const QString A2 = "40817810000000000002";

// 40 rows: rows 1-8 one person with eight accounts, rows 9-15 seven people on one account,
// row 16 a short account, the rest people of their own.
QStringList startRows()
{
    QStringList rows;
    for (int i = 1; i <= 40; ++i) {
        // Fifteen fixed digits and i padded to five make the 20 an account needs. Row 1 gets
        // 40817810000000100001, so these accounts differ from one another and from A1 and A2.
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

struct Step
{
    const char *what;
    // Gets the list and not the checks, so a step can reach the kept marks through the model's
    // signals alone.
    std::function<void(PaymentList &)> apply;
};

struct ChecksCase
{
    const char *name;
    std::vector<Step> steps;
};

// Compares kept checks with new ones built from the list as it now stands. The ASSERT macros leave
// just this function on a failure, so the caller has to look at HasFatalFailure itself.
void expectAsFresh(const PaymentList &list, const ListChecks &kept, const std::string &where)
{
    ListChecks fresh(list);
    for (int r = 1; r < list.RowCount(); ++r)
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            ASSERT_EQ(kept.isStop(c, r), fresh.isStop(c, r)) << where << " " << c << ":" << r;
            ASSERT_EQ(kept.isMarked(c, r), fresh.isMarked(c, r)) << where << " " << c << ":" << r;
            ASSERT_EQ(kept.stopText(c, r), fresh.stopText(c, r)) << where << " " << c << ":" << r;
        }
    // The walk is tried in both directions, but from one cell in every third row.
    for (int r = 1; r < list.RowCount(); r += 3)
        for (const bool backward : { false, true })
            ASSERT_EQ(kept.nextStop({ 2, r }, backward), fresh.nextStop({ 2, r }, backward))
                << where << " from 2:" << r << (backward ? " backward" : "");
}

// Each step starts from the list the one before it left, so row numbers shift along the way. In
// the second case rows 9-15 share A1; mending row 9 and deleting row 10 twice leaves it in rows
// 10-13, and typing it into row 30 makes five. The swap then exchanges two rows that both hold A1.
const ChecksCase kCases[] = {
    { "one person's accounts taken away and given back",
      { { "an account emptied", [](PaymentList &l) { l.SetCellText(4, 2, ""); } },
        { "a row of the person deleted", [](PaymentList &l) { l.DeleteRow(3); } },
        { "an account shared with another of the person's rows",
          [](PaymentList &l) { l.SetCellText(4, 4, l.CellText(4, 1)); } },
        { "the person renamed in one row", [](PaymentList &l) { l.SetCellText(1, 5, "Петров"); } },
        { "renamed back", [](PaymentList &l) { l.SetCellText(1, 5, "иванов "); } },
        { "a row of the person put in at the top",
          [](PaymentList &l) {
              l.InsertRow(1, rowsFromText({ "2|Иванов|Иван|Иванович|" + A2 + "|1" })[0]);
          } } } },
    { "one account on many rows, then on fewer",
      { { "a repeat mended", [](PaymentList &l) { l.SetCellText(4, 9, A2); } },
        { "two more repeats deleted",
          [](PaymentList &l) {
              l.DeleteRow(10);
              l.DeleteRow(10);
          } },
        { "the account typed into a clean row", [](PaymentList &l) { l.SetCellText(4, 30, A1); } },
        { "rows swapped across", [](PaymentList &l) { l.SwapRows(11, 30); } },
        { "the last repeats mended",
          [](PaymentList &l) {
              // Row 11 stays as the one holder of A1, so its repeat mark must go although the row
              // itself is not edited. The others get accounts of their own, 13 fixed digits and
              // the row number padded to 7.
              for (int r = 1; r < l.RowCount(); ++r)
                  if (l.CellText(4, r) == A1 && r != 11)
                      l.SetCellText(4, r, QString("4081781099999%1").arg(r, 7, 10, QChar('0')));
          } } } },
    { "rows added, faults typed, the list cut and replaced",
      { { "appended", [](PaymentList &l) { l.AppendRow(); } },
        { "a faulty amount typed",
          [](PaymentList &l) { l.SetCellText(5, l.RowCount() - 1, "x"); } },
        { "a character the bank lacks", [](PaymentList &l) { l.SetCellText(2, 20, "Олексій"); } },
        { "the count cut", [](PaymentList &l) { l.SetRowCount(12); } },
        { "a row cleared", [](PaymentList &l) { l.ClearRow(1); } },
        { "replaced", [](PaymentList &l) { l.ReplaceDataRows(rowsFromText(startRows())); } } } },
};

class KeptChecks : public testing::TestWithParam<ChecksCase>
{
};

TEST_P(KeptChecks, MatchAFreshCheckAfterEveryStep)
{
    PaymentList list;
    list.ReplaceDataRows(rowsFromText(startRows()));
    // Made once and kept through all the steps; building it again inside the loop would leave
    // nothing to test.
    ListChecks kept(list);
    expectAsFresh(list, kept, "start");
    for (const Step &s : GetParam().steps) {
        s.apply(list);
        expectAsFresh(list, kept, s.what);
        // Stops at the first step that differs, since later ones would mostly repeat the same
        // failure.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeptChecks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ChecksCase> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the index is used instead of the case's descriptive name.
                             return "case" + std::to_string(info.index);
                         });

TEST(KeptChecks, TooltipsCountTheRowsBeyondTheFirstFive)
{
    PaymentList list;
    list.ReplaceDataRows(rowsFromText(startRows()));
    ListChecks checks(list);
    // Seven other rows hold this person, 2-8: five are named and 7 and 8 are counted. For row 15
    // the others are 9-14, so one is left over.
    EXPECT_EQ(checks.toolTip(1, 1),
              "Тот же сотрудник с другим счетом в строках 2, 3, 4, 5, 6 и ещё 2.");
    EXPECT_EQ(checks.toolTip(4, 15),
              "Этот же счет в строках 9, 10, 11, 12, 13 и ещё 1: возможна двойная выплата.");
}

} // namespace
