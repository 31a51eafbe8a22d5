// Two row stores that share their bytes: whatever one of them does afterwards, the other's rows
// stay as they were, and the amounts each keeps follow its own rows.
#include "list/rowstore.h"
#include "platform/codepage.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray fileOf(const QStringList &lines)
{
    // The separator goes only between lines, so the last row ends at the end of the bytes with no
    // line break after it.
    return toOem(lines.join(QStringLiteral("\r\n")));
}

const QStringList kLines = {
    QStringLiteral("1|Иванов|Иван|Иванович|40817810000000000001|1500.00"),
    QStringLiteral("2|Петрова|Анна|Сергеевна|40817810000000000002|2500.50"),
    QStringLiteral("3|Сидоров|Пётр||40817810000000000003|300"),
};

// Takes every row as the bytes the store itself would write out, so one comparison covers all
// cells of all rows at once.
QByteArray recordsOf(const RowStore &rows)
{
    QByteArray out;
    rows.appendRecords(0, rows.size(), out);
    return out;
}

struct Edit
{
    const char *name;
    std::function<void(RowStore &)> apply;
};

// Each edit runs on a store of three rows and six columns, so row numbers stay within 0 to 2.
// Column 5 holds the amount.
const Edit kEdits[] = {
    { "amount shorter, in place where unshared", [](RowStore &r) { r.setText(0, 5, u"9"); } },
    { "amount longer", [](RowStore &r) { r.setText(1, 5, u"123456789.00"); } },
    { "surname", [](RowStore &r) { r.setText(2, 1, u"Кузнецов"); } },
    { "a character kept aside", [](RowStore &r) { r.setText(0, 1, u"О’Нил"); } },
    { "row removed", [](RowStore &r) { r.remove(1); } },
    { "rows swapped", [](RowStore &r) { r.swap(0, 2); } },
    { "amounts cleared", [](RowStore &r) { r.clearAmounts(); } },
    { "cleared", [](RowStore &r) { r.clear(); } },
    { "compacted after many edits",
      [](RowStore &r) {
          // Rewrites three cells 40000 times with 40 characters each: 1.6 million characters
          // written while only 120 stay in use, which leaves mostly abandoned bytes. The i % 30
          // keeps the letter between А and Э.
          for (int i = 0; i < 40000; ++i)
              r.setText(i % 3, 1, QString(40, QChar(u'А' + i % 30)));
      } },
};

} // namespace

// The parameters are an index into kEdits and whether the edit goes to the store that received the
// rows or to the one that gave them.
class RowStoreShare : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

TEST_P(RowStoreShare, TheOtherStoreKeepsItsRows)
{
    const Edit &edit = kEdits[std::get<0>(GetParam())];
    const bool editShared = std::get<1>(GetParam());
    SCOPED_TRACE(edit.name);
    RowStore first;
    first.loadFields(fileOf(kLines));
    first.setText(2, 3, u"Петрович"); // a row laid out in a chunk
    first.setText(1, 2, u"Ан’на"); // and a cell aside
    RowStore second;
    first.shareInto(second);
    const QByteArray before = recordsOf(first);
    EXPECT_EQ(recordsOf(second), before);
    // Taken before the edit, as the kept store must still give this total afterwards: 1500.00 +
    // 2500.50 + 300 = 4300.50.
    const RowStore::Amounts amounts = first.amounts();

    RowStore &edited = editShared ? second : first;
    RowStore &kept = editShared ? first : second;
    edit.apply(edited);
    EXPECT_EQ(recordsOf(kept), before);
    EXPECT_EQ(kept.amounts().total, amounts.total);
    EXPECT_EQ(kept.amounts().faults, amounts.faults);
    EXPECT_EQ(kept.text(1, 2), QStringLiteral("Ан’на"));
}

// Range leaves out its upper end, so the indexes run from 0 to 8; nine edits on either store make
// 18 tests.
INSTANTIATE_TEST_SUITE_P(Edits, RowStoreShare,
                         ::testing::Combine(::testing::Range(0, int(std::size(kEdits))),
                                            ::testing::Bool()));

TEST(RowStoreShareAmounts, TheSharedStoreAddsUpItsOwnRows)
{
    RowStore first;
    first.loadFields(fileOf(kLines));
    RowStore second;
    first.shareInto(second);
    second.setText(0, 5, u"1");
    // Only the first row differs, so the totals are 2801.50 here and 4300.50 in the store that was
    // not edited.
    EXPECT_DOUBLE_EQ(second.amounts().total, 1 + 2500.50 + 300);
    EXPECT_DOUBLE_EQ(first.amounts().total, 1500 + 2500.50 + 300);
}
