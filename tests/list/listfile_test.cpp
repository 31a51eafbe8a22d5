/*
 * Checks how the list's file is read into rows of six cells and written back. Reading is held
 * against a plain field-by-field loader, first on a table of awkward files and then on random
 * bytes from fixed seeds, so a failure repeats. Writing is held against literal bytes and against
 * records made one at a time, whatever the size of the parts. The later tests go through real
 * files in temporary folders: the round trip, the digest, errors that must leave the list alone,
 * and byte values as iconv reads them.
 */
#include "list/listfile.h"
#include "list/listhelpers.h"
#include "platform/einouterror.h"
#include "platform/failingdevice.h"
#include "platform/filereader.h"
#include "platform/qtprinters.h"
#include "platform/sha256.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// LoadList's steps as they read, field by field through ReadField; the fast reader must agree.
QVector<PaymentList::Row> loadByFields(const QByteArray &bytes)
{
    // There is a row from the start, so an empty file gives one row of empty cells.
    QVector<PaymentList::Row> rows(1);
    ByteCursor cursor(bytes);
    int col = 0;
    for (;;) {
        const FieldRead f = ReadField(cursor);
        rows.last()[col] = f.text;
        // The end is tested after the text is stored but before the column moves on: the last
        // field is kept, and a file that ends with a sixth field gets no empty row after it.
        if (f.eof)
            break;
        // Rows are cut by counting fields, not by line ends. With seven fields on a line, the "7"
        // becomes the first cell of the next row and shifts everything after it.
        if (++col == PaymentList::ColCount) {
            rows.append(PaymentList::Row());
            col = 0;
        }
    }
    return rows;
}

QByteArray saved(const QStringList &rows)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    SaveList(list, buf);
    return buf.data();
}

} // namespace

struct ReadCase
{
    const char *name;
    // A literal converts up to its first NUL, which is why the case with a NUL inside passes its
    // length, 5.
    QByteArray bytes;
    QStringList rows;
};

// GoogleTest finds this overload by the argument's type and names the case in its output;
// otherwise it would print the struct's raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

// The parameterized tests run under the name Table/ListReader, so the plain tests called
// ListReader below form a suite apart.
class ListReader : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ListReader, PlacesSixFieldsPerRow)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(rowsAsText(parseListBytes(c.bytes)), c.rows);
    // The slow loader has to meet the same table, which makes it fit to be the reference in the
    // random tests.
    EXPECT_EQ(rowsAsText(loadByFields(c.bytes)), c.rows);
}

// A CR ends a field and takes the next byte with it, whatever that is: "2\rX3" reads as "2" and
// "3". A lone LF is ordinary text and stays in the cell. One line end after the last record adds
// no row, a second one adds an empty row.
INSTANTIATE_TEST_SUITE_P(
    Table, ListReader,
    ::testing::Values(
        ReadCase { "empty file", "", { "|||||" } },
        ReadCase { "one record", "1|a|b|c|4|5", { "1|a|b|c|4|5" } },
        ReadCase { "one record and CR LF", "1|a|b|c|4|5\r\n", { "1|a|b|c|4|5" } },
        ReadCase { "blank line at the end", "1|a|b|c|4|5\r\n\r\n", { "1|a|b|c|4|5", "|||||" } },
        ReadCase { "ends in a bar", "1|a|b|c|4|", { "1|a|b|c|4|" } },
        ReadCase { "seven fields",
                   "1|2|3|4|5|6|7\r\nA|B|C|D|E|F",
                   { "1|2|3|4|5|6", "7|A|B|C|D|E", "F|||||" } },
        ReadCase { "five fields", "1|2|3|4|5\r\nA|B|C|D|E|F", { "1|2|3|4|5|A", "B|C|D|E|F|" } },
        ReadCase { "LF line ends", "1|2|3|4|5|6\nA|B|C|D|E|F", { "1|2|3|4|5|6\nA", "B|C|D|E|F|" } },
        ReadCase { "CR swallows the next byte", "1|2\rX3|4|5|6", { "1|2|3|4|5|6" } },
        ReadCase { "CR as the last byte", "1|2|3|4|5|6\r", { "1|2|3|4|5|6" } },
        ReadCase { "CR first", "\r\nx", { "|x||||" } },
        ReadCase { "a bar alone", "|", { "|||||" } },
        ReadCase { "CR LF alone", "\r\n", { "|||||" } },
        ReadCase { "OEM Cyrillic", "7|\x88\xA2\xA0\xAD\xAE\xA2|||2|", { "7|Иванов|||2|" } },
        ReadCase { "NUL inside a field",
                   QByteArray("a\0b|c", 5),
                   { QString("a") + QChar(0) + "b|c||||" } },
        ReadCase { "box drawing byte", "\xB0|x", { "?|x||||" } },
        ReadCase { "inner blanks and tabs kept", " a b \t|x", { " a b \t|x||||" } }));

