// The same payroll, saved by LibreOffice in every format the import reads, comes in as the same
// rows: the header found under a title, "ФИО" split, the total row left out.
#include "sheet/sheetfile.h"
#include "sheet/sheetimport.h"

#include <gtest/gtest.h>

namespace {

struct Fixture
{
    const char *file;
    QStringList sheets;
    QString firstAmount; // as the format keeps the cell's decimals
};

class SheetFormats : public testing::TestWithParam<Fixture>
{
};

TEST_P(SheetFormats, ThePayrollComesInAsTheSameRows)
{
    const Fixture &f = GetParam();
    auto file = SheetFile::open(QStringLiteral(TEST_DATA_DIR "/sheet/") + f.file);
    EXPECT_EQ(file->sheetNames(), f.sheets);
    const Sheet sheet = file->read(0, {});
    const ImportPlan plan = guessPlan(sheet);
    EXPECT_EQ(plan.headerRow, 2);
    const ImportResult result = applyPlan(sheet, plan);
    ASSERT_EQ(result.rows.size(), 3u);
    const PaymentList::Row first{"7813", "Иванов", "Иван", "Иванович", "40817810000000000001",
                                 f.firstAmount};
    EXPECT_EQ(result.rows[0], first);
    EXPECT_EQ(result.rows[1][PaymentList::ColSurname], "Петрова");
    EXPECT_EQ(result.rows[2][PaymentList::ColFirstName], "Мамед");
    EXPECT_EQ(result.rows[2][PaymentList::ColPatronymic], "");
    EXPECT_EQ(result.rows[2][PaymentList::ColAmount], "0.10");
    EXPECT_EQ(result.sheetRows, (QVector<int>{4, 5, 7}));
    EXPECT_EQ(result.totalRow, 8);
    EXPECT_NEAR(result.total, 3234.60, 1e-9);
}

const QStringList bothSheets{"Январь", "Справка"};

INSTANTIATE_TEST_SUITE_P(
    LibreOfficeFiles, SheetFormats,
    testing::Values(Fixture{"payroll.xlsx", bothSheets, "1234.50"},
                    Fixture{"payroll.ods", bothSheets, "1234.50"},
                    Fixture{"payroll.xls", bothSheets, "1234.50"},
                    Fixture{"payroll_utf8.csv", {"payroll_utf8"}, "1234.50"},
                    Fixture{"payroll_1251_tab.txt", {"payroll_1251_tab"}, "1234.50"}),
    [](const auto &info) {
        return QString::fromLatin1(info.param.file).replace(u'.', u'_').toStdString();
    });

} // namespace
