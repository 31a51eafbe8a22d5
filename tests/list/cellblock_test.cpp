// Clipboard text of a block of cells, both ways.
#include "list/cellblock.h"
#include "listhelpers.h"
#include "platform/qtprinters.h"

#include <gtest/gtest.h>

namespace {

struct BlockCase
{
    const char *text;
    QVector<QStringList> rows;
};

TEST(CellBlock, ParsesRowsAndCells)
{
    // One line end at the end closes the last row and adds none, so "abc\n" is a single row, and
    // empty text is one row with one empty cell. A row keeps its own number of cells; short rows
    // are not filled up.
    const BlockCase cases[] = {
        { "", { { "" } } },
        { "abc", { { "abc" } } },
        { "abc\n", { { "abc" } } },
        { "abc\r\n", { { "abc" } } },
        { "a\tb\tc", { { "a", "b", "c" } } },
        { "a\tb\nc\td\n", { { "a", "b" }, { "c", "d" } } },
        { "a\tb\r\nc\td\r\n", { { "a", "b" }, { "c", "d" } } },
        { "a\n\nb\n", { { "a" }, { "" }, { "b" } } },
        { "a\t\t\n", { { "a", "", "" } } },
        { "a\nb\tc\td", { { "a" }, { "b", "c", "d" } } },
        // Quoted cells: tabs, line ends and doubled quotes inside.
        { "\"x\ty\"\tz", { { "x\ty", "z" } } },
        { "\"two\nlines\"\n", { { "two\nlines" } } },
        { "\"say \"\"hi\"\"\"\t1", { { "say \"hi\"", "1" } } },
        // A quote that does not close a cell is text.
        { "\"Ромашка\" ООО\t2", { { "\"Ромашка\" ООО", "2" } } },
        { "\"open", { { "\"open" } } },
        { "in\"side\"\t3", { { "in\"side\"", "3" } } },
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCellBlock(QString::fromUtf8(c.text)), c.rows);
    }
}

TEST(CellBlock, SingleCellAndWidth)
{
    EXPECT_TRUE(isSingleCell(parseCellBlock("abc\n")));
    EXPECT_FALSE(isSingleCell(parseCellBlock("a\tb")));
    EXPECT_FALSE(isSingleCell(parseCellBlock("a\nb")));
    EXPECT_EQ(blockWidth(parseCellBlock("a\nb\tc\td\ne")), 3);
}

TEST(CellBlock, FormatsSoThatParsingGivesTheBlockBack)
{
    const QVector<QStringList> block = { { "1", "Иванов", "" }, { "x\ty", "\"q\" w", "a\nb" } };
    // The cells with a tab, a line end or a quote are put in quotes and their own quotes doubled:
    // "q" w becomes """q"" w". The last row ends with a line end, which parsing must not take for
    // another row.
    EXPECT_EQ(formatCellBlock(block), "1\tИванов\t\n\"x\ty\"\t\"\"\"q\"\" w\"\t\"a\nb\"\n");
    EXPECT_EQ(parseCellBlock(formatCellBlock(block)), block);
}

} // namespace

TEST(CellBlock, ReadsARectangleOfTheListCellsOutsideEmpty)
{
    PaymentList list;
    list.setHeaderTexts();
    list.replaceDataRows(
        rowsFromText({ "1|Иванов|Иван|Иванович|111|10", "2|Петров|Пётр|Петрович|222|20" }));
    struct Case
    {
        int left, top, right, bottom;
        CellBlock block;
    };
    // Both corners belong to the block, with columns and rows counted from 0 and the header as row
    // 0. The block 4,2 to 6,3 runs past the last column 5 and the last row 2, so those places are
    // empty. With right less than left, the row is there but has no cells.
    const Case cases[] = {
        { 1, 1, 2, 2, { { "Иванов", "Иван" }, { "Петров", "Пётр" } } },
        { 5, 2, 5, 2, { { "20" } } },
        { 4, 2, 6, 3, { { "222", "20", "" }, { "", "", "" } } },
        { 0, 0, 0, 0, { { "№ фил." } } },
        { 2, 1, 1, 1, { QStringList() } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(readCellBlock(list, c.left, c.top, c.right, c.bottom), c.block)
            << c.left << "," << c.top << " " << c.right << "," << c.bottom;
}
