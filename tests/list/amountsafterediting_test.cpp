// The list keeps each amount read and the running totals by blocks of rows; every sequence of
// operations below is checked, after each step, against the cells kept beside it as plain
// strings and a full recount of their amounts in row order.
#include "list/controltotals.h"
#include "list/listfile.h"
#include "list/paymentlist.h"
#include "platform/codepage.h"
#include "platform/einouterror.h"
#include "platform/filereader.h"
#include "platform/inchild.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 10000; // more than two blocks of kept sums

enum class Do {
    Set,
    Swap,
    Delete,
    Append,
    ClearRow,
    ClearAmounts,
    setRowCount,
    Load,
    Replace,
    Insert
};

struct Op
{
    Do what;
    // The row, counted from 1; for Swap the first of the two, for Load the number of rows in the
    // file, for setRowCount the count with the header row included.
    int a = 0;
    // The column for Set, the second row for Swap, the variant of fileBytes for Load.
    int b = 0;
    QString text = {};
    int times = 1; // Set: typed this many times, "0" and "1" after the text by turns
};

// The alternating digit makes each typed text differ from the one before it. "100." typed 40001
// times ends with i = 40000 and so leaves "100.0"; 40000 times would end in "1".
QString typed(const Op &op, int i)
{
    return op.times == 1 ? op.text : op.text + QString::number(i % 2);
}

struct Case
{
    const char *name;
    std::vector<Op> ops;
};

constexpr int kSparseFaults = 1000; // a variant of fileBytes with a fault every 9000 rows

// Row 7 gets the fault "1,5", row 777 gets " -777.1" with a leading space, and with variant 0 row
// 109 gets 109 * 37 = 4033 and 109 % 100 = 9, thus "4033.9". The variant shifts the ordinary
// amounts, so that one load can be told from another. No line end follows the last row.
QByteArray fileBytes(int rows, int variant)
{
    const int faultEvery = variant == kSparseFaults ? 9000 : 1000;
    QByteArray out;
    for (int r = 1; r <= rows; ++r) {
        if (r > 1)
            out += "\r\n";
        out += QByteArray::number(r % 97) + "|\x88\xa2\xa0\xad\xae\xa2|x|y|4081";
        out += "|";
        if (r % faultEvery == 7)
            out += "1,5"; // a fault
        else if (r % 777 == 0)
            out += " -" + QByteArray::number(r) + ".1";
        else
            out += QByteArray::number(r * 37 + variant) + "." + QByteArray::number(r % 100);
    }
    return out;
}

// Fields the text lacks stay empty and fields past the last column are dropped, so "|||||" makes a
// row of six empty cells.
PaymentList::Row rowFromText(const QString &line)
{
    PaymentList::Row row;
    const QStringList f = line.split(QLatin1Char('|'));
    for (int c = 0; c < PaymentList::ColCount && c < f.size(); ++c)
        row[c] = f[c];
    return row;
}

// The plain model: what the cells must read after each step.
struct Plain
{
    // Data rows only, counted from 0: row r of the list is rows[r - 1] here.
    QVector<PaymentList::Row> rows;

    void apply(const Op &op)
    {
        switch (op.what) {
        case Do::Set:
            rows[op.a - 1][op.b] = typed(op, op.times - 1);
            break;
        case Do::Swap:
            std::swap(rows[op.a - 1], rows[op.b - 1]);
            break;
        case Do::Delete:
            // Deleting the only row leaves an empty one in its place, so a delete never brings the
            // model down to no rows.
            if (rows.size() > 1)
                rows.remove(op.a - 1);
            else
                rows[0] = PaymentList::Row();
            break;
        case Do::Append:
            rows.append(PaymentList::Row());
            break;
        case Do::ClearRow:
            rows[op.a - 1] = PaymentList::Row();
            break;
        case Do::ClearAmounts:
            for (PaymentList::Row &r : rows)
                r[PaymentList::ColAmount].clear();
            break;
        case Do::setRowCount:
            // The argument counts the header row: 5000 leaves 4999 data rows, and growing adds
            // empty ones, which count as faults.
            rows.resize(op.a - 1);
            break;
        case Do::Load:
            rows = parseListBytes(fileBytes(op.a, op.b));
            break;
        case Do::Replace:
            rows = { rowFromText(op.text) };
            break;
        case Do::Insert:
            // An index equal to the size appends. In the case that puts rows back, two inserts and
            // a delete leave 10001 rows, so Insert at kRows + 2 lands at index 10001, the end.
            rows.insert(op.a - 1, rowFromText(op.text));
            break;
        }
    }
};

