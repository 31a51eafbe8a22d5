// The rules that turn cells into the list's texts, and the header texts a column is known by.
#include "sheet/odssheet.h"
#include "sheet/sheeterror.h"
#include "sheet/sheetimport.h"
#include "sheet/xlsxsheet.h"

#include <gtest/gtest.h>

namespace {

// The default of -1 is what decimalsOfFormat gives for "@", a format that states no count of
// decimals; it differs from 0, a format that shows whole numbers.
SheetCell number(double value, int decimals = -1)
{
    SheetCell cell;
    cell.isNumber = true;
    cell.number = value;
    cell.decimals = decimals;
    return cell;
}

SheetCell text(const QString &t)
{
    return SheetCell{t};
}

TEST(AmountText, CellsBecomeTheListsAmounts)
{
    // The fraction decides when the format gives no count: with -1, 1234.5 gets two decimals while
    // 1000 gets none. Near 999999999999999 doubles lie 0.125 apart, so .9 is enough to read back
    // as .875, and it is then padded to .90.
    const struct
    {
        SheetCell cell;
        const char *expected;
    } cases[] = {
        {number(1234.5, 2), "1234.50"},
        {number(1234.5, -1), "1234.50"}, // a format that says nothing: kopecks shown
        {number(1234.5, 0), "1234.5"}, // a format hiding decimals never hides money
        {number(0.1 + 0.2, 2), "0.30"}, // a formula's binary noise is not a third decimal
        {number(1000, 2), "1000.00"},
        {number(1000, -1), "1000"},
        {number(12.345, 2), "12.345"}, // three decimals stay, for the check to mark
        {number(999999999999999.875, 2), "999999999999999.90"}, // shortest that reads back
        {number(-5, -1), "-5"},
        {text("1 234,56"), "1234.56"},
        {text("12\u00A0345,5"), "12345.5"},
        {text("12\u2009345,50"), "12345.50"},
        {text(" 1234.56 "), "1234.56"},
        {text("1,234.56"), "1,234.56"}, // not the Russian form: as it stands
        {text("двести"), "двести"},
        {text("12,3,4"), "12,3,4"},
    };
    // toStdString gives UTF-8, so the Cyrillic literals match only while this source is compiled
    // as UTF-8.
    for (const auto &c : cases)
        EXPECT_EQ(amountText(c.cell).toStdString(), c.expected);
}

TEST(HeaderTexts, NameTheirMeanings)
{
    // Case, dots and "ё" against "е" must not matter, and the header listing all three name parts
    // must come out as FullName although it begins with the Surname word.
    const struct
    {
        const char *header;
        ColumnMeaning meaning;
    } cases[] = {
        {"Филиал", ColumnMeaning::Branch},       {"№ отделения", ColumnMeaning::Branch},
        {"Фамилия", ColumnMeaning::Surname},     {"ИМЯ", ColumnMeaning::FirstName},
        {"Отчество", ColumnMeaning::Patronymic}, {"Ф.И.О.", ColumnMeaning::FullName},
        {"Фамилия, имя, отчество", ColumnMeaning::FullName},
        {"Счёт", ColumnMeaning::Account},        {"Номер счета", ColumnMeaning::Account},
        {"Лицевой счёт", ColumnMeaning::Account}, {"Сумма, руб.", ColumnMeaning::Amount},
        {"К выплате", ColumnMeaning::Amount},    {"Примечание", ColumnMeaning::None},
        {"", ColumnMeaning::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(meaningOfHeader(QString::fromUtf8(c.header)), c.meaning) << c.header;
}

TEST(Import, AnAccountStoredAsANumberIsRefusedNamingItsRow)
{
    // A double of this size moves in steps of 8192, so 40817810000000000002.0 is already
    // 40817810000000000000 when stored and the true account cannot be recovered. Petrov is at
    // index 2, which the message counts from one as row 3.
    Sheet sheet;
    sheet.rows = {{text("Фамилия"), text("Счёт"), text("Сумма")},
                  {text("Иванов"), text("40817810000000000001"), number(10)},
                  {text("Петров"), number(40817810000000000002.0), number(20)}};
    try {
        applyPlan(sheet, guessPlan(sheet));
        // Needed because without an exception the catch block is passed over and the test would
        // succeed.
        FAIL() << "a rounded account was imported";
    } catch (const SheetError &e) {
        EXPECT_TRUE(e.text().contains("В строке 3 таблицы счёт записан числом")) << e.what();
    }
}

TEST(Import, EmptyRowsAreSkippedAndOnlyARealTotalRowIsLeftOut)
{
    Sheet sheet;
    // One blank row has no cells at all and the other has only empty or space cells; both must go,
    // leaving two people out of four rows.
    sheet.rows = {{text("Фамилия"), text("Счёт"), text("Сумма")},
                  {text("Иванов"), text("1"), number(10)},
                  {},
                  {text(""), text(" "), text("")},
                  {text("Петров"), text("2"), number(10)}};
    // Two people with the same amount: the second is not the "sum of the rows above".
    ImportResult result = applyPlan(sheet, guessPlan(sheet));
    EXPECT_EQ(result.rows.size(), 2u);
    EXPECT_FALSE(result.totalRow);

    // Sidorov's 20 equals the 10 + 10 above him, yet he has a surname and an account and must
    // stay. Only the nameless 40, being 10 + 10 + 20, is the total; it sits at index 6, so
    // totalRow, counted from one, is 7.
    sheet.rows += SheetRow{text("Сидоров"), text("3"), number(20)};
    sheet.rows += SheetRow{text(""), text(""), number(40)};
    result = applyPlan(sheet, guessPlan(sheet));
    EXPECT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.totalRow, 7);
    EXPECT_DOUBLE_EQ(result.total, 40);
}

TEST(Import, WithNoHeaderTheColumnsAreTheListsOrder)
{
    Sheet sheet;
    sheet.rows = {{number(1), text("Иванов"), text("Иван"), text("Иванович"), text("408"),
                   number(5, 2)}};
    const ImportPlan plan = guessPlan(sheet);
    // With -1 for no header, row 0 is itself data and must come through as the single result row.
    EXPECT_EQ(plan.headerRow, -1);
    const ImportResult result = applyPlan(sheet, plan);
    // ASSERT stops the test here on a wrong count, before rows[0] could read past the end.
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0], (PaymentList::Row{"1", "Иванов", "Иван", "Иванович", "408", "5.00"}));
}

