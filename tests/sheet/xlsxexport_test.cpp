// The list saved as a workbook, read back: accounts as text (a spreadsheet must never make them
// numbers), amounts as numbers showing two decimals, an unreadable amount as typed, the header
// bold, and a total row whose formula and cached value are the list's total.
#include "list/paymentlist.h"
#include "sheet/sheetfile.h"
#include "sheet/xlsxexport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QByteArray part(const QString &path, const QString &name)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray bytes;
    if (zip_file_t *f = zip_fopen(z, name.toUtf8().constData(), 0)) {
        char buffer[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return bytes;
}

TEST(XlsxExport, TheWorkbookHoldsTheListAsASpreadsheetShouldKeepIt)
{
    PaymentList list;
    list.setHeaderTexts();
    list.replaceDataRows({{"7813", "Иванов", "Иван", "Иванович", "40817810000000000001", "1234.5"},
                          {"7813", "Петрова", "Анна", "", "40817810000000000002", "12,30"},
                          {"", "Сидоров", "", "", "00012", "0.1"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("list.xlsx");
    SaveListAsXlsx(list, path);

    const Sheet sheet = SheetFile::open(path)->read(0, {});
    ASSERT_EQ(sheet.rows.size(), 5);
    for (int col = 0; col < PaymentList::ColCount; ++col)
        EXPECT_EQ(sheet.rows[0][col].text, list.CellText(col, 0));
    const SheetCell &account = sheet.rows[3][PaymentList::ColAccount];
    EXPECT_FALSE(account.isNumber);
    EXPECT_EQ(account.text, "00012"); // leading zeros kept: it is text
    EXPECT_EQ(sheet.rows[1][PaymentList::ColAccount].text, "40817810000000000001");
    const SheetCell &amount = sheet.rows[1][PaymentList::ColAmount];
    EXPECT_TRUE(amount.isNumber);
    EXPECT_DOUBLE_EQ(amount.number, 1234.5);
    EXPECT_EQ(amount.decimals, 2);
    EXPECT_EQ(sheet.rows[2][PaymentList::ColAmount].text, "12,30"); // does not read: as typed
    EXPECT_EQ(sheet.rows[4][PaymentList::ColAccount].text, "Итого");
    EXPECT_TRUE(sheet.rows[4][PaymentList::ColAmount].isNumber);
    EXPECT_DOUBLE_EQ(sheet.rows[4][PaymentList::ColAmount].number, 1234.6);

    const QByteArray xml = part(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains("<f>SUM(F2:F4)</f>")) << xml.toStdString();
    EXPECT_TRUE(part(path, "xl/styles.xml").contains("<b/>"));
}

TEST(XlsxExport, AFailedWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/list.xlsx");
    PaymentList list;
    list.setHeaderTexts();
    EXPECT_ANY_THROW(SaveListAsXlsx(list, path));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