void apply(PaymentList &list, const Op &op)
{
    switch (op.what) {
    case Do::Set:
        // Every text goes into the list, so its storage goes through all the writes; the model
        // takes just the last.
        for (int i = 0; i < op.times; ++i)
            list.setCellText(op.b, op.a, typed(op, i));
        break;
    case Do::Swap:
        list.SwapRows(op.a, op.b);
        break;
    case Do::Delete:
        list.DeleteRow(op.a);
        break;
    case Do::Append:
        list.AppendRow();
        break;
    case Do::ClearRow:
        list.ClearRow(op.a);
        break;
    case Do::ClearAmounts:
        list.ClearAmounts();
        break;
    case Do::setRowCount:
        list.setRowCount(op.a);
        break;
    case Do::Load:
        list.loadFileBytes(fileBytes(op.a, op.b));
        break;
    case Do::Replace:
        list.replaceDataRows({ rowFromText(op.text) });
        break;
    case Do::Insert:
        list.insertRow(op.a, rowFromText(op.text));
        break;
    }
}

void expectSame(const PaymentList &list, const Plain &plain, const std::string &where)
{
    ASSERT_EQ(list.RowCount() - 1, plain.rows.size()) << where;
    // Adding doubles in another order can change the last bits, which are compared below, so the
    // sum starts at zero and runs in row order.
    double total = 0;
    // overflowRow counts from 0 with -1 for none, while the numbers in faulty count from 1 as the
    // list's rows do.
    qsizetype faults = 0, overflowRow = -1;
    std::vector<int> faulty;
    for (int r = 0; r < plain.rows.size(); ++r) {
        for (int c = 0; c < PaymentList::ColCount; ++c)
            ASSERT_EQ(list.CellText(c, r + 1), plain.rows[r][c]) << where << " row " << r + 1;
        if (const std::optional<double> v = ReadAmount(plain.rows[r][PaymentList::ColAmount])) {
            total += *v;
            // Keeps the first row where the running sum stops being finite. With 1e308 in row 10
            // and 1.7e308 in row 20 the sum passes the largest double, about 1.797e308, in row 20,
            // so overflowRow is 19. Later finite amounts cannot bring an infinite sum back.
            if (overflowRow < 0 && !std::isfinite(total))
                overflowRow = r;
        } else {
            ++faults;
            faulty.push_back(r + 1);
        }
    }
    // The walk over the faulty rows before the totals are brought up to date, and after.
    const auto faultyRows = [&list] {
        std::vector<int> found;
        // The walk ends when nextFaultyRow gives RowCount or more, which is how it has to answer
        // when no faulty row is left, also when asked from past the last row.
        for (int r = list.nextFaultyRow(1); r < list.RowCount(); r = list.nextFaultyRow(r + 1))
            found.push_back(r);
        return found;
    };
    EXPECT_EQ(faultyRows(), faulty) << where << ", before the totals";
    const RowStore::Amounts kept = list.amounts();
    EXPECT_EQ(std::memcmp(&kept.total, &total, sizeof total), 0)
        << where << ": kept " << kept.total << ", recounted " << total;
    EXPECT_EQ(kept.faults, faults) << where;
    EXPECT_EQ(kept.overflowRow, overflowRow) << where;
    EXPECT_EQ(faultyRows(), faulty) << where;
}

QByteArray savedBytes(const PaymentList &list)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    SaveList(list, buf);
    return buf.data();
}

