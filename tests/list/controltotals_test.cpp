/*
 * Tests the check of a payment list and the checksum file made from its result. Rows written as
 * text, with "|" between cells, become a PaymentList; CheckList fills a ControlTotals from it and
 * the settings, and SaveChecksumFile writes four fields of such a ControlTotals to a device or a
 * path. The expected reports come from block and overflowBlock, so their layout is tested to the
 * character. Two tests also pin how the list keeps track of cells that hold the separator itself,
 * which CheckList reports as faults.
 */
#include "list/controltotals.h"
#include "list/listhelpers.h"
#include "platform/einouterror.h"
#include "platform/failingdevice.h"
#include "platform/qtprinters.h"
#include "settings/currentsettings.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A passing check reports this sentence, so an empty errorText is not the sign of success.
const QString kNoErrors = QStringLiteral("Ошибок не обнаружено");

// Builds the report of one unreadable amount, quoted as typed. Lines end in "\r" alone, and the
// dashes close the block, so blocks of several rows can simply be joined.
QString block(const QString &fio, const QString &amount)
{
    return QStringLiteral("Ошибка в строке \"") + fio + QStringLiteral("\"\r")
        + QStringLiteral("Не распознается как число  строка \"") + amount + QStringLiteral("\"\r")
        + QString(67, QLatin1Char('-')) + QStringLiteral("\r");
}

struct Checked
{
    // The return value of CheckList, kept beside totals.ok so that a test can see that both agree.
    bool ok;
    ControlTotals totals;
};

Checked check(const QStringList &rows, const QString &org = {}, const QString &contract = {})
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    CurrentSettings settings;
    settings.setText(CurrentSettings::OrgName, org);
    settings.setText(CurrentSettings::ContractNumber, contract);
    Checked c;
    // CheckList must replace what the caller left here: appending to it, or leaving it alone on
    // success, would fail the comparisons of errorText.
    c.totals.errorText = QStringLiteral("stale");
    c.ok = CheckList(list, settings, c.totals);
    return c;
}

} // namespace

TEST(CheckList, GoodListGivesTotalAndNoErrors)
{
    const Checked c = check({ "1|Иванов|Иван|Иванович|408|1500.00", "2|Петров|Пётр||409|-250.5",
                              "3|Сидоров|С|С|410| .5" },
                            QStringLiteral("  ООО Ромашка\t"), QStringLiteral(" 012 "));
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(c.totals.ok);
    EXPECT_EQ(c.totals.errorText, kNoErrors);
    // 1500.00 - 250.5 + .5 = 1250.00; the blank before ".5" and its absent zero are accepted.
    EXPECT_EQ(c.totals.total, QStringLiteral("1250.00"));
    EXPECT_EQ(c.totals.recordCount, QStringLiteral("3"));
    // Blanks and the tab around the settings are trimmed, while 012 keeps its leading zero because
    // it stays text.
    EXPECT_EQ(c.totals.orgName, QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(c.totals.contractNumber, QStringLiteral("012"));
}

TEST(CheckList, NewEmptyRowIsAFault)
{
    const Checked c = check({ "|||||" });
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.totals.recordCount, QStringLiteral("1"));
    EXPECT_EQ(c.totals.total, QStringLiteral("0.00"));
    // Three empty name parts are still joined by single blanks, hence a name of two blanks.
    EXPECT_EQ(c.totals.errorText, block(QStringLiteral("  "), QString()));
}

TEST(CheckList, FaultyRowsAreListedInOrderAndCountedButNotAdded)
{
    const Checked c = check({ "B1|Иванов|Иван|Иванович|ACC1|1 000", "B2|Петров|Пётр|П|ACC2|10.25",
                              "B3|Сидорова|Анна||ACC3|1,50 ", "B4|X|Y|Z|ACC4|-20" });
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.totals.recordCount, QStringLiteral("4"));
    // 10.25 - 20 = -9.75; the amounts of rows 1 and 3 are left out, though recordCount includes
    // their rows.
    EXPECT_EQ(c.totals.total, QStringLiteral("-9.75"));
    EXPECT_EQ(c.totals.errorText,
              block(QStringLiteral("Иванов Иван Иванович"), QStringLiteral("1 000"))
                  + block(QStringLiteral("Сидорова Анна "), QStringLiteral("1,50 ")));
    EXPECT_FALSE(c.totals.errorText.contains(QStringLiteral("ACC")));
    EXPECT_FALSE(c.totals.errorText.contains(QStringLiteral("B1")));
    EXPECT_FALSE(c.totals.errorText.contains(QLatin1Char('\n')));
}

