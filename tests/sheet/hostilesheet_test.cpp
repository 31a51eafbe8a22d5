// Damaged and hostile spreadsheets: each is refused with its own message, in bounded time and
// memory, and a FIFO under a spreadsheet's name does not hold the reader.
#include "sheet/sheeterror.h"
#include "sheet/sheetfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>
#include <sys/stat.h>

namespace {

using Parts = QList<QPair<QString, QByteArray>>;

// The sheet's r:id here, the Id in rels and the part name used in xlsx() form one chain; break a
// link and the reader cannot get from the workbook to the sheet.
const QByteArray workbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray rels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";

// data goes in unescaped, so a test can put broken or hostile markup into an otherwise proper
// worksheet.
QByteArray sheetXml(const QByteArray &data)
{
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        + data + "</sheetData></worksheet>";
}

class HostileSheet : public testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes the parts as a new archive and returns its path. libzip reads the buffers only in
    // zip_close and, with 0 as the last argument, does not free them, so parts must stay alive
    // until then.
    QString zip(const QString &name, const Parts &parts) const
    {
        const QString p = path(name);
        int error = 0;
        zip_t *z = zip_open(QFile::encodeName(p).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(z, nullptr);
        for (const auto &[part, bytes] : parts) // the bytes live until zip_close
            zip_file_add(z, part.toUtf8().constData(),
                         zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0),
                         ZIP_FL_ENC_UTF_8);
        EXPECT_EQ(zip_close(z), 0);
        return p;
    }

    QString xlsx(const QByteArray &sheetData)
    {
        // A new number per call keeps the workbooks apart. The table of cases writes its files
        // before the first one is read, so a shared name would leave only the last.
        return zip(QStringLiteral("hostile%1.xlsx").arg(++m_made), {{"xl/workbook.xml", workbook},
                                                    {"xl/_rels/workbook.xml.rels", rels},
                                                    {"xl/worksheets/sheet1.xml", sheetXml(sheetData)}});
    }

    // The file is closed, and so flushed, when f goes out of scope on return; the caller can read
    // it at once.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    // The message of the refusal; a sheet read without one fails the test.
    static QString refusal(const QString &path)
    {
        try {
            // Opening and reading are both inside the try, since a refusal may come from either: a
            // damaged container or a bad cell.
            auto sheets = SheetFile::open(path);
            sheets->read(0, {});
        } catch (const AppError &e) {
            return e.text();
        }
        ADD_FAILURE() << "read without a word: " << path.toStdString();
        return {};
    }

    QTemporaryDir m_dir;
    int m_made = 0;
};

TEST_F(HostileSheet, AWellFormedSheetIsRead)
{
    // The builder itself makes files the reader takes, so each refusal below is the content's.
    auto sheets = SheetFile::open(xlsx(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Иванов</t></is></c></row>)"));
    const Sheet sheet = sheets->read(0, {});
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows[0][0].text, "Иванов");
}

