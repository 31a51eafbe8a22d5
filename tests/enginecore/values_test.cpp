// How references are resolved: the program first, then the engine's own names and functions;
// typed values; visible markers for what cannot be resolved.
#include "support/corereport.h"
#include "support/reportfixture.h"
#include <QDate>
#include <gtest/gtest.h>

using namespace enginetest;
using fr::BandType;

namespace {

struct Case
{
    const char *text;
    // Compared with all texts of the prepared report joined by '|', so an unexpected second text
    // would show.
    const char *printed;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failure would show the parameter's raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.text;
}

class Resolution : public ::testing::TestWithParam<Case>
{
};

// One data row with program values; the template is a title band with the case's text.
TEST_P(Resolution, Printed)
{
    CoreReport report;
    TfrUserDataset dataset(QStringLiteral("UserDataset"));
    TableSource source(report, dataset);
    // The zeros check that an answer of 0 counts as found, not as missing. PAGE# deliberately
    // takes the name of an engine variable, and TEXT holds its number as a string.
    source.globals = { { "ORG", QStringLiteral("ООО Ромашка") },
                       { "INT0", 0 },
                       { "DBL0", 0.0 },
                       { "AMOUNT", 1500.5 },
                       { "PAGE#", QStringLiteral("своя") },
                       { "TEXT", "12.5" } };
    fr::ReportObject o = text(0, 180, QString::fromUtf8(GetParam().text));
    report.Template().bands = { band(BandType::ReportTitle, 6, { o }) };
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(allTexts(report.Prepared()).join('|').toStdString(), GetParam().printed);
}

// A plain name nobody answers is marked [?...], an expression that cannot be evaluated [!...], and
// an unclosed bracket stays as typed. Case matters for the program's names here: [page#] misses
// PAGE# and gets the engine's page 1. TEXT is a string, so + joins: 12.5 and 1 give 12.51, not
// 13.5.
INSTANTIATE_TEST_SUITE_P(
    Table, Resolution,
    ::testing::Values(Case { "Организация: [ORG].", "Организация: ООО Ромашка." },
                      Case { "[INT0] [DBL0]", "0 0" }, Case { "[AMOUNT]", "1500,5" },
                      // The program's answer wins over the engine's own variable.
                      Case { "[PAGE#]", "своя" }, Case { "[page#]", "1" }, Case { "[LINE#]", "0" },
                      Case { "[NOSUCH]", "[?NOSUCH]" }, Case { "[AMOUNT +]", "[!AMOUNT +]" },
                      Case { "[(AMOUNT]", "[!(AMOUNT]" }, Case { "[NOSUCH*2]", "[!NOSUCH*2]" },
                      Case { "[AMOUNT*2]", "3001" }, Case { "[TEXT+1]", "12.51" },
                      Case { "[AMOUNT/0]", "[!AMOUNT/0]" },
                      Case { "[SUMINWORDS(AMOUNT)]", "Одна тысяча пятьсот рублей 50 копеек" },
                      Case { "[SUMINWORDS(ORG)]", "[!SUMINWORDS(ORG)]" },
                      Case { "[FOO(1)]", "[!FOO(1)]" }, Case { "a [ b", "a [ b" },
                      Case { "[]", "[!]" }, Case { "[' ORG ']", " ORG " }));

TEST(ResolutionOrder, EveryReferenceIsAskedFirstWithAnEmptyValue)
{
    CoreReport report;
    TfrUserDataset dataset(QStringLiteral("UserDataset"));
    TableSource source(report, dataset);
    // Only A has an answer, so A*3 goes on to be evaluated, asking for A again, and DATE falls to
    // the engine.
    source.globals = { { "A", 2 } };
    report.Template().bands
        = { band(BandType::ReportTitle, 6, { text(0, 100, "[A] [A*3] [DATE]") }) };
    ASSERT_TRUE(report.PrepareReport());
    // Whole references first; names inside an expression are asked too; a plain name once.
    EXPECT_EQ(source.calls, QStringList({ "Get:A", "Get:A*3", "Get:A", "Get:DATE" }));
    EXPECT_EQ(allTexts(report.Prepared()).join('|'),
              QStringLiteral("2 6 ") + QDate::currentDate().toString("dd.MM.yyyy"));
}

TEST(ResolutionOrder, ProgramMayAnswerAWholeExpression)
{
    CoreReport report;
    report.OnGetValue = [](const QString &name, QVariant &v) {
        // Other names leave v as it came, which counts as no answer. The match is on the whole
        // text between the brackets, so X needs no value of its own.
        if (name == QLatin1String("SUM(X)"))
            v = QStringLiteral("от программы");
    };
    report.Template().bands = { band(BandType::ReportTitle, 6, { text(0, 100, "[SUM(X)]") }) };
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(allTexts(report.Prepared()), QStringList({ "от программы" }));
}

TEST(ResolutionFormat, ObjectFormatAppliesToEveryReference)
{
    CoreReport report;
    report.OnGetValue = [](const QString &name, QVariant &v) {
        if (name == QLatin1String("D"))
            v = 38322.0;
        if (name == QLatin1String("S"))
            v = 1234.5;
    };
    fr::ReportObject date = text(0, 50, "Дата: [D]");
    // Only the kind is set, so the default pattern prints day 38322 as 01.12.2004; the words
    // around the reference stay as they are.
    date.format.kind = fr::DisplayFormat::Date;
    fr::ReportObject sum = text(50, 50, "[S]");
    sum.format.kind = fr::DisplayFormat::Number;
    // Grouping puts a no-break space between thousands, while the two decimals come from the
    // format's default.
    sum.format.grouping = true;
    report.Template().bands = { band(BandType::ReportTitle, 6, { date, sum }) };
    ASSERT_TRUE(report.PrepareReport());
    EXPECT_EQ(allTexts(report.Prepared()),
              QStringList({ "Дата: 01.12.2004", QStringLiteral("1\u00A0234,50") }));
}

} // namespace