QByteArray plainSaved(const Plain &plain)
{
    QByteArray out;
    for (int r = 0; r < plain.rows.size(); ++r) {
        if (r)
            out += "\r\n";
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            if (c)
                out += '|';
            out += toOem(trimControl(plain.rows[r][c]));
        }
    }
    return out;
}

// 70000 characters are more than a 16-bit length can count. As an amount it is a fault, being far
// beyond the largest double. It must be defined before kCases, which copies it while the globals
// are initialised in order.
const QString kLong(70000, QLatin1Char('7'));

// Later steps name rows as the earlier ones left them. In the case of faults far apart, the load
// gives faults at 7, 9007 and 18007; typing "x" in 4100, mending 9007, deleting row 1 and
// inserting "x" at 4096 leave 6, 4096, 4100 and 18007. After 4100 is mended, the appended empty
// row is a fault too, and cutting the count to 16000 leaves 6 and 4096.
const Case kCases[] = {
    { "edits near the top and bottom after the sums are kept",
      { { Do::Set, 2, 5, "5" },
        { Do::Set, 9000, 5, "x" },
        { Do::Set, 9000, 5, "1e2" },
        { Do::Set, 1, 1, "Петров" },
        { Do::Set, 4097, 5, "+.5" } } },
    { "moves across block boundaries",
      { { Do::Swap, 4096, 4097 }, { Do::Swap, 1, 9999 }, { Do::Swap, 8192, 8193 } } },
    { "deletes shift the rows below into other blocks",
      { { Do::Delete, 1 }, { Do::Delete, 4096 }, { Do::Delete, kRows - 2 }, { Do::Delete, 7 } } },
    { "appended rows are faults until typed",
      { { Do::Append }, { Do::Append }, { Do::Set, kRows + 1, 5, "1e3" }, { Do::Delete, 3 } } },
    { "clearing the amounts, then typing one",
      { { Do::ClearAmounts }, { Do::Set, 5000, 5, "7" }, { Do::Set, 1, 5, "-0" } } },
    { "an overflowing total and its way back",
      { { Do::Set, 10, 5, "1e308" },
        { Do::Set, 20, 5, "1.7e308" },
        { Do::Set, 5000, 5, "1e308" },
        { Do::Delete, 10 },
        { Do::Swap, 19, 4999 },
        { Do::Set, 4999, 5, "1" } } },
    { "shrinking and growing the row count",
      { { Do::setRowCount, 5000 }, { Do::setRowCount, 9000 }, { Do::Set, 8999, 5, "3" } } },
    { "the amount typed shorter, longer and away in its place",
      { { Do::Set, 3, 5, "12345.67" },
        { Do::Set, 3, 5, "12" },
        { Do::Set, 3, 5, "" },
        { Do::Set, 3, 5, "99999999.99" },
        { Do::Set, 3, 4, "40817810" },
        { Do::Set, 3, 5, "1" } } },
    { "cells with no OEM byte and very long cells",
      { { Do::Set, 2, 1, "中文 Müller" },
        { Do::Set, 2, 5, "١٢" },
        { Do::Set, 3, 2, kLong },
        { Do::Set, 3, 5, "  " + kLong },
        { Do::Set, 2, 3, "a" },
        { Do::Swap, 2, 3 },
        { Do::Set, 3, 5, "2.5" },
        { Do::ClearAmounts },
        { Do::Delete, 2 },
        { Do::ClearRow, 2 },
        { Do::Set, 2, 0, "\t 12 \r" } } },
    { "a second load replaces the totals, an edit after it too",
      { { Do::Set, 100, 5, "x" },
        { Do::Load, 6000, 3 },
        { Do::Set, 5999, 5, "1" },
        { Do::Load, 1, 0 },
        { Do::Delete, 1 } } },
    { "long typing makes the storage compact itself, moves and deletes after it",
      { { Do::Set, 5, 1, "Петров-Водкин", 40000 },
        { Do::Set, 6, 5, "100.", 40001 },
        { Do::Set, 7, 2, "中", 3 },
        { Do::Swap, 5, 7 },
        { Do::Delete, 6 },
        { Do::Set, 9000, 3, "Ильинична", 30000 } } },
    { "rows put back in the middle, at the top and at the end",
      { { Do::Set, 5000, 5, "1e308" },
        { Do::Insert, 4097, 0, "1|a|b|c|4|1e308" },
        { Do::Insert, 1, 0, "2|x|y|z|40817810|x" },
        { Do::Delete, 4098 },
        { Do::Insert, kRows + 2, 0, "3|p|q|r|5|2.5" },
        { Do::Insert, 2, 0, "4|中|||6|-1" } } },
    { "faults far apart: blocks without one are passed over, one made or mended in any is found",
      { { Do::Load, 20000, kSparseFaults },
        { Do::Set, 4100, 5, "x" },
        { Do::Set, 9007, 5, "1" },
        { Do::Delete, 1 },
        { Do::Insert, 4096, 0, "1|a|b|c|4|x" },
        { Do::Swap, 7, 12289 },
        { Do::Set, 4100, 5, "2" },
        { Do::Append },
        { Do::setRowCount, 16000 } } },
    { "rows replaced whole",
      { { Do::Replace, 0, 0, "1|a|b|c|4|10" },
        { Do::Set, 1, 5, "10.5" },
        { Do::Append },
        { Do::Replace, 0, 0, "|||||" } } },
};

