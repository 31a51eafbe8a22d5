// The data source's table of values and its walk, against a small list.
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include "list/controltotals.h"
#include "list/paymentlist.h"
#include "report/reportdatasource.h"
#include "settings/currentsettings.h"
#include <gtest/gtest.h>

namespace {

// The source works on the fixture's own list, settings and totals, so a test changes those and
// asks the source again. They are declared before it because members are constructed in that
// order.
class DataSource : public ::testing::Test
{
protected:
    PaymentList list;
    CurrentSettings settings;
    ControlTotals totals;
    ReportDataSource source { list, settings, totals };

    void SetUp() override
    {
        // Fills row 0, the header; the data rows start at 1. That is why T_LAST_NAME at row 0
        // reads as the column title.
        list.setHeaderTexts();
        settings.setText(CurrentSettings::OrgName, "  ООО Ромашка  ");
        settings.setText(CurrentSettings::DeptNumber, "012");
        settings.setText(CurrentSettings::BranchNumber, " 7");
        settings.setText(CurrentSettings::ContractNumber, "K-15");
        // Six in the morning is a quarter of a day, which gives the fraction in the expected
        // LIST_DATE of 38322.25.
        settings.setListDate(QDateTime(QDate(2004, 12, 1), QTime(6, 0)));
        // The second amount is not a number and the third has a leading blank. The expected total
        // is therefore 1500 + 250.5 = 1750.5, while the count is still 3.
        setRows({ { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1500.00" },
                  { "2", "Петров", "Пётр", "Петрович", "40817810000000000002", "abc" },
                  { "3", "Сидоров", "Сидор", "Сидорович", "40817810000000000003", " 250.5" } });
    }

    void setRows(QVector<PaymentList::Row> rows) { list.replaceDataRows(std::move(rows)); }

    // Hands the handler a value to start from and returns what is left in it. An unknown name thus
    // gives back start, which is an invalid QVariant by default.
    QVariant get(const QString &name, QVariant start = {})
    {
        source.ReportGetValue(name, start);
        return start;
    }
};

// A name asked for at a given ReportRow, with the answer expected. The type inside value matters
// as much as the number.
struct Case
{
    const char *name;
    int row;
    QVariant value;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Case. It
// makes a failure show the name and row.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name << "@" << c.row;
}

class DataSourceTable : public DataSource, public ::testing::WithParamInterface<Case>
{
};

TEST_P(DataSourceTable, Value)
{
    source.ReportRow = GetParam().row;
    const QVariant v = get(QString::fromUtf8(GetParam().name));
    // The type is checked on its own because QVariant compares numbers across types, so an int 0
    // would equal a double 0.0. The source answers with the int 0 where there is no amount to read
    // and with a double where there is one.
    EXPECT_EQ(v.typeId(), GetParam().value.typeId()) << v.typeName();
    EXPECT_EQ(v, GetParam().value) << v.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataSourceTable,
    ::testing::Values(
        Case { "ORG_NAME", 0, QString("  ООО Ромашка  ") },
        Case { "org_name", 0, QString("  ООО Ромашка  ") }, Case { "N_OTD", 0, QString("012") },
        Case { "N_FIL", 0, QString(" 7") }, Case { "N_CONTR", 0, QString("K-15") },
        Case { "LIST_DATE", 0, 38322.25 }, Case { "TOTAL_SUMM", 0, 1750.5 },
        Case { "TOTAL_NUM", 0, 3.0 }, Case { "T_LAST_NAME", 0, QString("Фамилия") },
        Case { "T_SUMM", 0, QVariant(0) }, Case { "T_N_FIL", 1, QString("1") },
        Case { "t_last_name", 1, QString("Иванов") }, Case { "T_FIRST_NAME", 2, QString("Пётр") },
        Case { "T_PATRO_NAME", 3, QString("Сидорович") },
        Case { "T_ACCOUNT", 2, QString("40817810000000000002") }, Case { "T_SUMM", 1, 1500.0 },
        Case { "T_SUMM", 2, QVariant(0) }, Case { "T_SUMM", 3, 250.5 },
        // After a walk has ended, and before the list: nothing to read.
        Case { "T_LAST_NAME", 4, QString("") }, Case { "T_SUMM", 4, QVariant(0) },
        Case { "T_SUMM", -1, QVariant(0) }));

struct AmountCase
{
    const char *cell;
    QVariant value;
};

void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << '"' << c.cell << '"';
}

class AmountAsNumber : public DataSource, public ::testing::WithParamInterface<AmountCase>
{
};

TEST_P(AmountAsNumber, TSumm)
{
    // Only the amount of row 1 is replaced; the rest of the fixture's list stays.
    list.setCellText(PaymentList::ColAmount, 1, QString::fromUtf8(GetParam().cell));
    source.ReportRow = 1;
    const QVariant v = get("T_SUMM");
    EXPECT_EQ(v.typeId(), GetParam().value.typeId());
    EXPECT_EQ(v, GetParam().value);
}

// A leading blank is accepted, but a trailing one or a decimal comma makes the cell unreadable and
// gives the int 0. A lone dot does count as a number, so it gives the double 0.0.
INSTANTIATE_TEST_SUITE_P(Table, AmountAsNumber,
                         ::testing::Values(AmountCase { "1500.00", 1500.0 },
                                           AmountCase { " 1500.00", 1500.0 },
                                           AmountCase { "1500,00", QVariant(0) },
                                           AmountCase { "1500 ", QVariant(0) },
                                           AmountCase { "", QVariant(0) },
                                           AmountCase { "1e3", 1000.0 }, AmountCase { ".", 0.0 }));

TEST_F(DataSource, OtherNamesLeaveTheValueAlone)
{
    // Letters outside the ANSI code page never turn into the Latin ones that would match.
    for (const char *name :
         { "PAGE#", " T_SUMM", "T_SUMM ", "ORG", "SUM(T_SUMM)", "", "lıst_date", "t_ſumm" }) {
        EXPECT_FALSE(get(name).isValid()) << name;
        EXPECT_EQ(get(name, QString("в")), QVariant(QString("в"))) << name;
    }
}

TEST_F(DataSource, TotalsRunCheckListOnEveryRequest)
{
    get("TOTAL_SUMM");
    // The amount "abc" in row 2 makes the check fail, although a total is still returned.
    EXPECT_FALSE(totals.ok);
    EXPECT_FALSE(totals.errorText.isEmpty());
    list.setCellText(PaymentList::ColAmount, 2, "100");
    // With row 2 readable the sum is 1500 + 100 + 250.5 = 1850.5, and the earlier error is gone
    // because the check ran again.
    EXPECT_EQ(get("TOTAL_SUMM"), QVariant(1850.5));
    EXPECT_TRUE(totals.ok);
    list.AppendRow();
    EXPECT_EQ(get("TOTAL_NUM"), QVariant(4.0));
    EXPECT_EQ(totals.recordCount, "4");
}

TEST_F(DataSource, WalkVisitsEveryDataRowOnce)
{
    bool eof = false;
    source.UserDatasetFirst();
    QStringList seen;
    // The end is asked before a row is read, as UserDatasetFirst only places the walk on row 1 and
    // does not say whether that row exists.
    for (source.UserDatasetCheckEOF(eof); !eof; source.UserDatasetCheckEOF(eof)) {
        seen.append(get("T_LAST_NAME").toString());
        source.UserDatasetNext();
    }
    EXPECT_EQ(seen, QStringList({ "Иванов", "Петров", "Сидоров" }));
    // The last UserDatasetNext moves from row 3 to row 4, one past the data, and the walk stays
    // there.
    EXPECT_EQ(source.ReportRow, 4);
}

TEST_F(DataSource, EndIsAtTheRowCountWhateverTheListHoldsNow)
{
    bool eof = false;
    source.ReportRow = 3;
    source.UserDatasetCheckEOF(eof);
    EXPECT_FALSE(eof);
    // Row 3 was the last of three and becomes one past the last of two, although ReportRow itself
    // has not moved.
    list.DeleteRow(3);
    source.UserDatasetCheckEOF(eof);
    EXPECT_TRUE(eof);
    // Far beyond the end is the end as well, so the test for it cannot be an equality with the
    // first row past the data.
    source.ReportRow = 100;
    source.UserDatasetCheckEOF(eof);
    EXPECT_TRUE(eof);
}

TEST_F(DataSource, CheckEofOverwritesTheEngineAnswer)
{
    // Starts as true, so the handler has to write false and not merely leave the flag alone.
    bool eof = true;
    source.UserDatasetFirst();
    source.UserDatasetCheckEOF(eof);
    EXPECT_FALSE(eof);
}

TEST_F(DataSource, BoundToTheEngineItPrintsTheList)
{
    TfrReport report;
    TfrUserDataset dataset("UserDataset");
    // Connects the source to the report and the dataset, so it must come before PrepareReport,
    // which asks for the rows and values.
    source.bind(report, dataset);
    fr::ReportObject row;
    row.rect = QRectF(0, 0, 150, 6);
    row.text = "[LINE#] [T_LAST_NAME] [T_SUMM]";
    fr::ReportObject total = row;
    total.text = "[ORG_NAME]: [TOTAL_NUM] на [TOTAL_SUMM], строк [COUNT()], [t_last_name]";
    report.Template().bands
        = { { fr::BandType::MasterData, "", 6, "UserDataset", true, true, { row } },
            { fr::BandType::ReportSummary, "", 6, "", true, true, { total } } };
    ASSERT_TRUE(report.PrepareReport());
    QStringList texts;
    for (const fr::PreparedItem &item : report.Prepared().pages[0].items)
        texts.append(item.lines.join('\n'));
    // The unreadable amount prints as 0, and fractions print with a comma. The summary's last
    // field is empty because the walk is already past row 3 when that band is printed.
    EXPECT_EQ(texts,
              QStringList({ "1 Иванов 1500", "2 Петров 0", "3 Сидоров 250,5",
                            "  ООО Ромашка  : 3 на 1750,5, строк 3, " }));
}

} // namespace