TEST(ListReader, FastReaderAgreesWithTheFieldStepsOnRandomBytes)
{
    // CR and LF are drawn separately, so pairs, a CR before some other byte, and lone LFs all turn
    // up. Two of the seven choices end a field, which keeps the fields short.
    const char alphabet[] = { '|', '\r', '\n', 'a', '\xE0', ' ', '\0' };
    QRandomGenerator rng(20240601);
    for (int i = 0; i < 5000; ++i) {
        QByteArray bytes;
        const int len = rng.bounded(40);
        // This is an array of characters and not a string, so its size is exactly the number of
        // choices, with the NUL as one of them.
        for (int k = 0; k < len; ++k)
            bytes += alphabet[rng.bounded(int(sizeof alphabet))];
        ASSERT_EQ(rowsAsText(parseListBytes(bytes)), rowsAsText(loadByFields(bytes)))
            << bytes.toHex().constData();
    }
}

TEST(ListReader, FastReaderAgreesWithTheFieldStepsOnLongFields)
{
    // Fields long enough to be searched 16 bytes at a time: ASCII runs, Cyrillic, a byte that
    // decodes like another one, controls, and delimiters at every place of a 16-byte block.
    const char alphabet[]
        = { 'a', 'b', '1', '.', ' ', '\t', '\xE0', '\x8F', '\xB0', '\xF0', '\x7F' };
    QRandomGenerator rng(20261222);
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes;
        const int len = rng.bounded(600);
        // Drawn once per file, from 2 to 41: one file is dense with delimiters while another has
        // long runs without any. About two delimiters in three are bars, the rest are CRs.
        const int delimEvery = 2 + rng.bounded(40);
        for (int k = 0; k < len; ++k) {
            if (rng.bounded(delimEvery) == 0)
                bytes += rng.bounded(3) ? '|' : '\r';
            else
                bytes += alphabet[rng.bounded(int(sizeof alphabet))];
        }
        const QVector<PaymentList::Row> steps = loadByFields(bytes);
        ASSERT_EQ(rowsAsText(parseListBytes(bytes)), rowsAsText(steps))
            << bytes.toHex().constData();
        // A loaded row is saved from its bytes as read: they must be the bytes its text makes.
        PaymentList loaded, typed;
        loaded.loadFileBytes(bytes);
        // These rows carry text alone, so their bytes must be made anew on saving, unlike those of
        // the list loaded from the file.
        typed.replaceDataRows(steps);
        QBuffer a, b;
        a.open(QIODevice::WriteOnly);
        b.open(QIODevice::WriteOnly);
        SaveList(loaded, a);
        SaveList(typed, b);
        // Compared as hex so that control bytes and NULs show in the message.
        ASSERT_EQ(a.data().toHex(), b.data().toHex()) << bytes.toHex().constData();
    }
}

TEST(ReadField, ReportsTheEnd)
{
    // The bar ends "ab" with more to come. The CR LF after "c" is taken together with that field
    // and leaves nothing, so the end is reported along with "c" itself. Reading on past the end
    // gives an empty field and the end again.
    const QByteArray bytes("ab|c\r\n");
    ByteCursor cur(bytes);
    FieldRead f = ReadField(cur);
    EXPECT_EQ(f.text, QStringLiteral("ab"));
    EXPECT_FALSE(f.eof);
    f = ReadField(cur);
    EXPECT_EQ(f.text, QStringLiteral("c"));
    EXPECT_TRUE(f.eof);
    f = ReadField(cur);
    EXPECT_EQ(f.text, QString());
    EXPECT_TRUE(f.eof);
}

struct WriteCase
{
    const char *name;
    QStringList rows;
    QByteArray bytes;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListWriter : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ListWriter, WritesTheByteLayout)
{
    EXPECT_EQ(saved(GetParam().rows), GetParam().bytes);
}