// The parameterised tests are registered under the suite name "Sequences/KeptAmounts", so the
// plain TESTs further down can share the name without using this fixture.
class KeptAmounts : public testing::TestWithParam<Case>
{
};

TEST_P(KeptAmounts, MatchFullRecountAfterEveryStep)
{
    PaymentList list;
    Plain plain;
    const Op load { Do::Load, kRows, 0 };
    apply(list, load);
    plain.apply(load);
    expectSame(list, plain, "loaded");
    int step = 0;
    for (const Op &op : GetParam().ops) {
        apply(list, op);
        plain.apply(op);
        expectSame(list, plain, "step " + std::to_string(++step));
        // A fatal failure returns from expectSame only; without this check the later steps would
        // still run on a list already known to differ.
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(savedBytes(list), plainSaved(plain));
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeptAmounts, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                             // The case names hold spaces and commas, which GoogleTest does not
                             // allow in test names, so the index is used.
                             return "case" + std::to_string(info.index);
                         });

TEST(KeptAmounts, LoadedBytesThatDecodeAlikeSaveAlike)
{
    // Box-drawing bytes have no windows-1251 character and read as "?": saved again, they are
    // "?", as when the text went through strings.
    QByteArray bytes;
    // LF stays in: only CR and the bar are left out, and the check of cell 0 below requires that a
    // lone LF does not end the row.
    for (int b = 1; b < 256; ++b)
        if (b != '|' && b != '\r')
            bytes += char(b);
    // These five bars end field 0 and leave the other five fields empty; the same five bytes are
    // cut off again for the comparison.
    bytes += "|||||";
    PaymentList list;
    list.loadFileBytes(bytes);
    Plain plain { parseListBytes(bytes) };
    EXPECT_EQ(list.CellText(0, 1), fromOem(bytes.left(bytes.size() - 5)));
    EXPECT_EQ(savedBytes(list), plainSaved(plain));
}

TEST(KeptAmounts, TypingDoesNotGrowTheStorageWithoutEnd)
{
    RowStore rows;
    rows.resize(10);
    // These remainders reach 30 different cells. Even at one byte a character, the 200000 texts
    // come to about 5 million bytes, more than the limit of 4194304, so the space of replaced
    // texts has to be given up along the way.
    for (int i = 0; i < 200000; ++i)
        rows.setText(i % 10, i % 6, QStringLiteral("Константинопольский %1").arg(i));
    EXPECT_LT(rows.storageBytes(), 4 << 20);
    // Row 9, column 5 is written when i % 30 is 29, last at 199979. RowStore counts rows from 0
    // and takes the row first, unlike CellText.
    EXPECT_EQ(rows.text(9, 5), QStringLiteral("Константинопольский 199979"));
}