TEST_F(HostileSheet, EachIsRefusedWithItsOwnMessage)
{
    QFile good(QStringLiteral(TEST_DATA_DIR "/sheet/payroll.xlsx"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray whole = good.readAll();

    // The entity c stands for ten b of ten a of ten letters, 1000 characters in all. That is far
    // below the cell limit of 32767, so the refusal must be for the declarations and not for the
    // size.
    const QByteArray laughs = "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>";
    // The files are made while this table is built, and message is a part of the refusal that
    // tells its reason from the others. The column letters NTP mean 14·676 + 20·26 + 16 = 10000.
    // The zip bomb is a cell of 100 << 20 blanks, about a hundred megabytes that pack into a small
    // file. The UTF-16 text is given with its length because it contains a zero byte.
    const struct
    {
        const char *what;
        QString path;
        const char *message;
    } cases[] = {
        {"truncated container", file("cut.xlsx", whole.left(whole.size() / 2)), "повреждён"},
        {"encrypted (an OLE container)",
         file("locked.xlsx", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4096, '\0')),
         "зашифрован"},
        {"entity expansion",
         zip("laughs.xlsx", {{"xl/workbook.xml", workbook},
                             {"xl/_rels/workbook.xml.rels", rels},
                             {"xl/worksheets/sheet1.xml",
                              laughs + sheetXml(R"(<row><c t="inlineStr"><is><t>&c;</t></is></c></row>)")}}),
         "объявления XML"},
        {"200,000-deep nesting", xlsx(QByteArray("<a>").repeated(200000)), "вложенность"},
        {"10,000,000 rows", xlsx(R"(<row r="10000000"><c t="inlineStr"><is><t>x</t></is></c></row>)"),
         "больше 1048576 строк"},
        {"10,000 columns", xlsx(R"(<row r="1"><c r="NTP1" t="inlineStr"><is><t>x</t></is></c></row>)"),
         "столбцов"},
        {"a cell longer than any spreadsheet's",
         xlsx("<row><c t=\"inlineStr\"><is><t>" + QByteArray(40000, 'x') + "</t></is></c></row>"),
         "длиннее 32767"},
        {"zip bomb", xlsx("<row><c t=\"inlineStr\"><is><t>" + QByteArray(100 << 20, ' ') + "</t></is></c></row>"),
         "слишком большой объём"},
        {"ods with 10,000 filled columns",
         zip("wide.ods", {{"content.xml",
                           R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="a"><table:table-row><table:table-cell table:number-columns-repeated="10000"><text:p>x</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)"}}),
         "столбцов"},
        {"ods with 10,000,000 filled rows",
         zip("long.ods", {{"content.xml",
                           R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="a"><table:table-row table:number-rows-repeated="10000000"><table:table-cell><text:p>x</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)"}}),
         "больше 1048576 строк"},
        {"CSV in UTF-16", file("utf16.csv", QByteArray("\xFF\xFE\x18\x04\x32\x04;\x00", 8)), "Кодировка"},
        {"CSV of random high bytes", file("koi.csv", QByteArray("\x81\x82\x83\x8A\x8B\x8C;\x9A\x9B")), "Кодировка"},
        {"xls that is not one", file("junk.xls", QByteArray(2048, 'x')), "повреждён"},
    };
    // A failure does not stop the loop, so one run shows all the cases that are refused wrongly.
    for (const auto &c : cases) {
        const QString message = refusal(c.path);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << message.toStdString();
    }
}

TEST_F(HostileSheet, EmptyRowsRepeatedToTheSheetsEndCostNothing)
{
    // LibreOffice ends every sheet with a million repeated empty rows and cells.
    const QString p = zip("tail.ods", {{"content.xml",
                                         R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="a"><table:table-row><table:table-cell><text:p>x</text:p></table:table-cell><table:table-cell table:number-columns-repeated="16383"/></table:table-row><table:table-row table:number-rows-repeated="1048575"><table:table-cell table:number-columns-repeated="16384"/></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)"}});
    // The repeats fill the sheet to exactly 16384 columns and 1048576 rows. Only the one filled
    // cell may remain; storing the empty ones would take billions of cells.
    const Sheet sheet = SheetFile::open(p)->read(0, {});
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows[0].size(), 1);
}

TEST_F(HostileSheet, AFifoIsRefusedWithoutWaitingForAWriter)
{
    for (const char *name : {"pipe.xlsx", "pipe.csv", "pipe.xls"}) {
        const QString p = path(QString::fromLatin1(name));
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here. The reader has to recognise it first, or the test would hang; the
        // three names try the check for three formats.
        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
        EXPECT_TRUE(refusal(p).contains("Это не файл")) << name;
    }
}

TEST_F(HostileSheet, CancellingStopsTheReading)
{
    // Enough rows for the reader to ask about cancelling more than once.
    QByteArray rows;
    for (int r = 1; r <= 20000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>";
    auto sheets = SheetFile::open(xlsx(rows));
    int asked = 0;
    // The first call returns true and the second false. The count must then stay at 2: after a
    // refusal the reader neither goes on nor asks again.
    EXPECT_THROW(sheets->read(0, [&](qint64, qint64) { return ++asked < 2; }), SheetCancelled);
    EXPECT_EQ(asked, 2);
}

} // namespace

namespace {

// A sheet long enough to be read in pieces on threads: rows with and without their numbers,
// gaps, inline and number cells.
QByteArray longSheetData(int rows)
{
    QByteArray data;
    for (int r = 1; r <= rows; ++r) {
        // Every seventh row has no number and takes the place after the row before it.
        const bool numbered = r % 7 != 0;
        // Row 1000 gets number 1001, leaving 1000 empty. Where the gap falls on an unnumbered row
        // it shifts: row 6999 has number 7005, the unnumbered row 7000 becomes 7006, and row 7001
        // has number 7008, so the empty one is 7007.
        const int number = r + r / 1000; // a gap every thousand rows
        data += numbered ? "<row r=\"" + QByteArray::number(number) + "\">" : QByteArray("<row>");
        data += "<c t=\"inlineStr\"><is><t>Иванов " + QByteArray::number(r)
            + "</t></is></c><c><v>" + QByteArray::number(r) + ".5</v></c></row>";
        if (!numbered)
            continue;
    }
    return data;
}

} // namespace

TEST_F(HostileSheet, ALongSheetReadOnThreadsIsTheSheetReadInOrder)
{
    // Rows without a number follow the one before them, so a gap before one moves it too: the
    // same rule whichever thread read it.
    const QString p = xlsx(longSheetData(250000));
    auto sheets = SheetFile::open(p);
    // Read without a limit, which lets the reader split the sheet into pieces; the second reading
    // gives the reference to compare with.
    const Sheet pieces = sheets->read(0, {});
    const Sheet inOrder = sheets->read(0, {}, SheetLimits::maxRows); // a limit: read as a stream
    // The last row is numbered 250000 + 250 = 250250, so the size passes 250000 only if the gaps
    // are kept as rows.
    ASSERT_GT(pieces.rows.size(), 250000);
    ASSERT_EQ(pieces.rows.size(), inOrder.rows.size());
    for (qsizetype r = 0; r < pieces.rows.size(); ++r) {
        // The lengths are compared first, so the index c is valid in both rows. The assertions
        // stop at the first difference instead of reporting a quarter of a million.
        ASSERT_EQ(pieces.rows[r].size(), inOrder.rows[r].size()) << r;
        for (qsizetype c = 0; c < pieces.rows[r].size(); ++c) {
            ASSERT_EQ(pieces.rows[r][c].text, inOrder.rows[r][c].text) << r;
            ASSERT_EQ(pieces.rows[r][c].number, inOrder.rows[r][c].number) << r;
        }
    }
}

TEST_F(HostileSheet, ADamagedCellFarIntoALongSheetIsFoundByTheThreadsToo)
{
    QByteArray data = longSheetData(250000);
    // The last such tag belongs to the number cell of the final row, which becomes x250000.5. The
    // damage thus lies at the very end of the sheet, in the last piece to be read.
    data.replace(data.lastIndexOf("<v>"), 3, "<v>x"); // a number cell that is not one
    const QString p = xlsx(data);
    const QString message = refusal(p);
    EXPECT_TRUE(message.contains("повреждён")) << message.toStdString();
    QByteArray disorder = longSheetData(250000);
    // The rows before it have reached 250250, so number 5 goes backwards. Taken alone the row is
    // well formed; only its place after the others makes the sheet damaged.
    disorder += "<row r=\"5\"><c><v>1</v></c></row>"; // a row back before the others
    EXPECT_TRUE(refusal(xlsx(disorder)).contains("повреждён"));
}