// Codes up to 32 are trimmed at both ends of a cell, so NUL, "x" and code 31 together give "x". A
// character with no OEM byte becomes one question mark even when it takes two UTF-16 units:
// "A\U0001F600B" is four units long and is written as the three bytes "A?B".
INSTANTIATE_TEST_SUITE_P(
    Table, ListWriter,
    ::testing::Values(WriteCase { "one empty row", { "|||||" }, "|||||" },
                      WriteCase { "no line end after the last row",
                                  { "1|a|b|c|4|5", "2|d|e|f|6|7" },
                                  "1|a|b|c|4|5\r\n2|d|e|f|6|7" },
                      WriteCase { "trimmed at both ends, inner blanks kept",
                                  { QString(" 1 |\tИван  Ильич\r\n|") + QChar(0) + "x" + QChar(31)
                                    + "|||12.50 " },
                                  "1|\x88\xA2\xA0\xAD  \x88\xAB\xEC\xA8\xE7|x|||12.50" },
                      WriteCase { "Ё and № in OEM", { "№|Ёё||||" }, "\xFC|\xF0\xF1||||" },
                      WriteCase { "no OEM equivalent", { "€ä|||||" }, "??|||||" },
                      WriteCase { "one character beyond the BMP, one question mark",
                                  { "A\U0001F600B|\U00010400|||||" },
                                  "A?B|?||||" }));

TEST(ListWriter, BarInACellIsWrittenUnchangedAndShiftsOnLoad)
{
    const QByteArray bytes = saved({ "1|a|b|c|4|5" });
    PaymentList list;
    // The row is filled in directly because rowsFromText would split the cell at its bar. That bar
    // makes seven fields on loading: "x" moves into the third cell and "5" starts a second row.
    QVector<PaymentList::Row> rows(1);
    rows[0] = { "1", "a|x", "b", "c", "4", "5" };
    list.replaceDataRows(rows);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    SaveList(list, buf);
    EXPECT_EQ(buf.data(), QByteArray("1|a|x|b|c|4|5"));
    EXPECT_EQ(rowsAsText(parseListBytes(buf.data())), QStringList({ "1|a|x|b|c|4", "5|||||" }));
    EXPECT_EQ(bytes, QByteArray("1|a|b|c|4|5"));
}

TEST(ListWriter, LengthIsCellsPlusBarsPlusLineEnds)
{
    QStringList rows;
    int cellBytes = 0;
    for (int i = 0; i < 50; ++i) {
        // Names run from 0 to 6 letters, so empty ones are included. The letter takes one byte in
        // the file, so the text's length is also its length in bytes.
        const QString name = QString(i % 7, QChar(u'ж'));
        rows << QStringLiteral("%1|%2|||%3|%4.00").arg(i).arg(name).arg(i * 3).arg(i);
        // The 3 is for ".00". Row 8 is "8|ж|||24|8.00", whose cells take 1 + 1 + 2 + 4 = 8 bytes.
        cellBytes += QString::number(i).size() + name.size() + QString::number(i * 3).size()
            + QString::number(i).size() + 3;
    }
    // Five bars for each of the 50 rows, and a two-byte line end in each of the 49 gaps between
    // them.
    EXPECT_EQ(saved(rows).size(), cellBytes + 5 * 50 + 2 * 49);
}

// The file as one record after another, each made alone: what saving in parts must give.
QByteArray recordByRecord(const PaymentList &list)
{
    QByteArray out;
    // Row 0 is the header and is not saved. The line end goes in front of each record but the
    // first, so none follows the last.
    for (int r = 1; r < list.RowCount(); ++r) {
        if (r > 1)
            out.append("\r\n");
        list.appendFileRecord(r, out);
    }
    return out;
}

struct PartsCase
{
    const char *name;
    QByteArray file; // loaded first
    // Edits made after loading mix cells set by hand with bytes kept from the file. It may be
    // empty, and calling it then would throw, hence the test before the call.
    std::function<void(PaymentList &)> edit;
};

void PrintTo(const PartsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListWriterInParts : public ::testing::TestWithParam<PartsCase>
{
};

TEST_P(ListWriterInParts, GivesTheBytesOfOneRecordAfterAnother)
{
    PaymentList list;
    list.loadFileBytes(GetParam().file);
    if (GetParam().edit)
        GetParam().edit(list);
    const QByteArray expected = recordByRecord(list);
    // One row a part puts a joint at every line end, 7 leaves a short last part for 40 rows (5
    // parts and 5 rows over), and 1000 takes the whole list at once. A line end lost or doubled at
    // a joint would show here.
    for (const int rowsPerPart : { 1, 2, 3, 7, 1000 }) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        SaveList(list, buf, rowsPerPart);
        EXPECT_EQ(buf.data(), expected) << rowsPerPart << " rows a part";
    }
}