TEST(KeptAmounts, LongFieldInTheFileIsKeptWhole)
{
    const QByteArray longField(100000, 'a');
    const QByteArray bytes = "1|" + longField + "|b|c|d|5\r\n2|x|y|z|w|6";
    PaymentList list;
    list.loadFileBytes(bytes);
    EXPECT_EQ(list.CellText(1, 1), QString::fromLatin1(longField));
    EXPECT_EQ(list.CellText(5, 1), QStringLiteral("5"));
    EXPECT_EQ(list.CellText(0, 2), QStringLiteral("2"));
    EXPECT_EQ(list.amounts().total, 11.0);
    EXPECT_EQ(savedBytes(list), bytes);
}

// A file read in parts on threads gives what one pass gives: the cells, the amounts and their
// kept totals, the faulty rows and the saved bytes, however the cuts fall.
struct PartsCase
{
    const char *name;
    QByteArray bytes;
};

// Puts CR runs before a bar, before LF and at the start of the next row, in cycles of 5, 4 and 3.
// Row 7 has 2, 3 and 1 of them; row 4 has none before its LF, which therefore stands alone.
QByteArray withCrRuns()
{
    QByteArray out;
    for (int r = 1; r <= 40; ++r)
        out += QByteArray::number(r) + "|a" + QByteArray(r % 5, '\r') + "|b|c|d|"
            + QByteArray::number(r * 3) + QByteArray(r % 4, '\r') + "\n" + QByteArray(r % 3, '\r');
    return out;
}

QByteArray withEmptyRows()
{
    QByteArray out = fileBytes(30, 1);
    for (int r = 0; r < 25; ++r)
        out += "\r\n" + (r % 4 ? QByteArray() : QByteArray("|||||")) + "\r\n";
    return out + fileBytes(30, 2);
}

QByteArray withLongField()
{
    return fileBytes(50, 3) + "\r\n1|" + QByteArray(70000, 'a') + "|b|c|d|5\r\n" + fileBytes(50, 4);
}

// Cells of the longest length a record keeps in place and one byte longer, amounts too.
QByteArray withFieldsAtTheLimit()
{
    const qsizetype most = RowStore::MaxCellBytes;
    // The spaces bring the first amount to exactly most bytes, most - 4 plus the four of "5.00",
    // and the second to most + 1; they still read as 5 and 6, since leading spaces are allowed.
    return fileBytes(40, 7) + "\r\n1|" + QByteArray(most, 'a') + "|" + QByteArray(most + 1, 'b')
        + "|c|d|" + QByteArray(most - 4, ' ') + "5.00\r\n2|x|y|z|w|" + QByteArray(most - 3, ' ')
        + "6.00\r\n" + fileBytes(40, 8);
}

QByteArray overflowing()
{
    QByteArray out;
    // Row 0 takes 1e308 away and rows 1 to 3 add it, so the sum goes -1e308, 0, 1e308 and
    // infinity; the first overflow is at row index 3 whichever part that row falls in.
    for (int r = 0; r < 60; ++r)
        out += "x|y|z|w|v|" + QByteArray(r % 7 ? "1e308" : "-1e308") + "\r\n";
    return out;
}

const PartsCase kPartsCases[] = {
    { "empty", "" },
    { "one byte", "a" },
    { "a bar", "|" },
    { "a CR", "\r" },
    { "CR LF", "\r\n" },
    { "three CRs", "\r\r\r" },
    { "CR runs before bars", "1\r|\r\r|\r\r\r|\r\r\r\r|5|6\r\r\r\r\r|x" },
    { "one row without line end", "1|a|b|c|d|5" },
    { "rows, the last without line end", fileBytes(kRows, 5) },
    { "rows and a line end at the end", fileBytes(300, 6) + "\r\n" },
    { "CR runs at every place", withCrRuns() },
    { "empty rows", withEmptyRows() },
    { "a field too long for a record", withLongField() },
    { "fields at the longest a record keeps", withFieldsAtTheLimit() },
    { "totals that overflow", overflowing() },
    { "LF line ends only", QByteArray("1|2|3|4|5|6\n7|8|9|0|1|2\n").repeated(20) },
};