TEST(FormatCodes, SayHowManyDecimalsTheyShow)
{
    EXPECT_EQ(XlsxSheet::decimalsOfFormat(u"0.00"), 2);
    EXPECT_EQ(XlsxSheet::decimalsOfFormat(u"#,##0.0"), 1);
    EXPECT_EQ(XlsxSheet::decimalsOfFormat(u"#,##0"), 0);
    // Only one section counts, so the answer is 2 and not 4; in the next case the dot inside the
    // quotes is literal text, not a decimal point.
    EXPECT_EQ(XlsxSheet::decimalsOfFormat(u"#,##0.00\" ₽\";[Red]-#,##0.00"), 2);
    EXPECT_EQ(XlsxSheet::decimalsOfFormat(u"\"руб.\"0"), 0);
    EXPECT_EQ(XlsxSheet::decimalsOfFormat(u"@"), -1);
    EXPECT_EQ(OdsSheet::decimalsShown(u"1 234,50"), 2);
    EXPECT_EQ(OdsSheet::decimalsShown(u"17"), 0);
    EXPECT_EQ(XlsxSheet::columnOf(u"A1"), 0);
    // Letters are base-26 digits from A = 1, and the result counts from zero: 1 * 26 + 2 - 1 = 27.
    // The row number is ignored.
    EXPECT_EQ(XlsxSheet::columnOf(u"AB12"), 27);
}

} // namespace