QByteArray manyRows(int n)
{
    QByteArray out;
    // Two rows in three have blanks around the surname, and in every fifth row, from the first,
    // the account is a tab that trims to nothing. Row 1 is "1| Иван |x|||1.50".
    for (int i = 0; i < n; ++i)
        out += QByteArray::number(i) + (i % 3 ? "| \x88\xA2\xA0\xAD |" : "|\x88\xA2\xA0\xAD|")
            + "x||" + (i % 5 ? "" : "\t") + "|" + QByteArray::number(i) + ".50\r\n";
    // Drops the last CR LF, to match the form in which the list is saved.
    out.chop(2);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListWriterInParts,
    ::testing::Values(
        PartsCase { "one row as loaded", "1|a|b|c|4|5", {} },
        PartsCase { "cells to trim, short and long rows, tabs", manyRows(40), {} },
        PartsCase { "a bar typed into a cell", manyRows(9),
                    [](PaymentList &l) { l.setCellText(1, 4, QStringLiteral("a|b")); } },
        PartsCase { "no OEM byte and a long cell kept aside", manyRows(12),
                    [](PaymentList &l) {
                        l.setCellText(2, 3, QStringLiteral(" €ä "));
                        l.setCellText(1, 8, QString(70000, QChar(u'ж')));
                    } },
        PartsCase { "cells at the longest kept in place and one longer", manyRows(12),
                    [](PaymentList &l) {
                        // The letters used here take one byte each in the file, so character
                        // counts are byte counts. In the two amounts the blanks plus the four
                        // characters of "7.25" come to exactly the limit and to one more; both are
                        // written as "7.25".
                        const int most = int(RowStore::MaxCellBytes);
                        l.setCellText(1, 3, QString(most, QChar(u'ж')));
                        l.setCellText(2, 4, QString(most + 1, QChar(u'ё')));
                        l.setCellText(5, 5, QString(most - 4, QLatin1Char(' ')) + "7.25");
                        l.setCellText(5, 6, QString(most - 3, QLatin1Char(' ')) + "7.25");
                    } },
        PartsCase { "rows moved, deleted, inserted, emptied", manyRows(20), [](PaymentList &l) {
                       // Row numbers refer to the list as the earlier edits left it. Starting from
                       // 20 rows, one goes and two come, which makes 21.
                       l.SwapRows(2, 17);
                       l.DeleteRow(5);
                       l.insertRow(1, { " 9 ", "Ёё", "", "", "", "1.00" });
                       l.ClearRow(11);
                       l.AppendRow();
                   } }));

TEST(ListWriter, FailedWriteAmongManyPartsRaisesDiskFull)
{
    PaymentList list;
    list.loadFileBytes(manyRows(200));
    // A record takes at least 15 bytes, so 200 of them run well past 1000, and the limit is met
    // after many parts of three rows have gone out.
    FailingDevice dev(1000);
    try {
        SaveList(list, dev, 3);
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Disk full"));
    }
    // What arrived must be the exact beginning of the file, so no part was skipped, repeated or
    // written out of turn before the failure.
    EXPECT_EQ(dev.written, recordByRecord(list).left(1000));
}

TEST(ListWriter, ShortWriteRaisesDiskFull)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText({ "1|a|b|c|4|5" }));
    // The record is 11 bytes long, so the device gives out in the middle of it.
    FailingDevice dev(4);
    try {
        SaveList(list, dev);
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Disk full"));
    }
}

TEST(ListFile, SaveAndLoadGiveBackTheList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.dat");
    // Cells must come back as text, not as numbers: the leading zero of "0123" and the form
    // "-3.5e2" both stay. The empty last row survives because its five bars are written.
    const QStringList rows
        = { "0123|Иванов|Иван|Иванович|40817810000000000001|1500.00",
            "|Ёлкина|Мария-Анна|Петровна|40817810000000000002|-3.5e2", "1|||||", "|||||" };
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    SaveList(list, path);
    PaymentList back;
    LoadList(back, path);
    EXPECT_EQ(rowsAsText(back.dataRows()), rows);
}

