// The grid's row header sets only the count when rows come and go; Qt's own header on the same
// list, kept beside it, says where each row must then be and how far the grid scrolls.
#include "app/grid/datastringgrid.h"
#include "list/paymentlist.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each surname is its row's number counted from 1, so n = 3 gives "1", "2", "3"; the other columns
// stay empty.
QVector<PaymentList::Row> numberedRows(int n)
{
    QVector<PaymentList::Row> rows(n);
    for (int i = 0; i < n; ++i)
        rows[i][PaymentList::ColSurname] = QString::number(i + 1);
    return rows;
}

// The text in what is printed as the place of a failure, so a mismatch names the step that led to
// it.
struct Step
{
    const char *what;
    std::function<void(PaymentList &)> apply;
};

struct HeaderCase
{
    const char *name;
    std::vector<Step> steps;
};

// The ASSERT lines return from this helper alone, not from the test that calls it, so the caller
// has to look for a fatal failure itself.
void expectLaidOutAlike(QTableView &grid, QTableView &plain, const PaymentList &list,
                        const std::string &where)
{
    // Qt puts off layout and scroll range updates until events are handled; both views must have
    // settled before they are compared.
    QApplication::processEvents();
    QHeaderView *ours = grid.verticalHeader();
    QHeaderView *qts = plain.verticalHeader();
    const int rows = list.rowCount();
    ASSERT_EQ(ours->count(), rows) << where;
    ASSERT_EQ(qts->count(), rows) << where;
    EXPECT_EQ(ours->length(), qts->length()) << where;
    // Samples both ends and the middle: 300 rows give 0, 1, 150, 298 and 299. A single row gives
    // 0, 1, 0, -1, 0, and the test below skips the 1 and the -1.
    for (int r : { 0, 1, rows / 2, rows - 2, rows - 1 }) {
        if (r < 0 || r >= rows)
            continue;
        EXPECT_EQ(ours->sectionPosition(r), qts->sectionPosition(r)) << where << " row " << r;
        EXPECT_EQ(ours->sectionSize(r), qts->sectionSize(r)) << where << " row " << r;
        EXPECT_FALSE(ours->isSectionHidden(r)) << where << " row " << r;
    }
    // The last pixel of the header belongs to the last row, and the next one to no row, so the
    // length has no gap or excess at its end.
    EXPECT_EQ(ours->logicalIndexAt(ours->length() - 1), rows - 1) << where;
    EXPECT_EQ(ours->logicalIndexAt(ours->length()), -1) << where;
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum()) << where;
}

// The steps of a case build on one another, starting from 300 data rows. RowCount also counts
// heading row 0: after two deletions it is 299, so "delete last" removes row 298.
const HeaderCase kCases[] = {
    { "rows taken out at the top, in the middle and at the end",
      { { "delete 1", [](PaymentList &l) { l.DeleteRow(1); } },
        { "delete 150", [](PaymentList &l) { l.DeleteRow(150); } },
        { "delete last", [](PaymentList &l) { l.DeleteRow(l.RowCount() - 1); } } } },
    { "rows put in anywhere and added at the end",
      { { "insert 1", [](PaymentList &l) { l.insertRow(1, {}); } },
        { "insert 100", [](PaymentList &l) { l.insertRow(100, {}); } },
        { "append", [](PaymentList &l) { l.AppendRow(); } },
        { "append", [](PaymentList &l) { l.AppendRow(); } } } },
    { "the count set, the list replaced and loaded",
      { { "fewer rows", [](PaymentList &l) { l.setRowCount(40); } },
        { "more rows", [](PaymentList &l) { l.setRowCount(500); } },
        { "replaced", [](PaymentList &l) { l.replaceDataRows(numberedRows(7)); } },
        { "delete to one row",
          [](PaymentList &l) {
              // Seven data rows make RowCount 8, so six deletions leave the heading and one row.
              while (l.RowCount() > 2)
                  l.DeleteRow(1);
          } },
        { "the only row deleted", [](PaymentList &l) { l.DeleteRow(1); } },
        { "loaded", [](PaymentList &l) { l.loadFileBytes("1|a|b|c|4|5\r\n2|d|e|f|6|7"); } },
        { "append after the load", [](PaymentList &l) { l.AppendRow(); } } } },
};

class RowHeaderSteps : public testing::TestWithParam<HeaderCase>
{
};

TEST_P(RowHeaderSteps, RowsSitWhereQtsOwnHeaderPutsThem)
{
    // Declared before the views so that it is destroyed after them, as they point to it.
    PaymentList list;
    list.replaceDataRows(numberedRows(300));
    DataStringGrid grid;
    QTableView plain;
    plain.setModel(&list);
    // With fixed sections of RowHeight, row r of the plain header starts at r * RowHeight.
    plain.verticalHeader()->setMinimumSectionSize(DataStringGrid::RowHeight);
    plain.verticalHeader()->setDefaultSectionSize(DataStringGrid::RowHeight);
    plain.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    plain.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid.setList(&list);
    for (QTableView *v : { static_cast<QTableView *>(&grid), &plain }) {
        v->verticalHeader()->hide();
        // Scrolling by item makes the maximum depend on how many rows fit, so both views need the
        // same size.
        v->resize(600, 400);
        v->show();
    }
    expectLaidOutAlike(grid, plain, list, "start");
    for (const Step &s : GetParam().steps) {
        s.apply(list);
        expectLaidOutAlike(grid, plain, list, s.what);
        // After a wrong row count the later steps would compare nothing useful.
        if (HasFatalFailure())
            return;
    }
}

// Test names may not contain spaces, so the index is used in place of the case's name.
INSTANTIATE_TEST_SUITE_P(Sequences, RowHeaderSteps, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HeaderCase> &info) {
                             return "case" + std::to_string(info.index);
                         });

} // namespace