TEST(CheckList, ASeparatorInACellIsAFaultOfItsRowAmongTheOthersInRowOrder)
{
    // rowsFromText splits on "|", so the rows with a separator in a cell are set cell by cell.
    PaymentList list;
    list.replaceDataRows(rowsFromText({ "1|Иванов|Иван|Иванович|408|1 000", "2|Петров|Пётр||409|5",
                                        "3|Сидоров|С|С|410|7", "4|Ким|Ли||411|x" }));
    // The column comes first, then the row, and data rows count from 1.
    list.setCellText(PaymentList::ColSurname, 2, QStringLiteral("Пет|ров"));
    list.setCellText(PaymentList::ColAccount, 2, QStringLiteral("40|9"));
    list.setCellText(PaymentList::ColAmount, 4, QStringLiteral("1|5"));
    CurrentSettings settings;
    ControlTotals totals;
    EXPECT_FALSE(CheckList(list, settings, totals));
    const QString dashes = QString(67, QLatin1Char('-')) + QStringLiteral("\r");
    const QString bar = QStringLiteral("Знак | разделяет поля в файле банка  строка \"");
    // Row 2 gets one block with a line for each cell holding a separator. Row 4 gets two blocks,
    // since "1|5" is no number and holds a separator as well.
    EXPECT_EQ(totals.errorText,
              block(QStringLiteral("Иванов Иван Иванович"), QStringLiteral("1 000"))
                  + QStringLiteral("Ошибка в строке \"Пет|ров Пётр \"\r") + bar
                  + QStringLiteral("Пет|ров\"\r") + bar + QStringLiteral("40|9\"\r") + dashes
                  + block(QStringLiteral("Ким Ли "), QStringLiteral("1|5"))
                  + QStringLiteral("Ошибка в строке \"Ким Ли \"\r") + bar
                  + QStringLiteral("1|5\"\r") + dashes);
    // 5 + 7: row 2 is at fault for its separators, but its amount is readable and still counts.
    EXPECT_EQ(totals.total, QStringLiteral("12.00"));
    // Gone again, by typing, by a row removed and by the amounts cleared: a passing check.
    list.setCellText(PaymentList::ColSurname, 2, QStringLiteral("Петров"));
    list.setCellText(PaymentList::ColAmount, 1, QStringLiteral("1000"));
    // The account in row 2 and the amount in row 4 still hold one. Deleting row 2 leaves the
    // amount, by then in row 3.
    EXPECT_TRUE(list.HasBarInCells());
    list.DeleteRow(2);
    EXPECT_TRUE(list.HasBarInCells());
    list.ClearAmounts();
    EXPECT_FALSE(list.HasBarInCells());
    // With no such row left, the search returns RowCount(), one past the last row.
    EXPECT_EQ(list.nextRowWithBar(1), list.RowCount());
}

TEST(CheckList, TheSeparatorCountFollowsEveryKindOfChange)
{
    // Every change a list undergoes, with the count checked against a scan of all cells.
    PaymentList list;
    const auto scanned = [&list] {
        int n = 0;
        for (int r = 1; r < list.RowCount(); ++r)
            for (int c = 0; c < PaymentList::ColCount; ++c)
                n += list.CellText(c, r).contains(QLatin1Char('|'));
        return n;
    };
    const auto firstScanned = [&list] {
        for (int r = 1; r < list.RowCount(); ++r)
            for (int c = 0; c < PaymentList::ColCount; ++c)
                if (list.CellText(c, r).contains(QLatin1Char('|')))
                    return r;
        return list.RowCount();
    };
    const QString longBar = QString(70000, QLatin1Char('x')) + QLatin1Char('|'); // kept aside
    // The steps build on one another, so their order matters. After the swap the two separators of
    // row 1 are in row 3, and row 2 with "e|e" becomes the first to be found.
    const std::function<void()> steps[] = {
        [&] { list.loadFileBytes("1|a|b|c|d|5\r\n2|e|f|g|h|6\r\n3|i|j|k|l|7"); },
        [&] { list.setCellText(1, 2, "e|e"); },
        [&] { list.setCellText(5, 3, "7|"); },
        [&] { list.setCellText(5, 3, "8"); },
        [&] { list.setCellText(0, 1, longBar); },
        [&] { list.setCellText(2, 1, QStringLiteral("Ё|ж€")); },
        [&] { list.SwapRows(1, 3); },
        [&] {
            // Two cells of the new row hold a separator, and "e|e" moves down to row 3, which the
            // next step clears.
            list.insertRow(2, { "|", "", "", "", "", "1|2" });
        },
        [&] { list.ClearRow(3); },
        [&] { list.DeleteRow(1); },
        [&] { list.AppendRow(); },
        [&] { list.setRowCount(3); },
        [&] {
            // The last step mends just the first of these two cells; the row must still be found
            // because of "f|".
            list.replaceDataRows({ { "a|", "b", "c", "d", "e", "f|" } });
        },
        [&] { list.setCellText(0, 1, "a"); },
    };
    int step = 0;
    for (const auto &change : steps) {
        change();
        SCOPED_TRACE(++step);
        EXPECT_EQ(list.HasBarInCells(), scanned() > 0);
        EXPECT_EQ(list.nextRowWithBar(1), firstScanned());
    }
}