TEST(ListFile, SaveAndHashGivesTheDigestOfTheBytesWritten)
{
    // Sizes of one part, of a part exactly, and of several parts with a short one at the end.
    for (const int count : { 3, kListRowsPerPart, 2 * kListRowsPerPart + 5 }) {
        QTemporaryDir dir;
        const QString path = dir.filePath("list.dat");
        PaymentList list;
        QStringList rows;
        // Row 3 reads "0003|Петрова|Анна|Ивановна|40817810000000000003|3.50", so rows differ and a
        // part out of place would change the bytes.
        for (int i = 0; i < count; ++i)
            rows << QString("%1|Петрова|Анна|Ивановна|408178100000%2|%3.50")
                        .arg(i % 10000, 4, 10, QChar('0'))
                        .arg(i, 8, 10, QChar('0'))
                        .arg(i);
        list.replaceDataRows(rowsFromText(rows));
        const QString digest = SaveListAndHash(list, path);
        const QByteArray bytes = readWholeFile(path);
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        SaveList(list, plain);
        EXPECT_EQ(bytes, plain.data()) << count;
        Sha256 sha;
        // Hashed again from the file read back, so the digest must cover what is on disk,
        // including the line ends between parts.
        sha.add(bytes.constData(), bytes.size());
        EXPECT_EQ(digest, sha.hex()) << count;
    }
}

TEST(ListFile, LoadsTheFixtureWithOneModelReset)
{
    PaymentList list;
    // Follows the model's signals during the load and aborts the test if they break the rules of
    // Qt's item models.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    LoadList(list, QStringLiteral(TEST_DATA_DIR "/list/three.dat"));
    // One reset has views reread the model once, instead of following changes cell by cell.
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(changed.size() + inserted.size(), 0);
    EXPECT_EQ(list.RowCount(), 4);
    EXPECT_EQ(list.CellText(1, 3), QStringLiteral("Ёлкин"));
    EXPECT_EQ(list.CellText(5, 2), QStringLiteral("2750.50"));
}

TEST(ListFile, LoadReplacesTheWholeList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("short.dat");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1|a|b|c|4|");
    // Closing flushes the buffered text, which LoadList then reads through the path.
    f.close();
    PaymentList list;
    // The old list has more rows than the file and an amount where the file has none, so a
    // leftover row or cell would show.
    list.replaceDataRows(rowsFromText({ "9|9|9|9|9|99.00", "8|8|8|8|8|8" }));
    LoadList(list, path);
    EXPECT_EQ(rowsAsText(list.dataRows()), QStringList({ "1|a|b|c|4|" }));
}

TEST(ListFile, FailedLoadLeavesTheListAsItWas)
{
    QTemporaryDir dir;
    const QStringList rows = { "1|a|b|c|4|5", "2|d|e|f|6|7" };
    PaymentList list;
    list.replaceDataRows(rowsFromText(rows));
    struct Case
    {
        QString path;
        const char *text;
    };
    // A missing file, a folder in place of a file, and an empty path. ADD_FAILURE below lets the
    // remaining cases run, where FAIL would leave the test.
    const Case cases[] = { { dir.filePath("vedom.dta"), "File not found" },
                           { dir.path(), "File access denied" },
                           { QString(), "File not found" } };
    for (const Case &c : cases) {
        try {
            LoadList(list, c.path);
            ADD_FAILURE() << "no exception for " << c.path.toStdString();
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.text));
        }
        // Checked after each failure: a load that emptied the list before it had the file's bytes
        // would be caught here.
        EXPECT_EQ(rowsAsText(list.dataRows()), rows);
    }
}

TEST(ListFile, SaveIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    PaymentList list;
    try {
        // The folder "nope" is never made; saving must report that and not create it.
        SaveList(list, dir.filePath("nope/list.dat"));
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("File not found"));
    }
}