void PrintTo(const PartsCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoadInParts : public testing::TestWithParam<PartsCase>
{
};

TEST_P(LoadInParts, GivesWhatOnePassGives)
{
    const QByteArray &bytes = GetParam().bytes;
    PaymentList single;
    single.loadFileBytes(bytes, 1);
    const Plain plain { single.dataRows() };
    ASSERT_EQ(plain.rows, parseListBytes(bytes));
    for (int parts = 2; parts <= 11; ++parts) {
        PaymentList list;
        list.loadFileBytes(bytes, parts);
        const std::string where = std::to_string(parts) + " parts";
        expectSame(list, plain, where);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(savedBytes(list), savedBytes(single)) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, LoadInParts, testing::ValuesIn(kPartsCases),
                         [](const testing::TestParamInfo<PartsCase> &info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores and must
                             // stay distinct after this change: "a CR" becomes "a_CR". The cast to
                             // uchar keeps isalnum from getting a negative value, which is
                             // undefined.
                             std::replace_if(
                                 n.begin(), n.end(), [](char c) { return !std::isalnum(uchar(c)); },
                                 '_');
                             return n;
                         });

TEST(LoadInParts, RandomBytesGiveWhatOnePassGives)
{
    const char alphabet[] = { '|', '\r', '\n', '1', '.', '\xE0', ' ' };
    QRandomGenerator rng(20261222);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes;
        const int len = rng.bounded(60);
        for (int k = 0; k < len; ++k)
            bytes += alphabet[rng.bounded(int(sizeof alphabet))];
        PaymentList single, split;
        single.loadFileBytes(bytes, 1);
        split.loadFileBytes(bytes, 2 + rng.bounded(6));
        ASSERT_EQ(split.dataRows(), single.dataRows()) << bytes.toHex().constData();
        const RowStore::Amounts a = single.amounts(), b = split.amounts();
        ASSERT_EQ(std::memcmp(&a.total, &b.total, sizeof a.total), 0) << bytes.toHex().constData();
        ASSERT_EQ(a.faults, b.faults) << bytes.toHex().constData();
    }
}

TEST(LoadInParts, LongRandomPartsGiveWhatOnePassGives)
{
    // Parts long enough to be counted 16 bytes at a time, with CR runs, "\r|" and line ends
    // falling anywhere in and across those blocks.
    const char alphabet[] = { '|', '\r', '\r', '\n', '1', '2', '.', '\xE0', ' ', 'a', 'b', 'c' };
    QRandomGenerator rng(20261223);
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes;
        const int len = 100 + rng.bounded(1500);
        // Some have long stretches without a CR before a delimiter, the fast way through.
        const int crEvery = rng.bounded(2) ? 1 : 40;
        for (int k = 0; k < len; ++k) {
            const char c = alphabet[rng.bounded(int(sizeof alphabet))];
            // bounded(1) is always 0, so with crEvery 1 each CR stays; with 40 about 39 of 40 turn
            // into 'z', leaving roughly one CR in 240 bytes.
            bytes += c == '\r' && rng.bounded(crEvery) ? 'z' : c;
        }
        PaymentList single, split;
        single.loadFileBytes(bytes, 1);
        split.loadFileBytes(bytes, 2 + rng.bounded(5));
        ASSERT_EQ(split.dataRows(), single.dataRows()) << bytes.toHex().constData();
        const RowStore::Amounts a = single.amounts(), b = split.amounts();
        ASSERT_EQ(std::memcmp(&a.total, &b.total, sizeof a.total), 0) << bytes.toHex().constData();
        ASSERT_EQ(a.faults, b.faults) << bytes.toHex().constData();
    }
}

} // namespace
