/*
 * Drives PaymentList both through its own row calls and as a Qt item model, and checks that the
 * two agree. Its own calls take the column first and count the header as row 0, while model
 * indexes take the row first and start at the first data row, so CellText(5, 1) and index(0, 5)
 * are the same cell. Most tests fill the list with row numbers, make one change and read a column
 * back to see which rows moved where. Signal counts are checked as well, so that a change to a
 * long list reaches the grid as one signal and not one per row.
 */
#include "list/paymentlist.h"
#include "platform/qtprinters.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Qt's model tester checks every signal the grid relies on as the list emits it.
struct CheckedList : PaymentList
{
    // Being a member, it is built after the PaymentList base and destroyed before it, so it
    // watches a whole model throughout. Fatal ends the test program at the first broken model
    // rule.
    QAbstractItemModelTester tester { this, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

// A list whose data rows hold "<row>" in every cell of row <row>.
void fill(PaymentList &list, int dataRows)
{
    // The texts are the original row numbers, so after a change they tell which row now stands at
    // a place. The header row is not filled.
    QVector<PaymentList::Row> rows(dataRows);
    for (int r = 0; r < dataRows; ++r)
        rows[r].fill(QString::number(r + 1));
    list.replaceDataRows(rows);
}

// Starts at row 1, leaving the header out, so the result has RowCount() - 1 entries.
QStringList column(const PaymentList &list, int col)
{
    QStringList out;
    for (int r = 1; r < list.RowCount(); ++r)
        out << list.CellText(col, r);
    return out;
}

// Records only what is emitted after it is built, so it has to be made after fill(), whose own
// signals would otherwise be counted.
struct Spies
{
    explicit Spies(PaymentList &l)
        : changed(&l, &QAbstractItemModel::dataChanged)
        , removed(&l, &QAbstractItemModel::rowsRemoved)
        , inserted(&l, &QAbstractItemModel::rowsInserted)
        , reset(&l, &QAbstractItemModel::modelReset)
    {
    }
    // A total of 1 rules out a change being sent as several of these four signals; other signals
    // of the model are not counted.
    int total() const { return changed.size() + removed.size() + inserted.size() + reset.size(); }
    QSignalSpy changed, removed, inserted, reset;
};

} // namespace

TEST(PaymentList, StartsWithHeaderAndOneEmptyRow)
{
    CheckedList list;
    list.setHeaderTexts();
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.CellText(0, 0), QStringLiteral("№ фил."));
    EXPECT_EQ(list.CellText(5, 0), QStringLiteral("Сумма"));
    EXPECT_EQ(list.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("№ счета"));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.columnCount(), 6);
    EXPECT_EQ(list.CellText(1, 1), QString());
    EXPECT_EQ(list.CellText(1, 2), QString()); // beyond the list
    EXPECT_EQ(list.CellText(6, 1), QString());
}