TEST(TrimControl, RemovesCodesUpTo32AtBothEndsOnly)
{
    EXPECT_EQ(trimControl(QString(QChar(0)) + " \t a b \r\n" + QChar(31)), QStringLiteral("a b"));
    EXPECT_EQ(trimControl("   "), QString());
    // The no-break space has code 160, above the limit, so it stays, although QString::trimmed()
    // would remove it.
    EXPECT_EQ(trimControl(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x");
}

TEST(ListFile, LoadedCellsBehaveAsIndependentStrings)
{
    QVector<PaymentList::Row> rows = parseListBytes("ab|cd|ef|||\r\nxy|\x80|||q|");
    for (const PaymentList::Row &r : rows)
        for (const QString &cell : r)
            if (!cell.isEmpty())
                EXPECT_EQ(cell.constData()[cell.size()], QChar(0)); // terminated like any QString
    QString kept = rows[0][1];
    // Growing one cell and changing another must not touch the cell between them, nor the copy
    // taken above.
    rows[0][0] += QStringLiteral("-a long tail that would run over the neighbours");
    rows[0][2].replace(0, 1, QStringLiteral("E"));
    EXPECT_EQ(rows[0][1], QStringLiteral("cd"));
    EXPECT_EQ(rows[0][2], QStringLiteral("Ef"));
    EXPECT_EQ(rows[1][1], QStringLiteral("А"));
    // The copy has to keep its text alive once the rows it came from are gone.
    rows.clear();
    EXPECT_EQ(kept, QStringLiteral("cd"));
    kept += QStringLiteral("++"); // the last user of the buffer may grow in place
    EXPECT_EQ(kept, QStringLiteral("cd++"));
}

namespace {

// What the C library's own conversion makes of one IBM866 byte: the character, and whether
// windows-1251 (the program's memory text goes through it) holds that character.
struct SystemReading
{
    char32_t character = 0;
    bool inAnsi = false;
};

SystemReading systemReading(unsigned char oem)
{
    SystemReading r;
    // Naming the byte order keeps iconv from putting a byte order mark in front, which would take
    // up the four bytes meant for the character.
    iconv_t toUtf32 = iconv_open("UTF-32LE", "CP866");
    char in[1] = { char(oem) };
    char out[4] = {};
    char *inp = in, *outp = out;
    size_t inLeft = 1, outLeft = 4;
    // iconv returns the number of inexact conversions, or -1 on error, so anything but 0 means the
    // byte was not read exactly.
    if (toUtf32 == iconv_t(-1) || iconv(toUtf32, &inp, &inLeft, &outp, &outLeft) != 0)
        ADD_FAILURE() << "the C library cannot read IBM866 byte " << int(oem);
    iconv_close(toUtf32);
    std::memcpy(&r.character, out, 4);
    iconv_t toAnsi = iconv_open("CP1251", "UTF-32LE");
    char ansi[4] = {};
    // The second conversion takes the four bytes of the first as its input.
    inp = out, outp = ansi, inLeft = 4, outLeft = 4;
    r.inAnsi = toAnsi != iconv_t(-1) && iconv(toAnsi, &inp, &inLeft, &outp, &outLeft) == 0;
    iconv_close(toAnsi);
    return r;
}

} // namespace

TEST(ListFile, EveryByteLoadsAsTheSystemReadsItAndSavesBack)
{
    // Each byte between two letters of a surname, where no trimming reaches it; the bytes that
    // shape the file (the separator and the line ends) have tests of their own.
    QTemporaryDir dir;
    const QString path = dir.filePath("all.dat");
    QByteArray file;
    QList<int> bytes;
    for (int b = 0; b < 256; ++b) {
        if (b == '|' || b == '\r' || b == '\n')
            continue;
        // With three values left out, 253 remain and position is not value: bytes[10] is 11. Row i
        // + 1 of the list holds bytes[i].
        bytes << b;
        if (!file.isEmpty())
            file += "\r\n";
        file += QByteArray("1|A") + char(b) + "Z|b|c|40817810000000000001|1.00";
    }
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    PaymentList list;
    LoadList(list, path);
    ASSERT_EQ(list.RowCount() - 1, bytes.size());
    const QString again = dir.filePath("again.dat");
    SaveList(list, again);
    // LF is not among the tested bytes, so it occurs in line ends alone. The CR left behind sits
    // in the last field, away from the surname.
    const QList<QByteArray> records = readWholeFile(again).split('\n');
    ASSERT_EQ(records.size(), bytes.size());
    for (int i = 0; i < bytes.size(); ++i) {
        const int b = bytes[i];
        const SystemReading sys = systemReading(uchar(b));
        const QString surname = list.CellText(PaymentList::ColSurname, i + 1);
        ASSERT_EQ(surname.size(), 3) << b;
        const char16_t shown = surname.at(1).unicode();
        // A character that windows-1251 lacks is shown as a question mark and also saved as one,
        // so that byte does not come back: 0xB0 is written as "?".
        EXPECT_EQ(shown, sys.inAnsi ? char16_t(sys.character) : u'?') << "byte " << b;
        EXPECT_EQ(int(uchar(records[i].split('|').value(1).at(1))), sys.inAnsi ? b : int('?'))
            << "byte " << b;
    }
}
