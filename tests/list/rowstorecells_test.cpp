// A cell keeps its whole text at any length: its bytes in place up to the longest a record
// holds, aside beyond; typed or loaded, in a name or in the amount, whose value is read whole.
#include "list/rowstore.h"
#include <gtest/gtest.h>

namespace {

struct LengthCase
{
    const char *what;
    qsizetype length;
};

const qsizetype kMost = RowStore::MaxCellBytes;
const LengthCase kLengths[] = {
    { "empty", 0 },        { "one byte", 1 },          { "one short of the most", kMost - 1 },
    { "the most", kMost }, { "one over", kMost + 1 },  { "far over", 70000 },
};

// The amount "12.50" after blanks, so that the cell is length long.
QString amountOf(qsizetype length)
{
    return length < 5 ? QString() : QString(length - 5, QLatin1Char(' ')) + QStringLiteral("12.50");
}

QByteArray fileRow(qsizetype length)
{
    return "1|" + QByteArray(length, 'a') + "|b|c|40817810000000000001|" + amountOf(length).toLatin1();
}

TEST(RowStoreCells, KeepTheirWholeTextAtAnyLength)
{
    for (const LengthCase &c : kLengths) {
        SCOPED_TRACE(c.what);
        const QString name(c.length, QChar(u'ж'));
        const double amount = c.length < 5 ? std::nan("") : 12.5;
        RowStore typed;
        typed.resize(3);
        typed.setText(1, 1, name);
        typed.setText(1, RowStore::AmountCol, amountOf(c.length));
        typed.setText(1, 4, QStringLiteral("40817810000000000001")); // after the long ones
        RowStore loaded;
        loaded.loadFields("0|x|y|z|w|1\r\n" + fileRow(c.length) + "\r\n2|p|q|r|s|3", 1);
        for (const RowStore *rows : { &typed, &loaded }) {
            const QString where = rows == &typed ? QStringLiteral("typed") : QStringLiteral("loaded");
            ASSERT_EQ(rows->size(), 3) << qPrintable(where);
            EXPECT_EQ(rows->text(1, 1).size(), c.length) << qPrintable(where);
            EXPECT_EQ(rows->text(1, RowStore::AmountCol), amountOf(c.length)) << qPrintable(where);
            EXPECT_EQ(rows->text(1, 4), QStringLiteral("40817810000000000001")) << qPrintable(where);
            if (c.length < 5)
                EXPECT_FALSE(rows->amountReads(1)) << qPrintable(where);
            else
                EXPECT_EQ(rows->amount(1), amount) << qPrintable(where);
        }
        EXPECT_EQ(typed.text(1, 1), name);
        EXPECT_EQ(loaded.text(1, 1), QString(c.length, QLatin1Char('a')));
        EXPECT_EQ(loaded.text(2, 5), QStringLiteral("3"));
    }
}

} // namespace