TEST(CheckList, TotalJustBelowZeroIsMinusZero)
{
    // 0.001 - 0.002 = -0.001, which rounds to zero at two decimals but keeps its sign.
    EXPECT_EQ(check({ "||||| 0.001", "|||||-0.002" }).totals.total, QStringLiteral("-0.00"));
}

TEST(CheckList, AmountPastTheRangeOfADoubleIsAFault)
{
    // A double ends near 1.8e308, so 1e400 is treated like an unreadable amount and its row is not
    // added.
    const Checked c = check({ "|||||1e400", "|||||5" });
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.totals.total, QStringLiteral("5.00"));
}

// No amount is quoted, because the row's own amount is readable; the fault lies in the sum reached
// there.
QString overflowBlock(const QString &fio)
{
    return QStringLiteral("Ошибка в строке \"") + fio + QStringLiteral("\"\r")
        + QStringLiteral("Итоговая сумма превышает допустимое значение и не может быть вычислена\r")
        + QString(67, QLatin1Char('-')) + QStringLiteral("\r");
}

TEST(CheckList, TotalThatOverflowsIsAFaultNamedAtTheRowWhereItOverflows)
{
    struct Case
    {
        QStringList rows;
        QString errorText;
    };
    // 1e308 + 1e308 = 2e308 passes the largest double at the second row, so that row is named and
    // not the first.
    const Case cases[] = {
        { { "|А|Б|В||1e308", "|Г|Д|Е||1e308" }, overflowBlock("Г Д Е") },
        { { "|А|Б|В||-1e308", "|Г|Д|Е||-1e308", "|Ж|З|И||5" }, overflowBlock("Г Д Е") },
        // Named once, in row order among the unreadable amounts; later amounts change nothing.
        { { "|А|Б|В||x", "|Г|Д|Е||1.7e308", "|Ж|З|И||1.7e308", "|К|Л|М||-1e308", "|Н|О|П||y" },
          block("А Б В", "x") + overflowBlock("Ж З И") + block("Н О П", "y") },
    };
    for (const Case &c : cases) {
        const Checked got = check(c.rows);
        EXPECT_FALSE(got.ok) << c.rows.join(';').toStdString();
        EXPECT_FALSE(got.totals.ok);
        EXPECT_EQ(got.totals.errorText, c.errorText);
        EXPECT_EQ(got.totals.recordCount, QString::number(c.rows.size()));
    }
    // The largest finite total is still a total.
    const Checked max = check({ "|||||1.7976931348623157e308", "|||||0" });
    EXPECT_TRUE(max.ok);
    EXPECT_EQ(max.totals.total, QStringLiteral(" 1.8E+0308"));
}

TEST(ChecksumFile, FourTrimmedFieldsWithoutLineEnd)
{
    struct Case
    {
        ControlTotals totals;
        QByteArray bytes;
    };
    // Cyrillic letters are expected as one byte each in code page 866: 0x8E for О, 0xF0 for Ё,
    // 0xA6 for ж. The second case is written although ok is false, and errorText reaches the file
    // in none of them.
    const Case cases[] = {
        { { "ООО Ёж", "012", "3", "1250.00", kNoErrors, true },
          "\x8E\x8E\x8E \xF0\xA6|012|3|1250.00" },
        { { "", "5", "1", "0.00", {}, false }, "|5|1|0.00" },
        { { " a\r\n", "\tb ", " 1", "-0.00 ", {}, true }, "a|b|1|-0.00" },
    };
    for (const Case &c : cases) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        SaveChecksumFile(c.totals, buf);
        EXPECT_EQ(buf.data(), c.bytes);
    }
}

TEST(ChecksumFile, WritesTheFileAndFailsLikeTheRuntime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("00120051.K07");
    const ControlTotals t { "Org", "5", "2", "10.00", kNoErrors, true };
    SaveChecksumFile(t, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Org|5|2|10.00"));
    // Both overloads report failure by throwing: here on the device, below on a path whose
    // directory does not exist.
    FailingDevice dev(3);
    EXPECT_THROW(SaveChecksumFile(t, dev), EInOutError);
    EXPECT_THROW(SaveChecksumFile(t, dir.filePath("none/x.K07")), EInOutError);
}