TEST(PaymentList, ModelEditsAreCellsAtOnce)
{
    CheckedList list;
    EXPECT_TRUE(list.flags(list.index(0, 5)) & Qt::ItemIsEditable);
    EXPECT_TRUE(list.setData(list.index(0, 5), QStringLiteral("12.50"), Qt::EditRole));
    EXPECT_EQ(list.CellText(5, 1), QStringLiteral("12.50"));
    list.setCellText(1, 1, QStringLiteral("Петров"));
    EXPECT_EQ(list.data(list.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Петров"));
}

TEST(PaymentList, DeleteRowCases)
{
    struct Case
    {
        int rows, del;
        QStringList left;
    };
    const Case cases[] = {
        { 1, 1, { "" } }, // the only row is emptied
        { 3, 3, { "1", "2" } }, // the last row just falls away
        { 3, 1, { "2", "3" } }, // the others move up in order
        { 4, 2, { "1", "3", "4" } },
        { 3, 0, { "1", "2", "3" } }, // the header is never deleted
        { 3, 4, { "1", "2", "3" } }, // outside the list
    };
    for (const Case &c : cases) {
        CheckedList list;
        fill(list, c.rows);
        int hooks = 0;
        list.setEndEditHook([&] { ++hooks; });
        list.DeleteRow(c.del);
        EXPECT_EQ(column(list, 1), c.left) << c.rows << " " << c.del;
        EXPECT_EQ(list.RowCount(), c.left.size() + 1);
        // A row number outside the data must leave an edit in progress alone, so the hook is
        // expected only when a row is really deleted.
        const bool valid = c.del >= 1 && c.del <= c.rows;
        EXPECT_EQ(hooks, valid ? 1 : 0);
    }
}

TEST(PaymentList, DeleteNearTheTopOfALongListIsOneSignal)
{
    CheckedList list;
    fill(list, 100000);
    Spies spies(list);
    list.DeleteRow(2);
    EXPECT_EQ(spies.total(), 1);
    ASSERT_EQ(spies.removed.size(), 1);
    // Argument 1 of rowsRemoved is the first removed row in model numbering, so list row 2 is
    // reported as 1.
    EXPECT_EQ(spies.removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(list.CellText(0, 2), QStringLiteral("3"));
    EXPECT_EQ(list.RowCount(), 100000);
}

TEST(PaymentList, SwapRowsCases)
{
    CheckedList list;
    fill(list, 3);
    int hooks = 0;
    QString seenByHook;
    list.setEndEditHook([&] {
        ++hooks;
        seenByHook = list.CellText(0, 1); // the edit ends before anything moves
    });
    Spies spies(list);
    list.SwapRows(1, 3);
    EXPECT_EQ(seenByHook, QStringLiteral("1"));
    EXPECT_EQ(column(list, 0), QStringList({ "3", "2", "1" }));
    // Both exchanged rows are covered by a single dataChanged.
    EXPECT_EQ(spies.changed.size(), 1);
    EXPECT_EQ(hooks, 1);
    list.SwapRows(3, 4); // k + 1 == RowCount: nothing
    list.SwapRows(0, 1); // the header takes no part
    EXPECT_EQ(column(list, 0), QStringList({ "3", "2", "1" }));
    EXPECT_EQ(list.CellText(0, 0), QString());
    EXPECT_EQ(hooks, 1);
}

// Deleting row 1 moves "2" up and frees the place at row 2; the appended row takes that place and
// must not show the old text.
TEST(PaymentList, AppendedRowIsEmptyWhereADeletedRowStood)
{
    CheckedList list;
    fill(list, 2);
    list.DeleteRow(1);
    list.AppendRow();
    EXPECT_EQ(list.RowCount(), 3);
    for (int c = 0; c < PaymentList::ColCount; ++c)
        EXPECT_EQ(list.CellText(c, 2), QString());
}

TEST(PaymentList, ClearAmountsTouchesColumnFiveOnlyInOneSignal)
{
    CheckedList list;
    fill(list, 1000);
    Spies spies(list);
    list.ClearAmounts();
    EXPECT_EQ(spies.total(), 1);
    EXPECT_EQ(column(list, 5), QStringList(1000, QString()));
    EXPECT_EQ(list.CellText(4, 1000), QStringLiteral("1000"));
}

TEST(PaymentList, SetRowCountDiscardsAndAddsEmptyRows)
{
    CheckedList list;
    fill(list, 5);
    Spies spies(list);
    // The count includes the header: 2 leaves one data row, 4 gives three, and 0 still leaves the
    // header and one row.
    list.setRowCount(2);
    EXPECT_EQ(spies.total(), 1);
    EXPECT_EQ(column(list, 0), QStringList({ "1" }));
    list.setRowCount(4);
    EXPECT_EQ(column(list, 0), QStringList({ "1", "", "" }));
    list.setRowCount(0);
    EXPECT_EQ(list.RowCount(), 2);
    // The column is read only after ClearRow, so nothing is said here about what the remaining row
    // held before.
    list.ClearRow(1);
    EXPECT_EQ(column(list, 0), QStringList({ "" }));
}
