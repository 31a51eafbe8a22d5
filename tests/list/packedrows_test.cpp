// Rows packed and unpacked come back cell for cell: cells the list file's form cannot carry
// (a bar, a CR, a character with no OEM byte, a long cell, blanks a file would trim), edited rows,
// any order; and a list that repeats itself packs well below its bytes.
#include "list/packedrows.h"
#include <gtest/gtest.h>

namespace {

using Texts = std::array<QString, RowStore::Cols>;

struct PackCase
{
    const char *what;
    int col;
    QString text;
};

const PackCase kOdd[] = {
    { "plain", 1, QStringLiteral("Иванов") },
    { "blanks a file trims", 2, QStringLiteral("  Пётр  ") },
    { "a bar", 3, QStringLiteral("a|b") },
    { "a CR", 1, QStringLiteral("a\rb") },
    { "CR LF", 2, QStringLiteral("a\r\nb") },
    { "LF alone", 3, QStringLiteral("a\nb") },
    { "no OEM byte", 1, QStringLiteral("€uro") },
    { "longer than a field's length", 2, QString(300, QChar(u'ж')) },
    { "empty", 4, QString() },
    { "an amount with a bar", RowStore::AmountCol, QStringLiteral("1|5") },
    { "an amount that reads", RowStore::AmountCol, QStringLiteral(" 12.50") },
};

QByteArray fileOf(int rows)
{
    QByteArray file;
    for (int r = 0; r < rows; ++r) {
        if (r)
            file += "\r\n";
        file += QByteArray::number(r % 90 + 1) + "|Ivanov|Ivan|Ivanovich|4081781000000000"
            + QByteArray::number(1000 + r % 9000) + "|" + QByteArray::number(r % 5000) + ".50";
    }
    return file;
}

void expectSameRows(const RowStore &a, const RowStore &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype r = 0; r < a.size(); ++r) {
        for (int c = 0; c < RowStore::Cols; ++c)
            ASSERT_EQ(a.text(r, c), b.text(r, c)) << "row " << r << " col " << c;
        ASSERT_EQ(a.amountReads(r), b.amountReads(r)) << "row " << r;
    }
    EXPECT_EQ(a.barCells(), b.barCells());
    const RowStore::Amounts x = a.amounts(), y = b.amounts();
    EXPECT_EQ(x.total, y.total);
    EXPECT_EQ(x.faults, y.faults);
    EXPECT_EQ(x.overflowRow, y.overflowRow);
}

void expectSameUnpacked(const RowStore &rows)
{
    const std::atomic<bool> stop { false };
    const std::optional<PackedRows> packed = PackedRows::pack(rows, stop);
    ASSERT_TRUE(packed.has_value());
    RowStore out;
    packed->unpackInto(out);
    expectSameRows(rows, out);
}

} // namespace

TEST(PackedRows, GiveBackEveryCellAsItWas)
{
    for (const PackCase &c : kOdd) {
        SCOPED_TRACE(c.what);
        // Far enough in that the cell is in a later part; edited rows beside loaded ones.
        RowStore rows;
        rows.loadFields(fileOf(40000));
        rows.setText(30001, c.col, c.text);
        rows.setText(7, c.col, c.text);
        rows.swap(3, 39999);
        rows.remove(5);
        rows.insert(9, Texts { c.text, c.text, c.text, c.text, c.text, c.text });
        rows.resize(rows.size() + 2);
        rows.setText(rows.size() - 1, c.col, c.text);
        expectSameUnpacked(rows);
    }
}

TEST(PackedRows, KeepsTheCountOfRowsOfAnySmallList)
{
    for (int n : { 0, 1, 2 }) {
        SCOPED_TRACE(n);
        RowStore rows;
        rows.resize(n);
        for (int r = 0; r < n; ++r)
            rows.setText(r, RowStore::Cols - 1, QStringLiteral("1"));
        expectSameUnpacked(rows);
    }
    RowStore blank; // one row, every cell empty
    expectSameUnpacked(blank);
}

TEST(PackedRows, HoldFarLessThanTheStoreForAPayrollList)
{
    RowStore rows;
    const QByteArray file = fileOf(100000);
    rows.loadFields(file);
    const std::atomic<bool> stop { false };
    const std::optional<PackedRows> packed = PackedRows::pack(rows, stop);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed->rows(), rows.size());
    EXPECT_LT(packed->bytes(), file.size() / 3);
}

TEST(PackedRows, AStopBeforeTheEndLeavesNothingPacked)
{
    RowStore rows;
    rows.loadFields(fileOf(1000));
    const std::atomic<bool> stop { true };
    EXPECT_FALSE(PackedRows::pack(rows, stop).has_value());
}
