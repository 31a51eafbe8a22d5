// The shipped templates read without an engine message and prepare on the example list through
// the program's own data source, each showing what its form is for.
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include "list/controltotals.h"
#include "list/listfile.h"
#include "list/paymentlist.h"
#include "report/reportdatasource.h"
#include "settings/currentsettings.h"
#include "settings/settingsfile.h"
#include "settings/workdir.h"
#include "support/scriptedenginedialogs.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Gives each test a fresh list, settings and report, filled from the example working directory in
// the source tree. A test calls prepare() once with a template name and then searches the returned
// texts, or looks at report.Prepared() for page counts and sizes.
class ShippedTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any template is loaded, so that messages of the engine are collected in
        // dialogs.told, which prepare() checks.
        report.setDialogs(&dialogs);
        list.setHeaderTexts();
        LoadList(list, workDir.join("vedom.dat"));
        ReadSettings(settings, workDir);
        // A fixed date, set after ReadSettings so that it is the one in force; the tests look for
        // it as "05.03.2026" whatever the day of the run.
        settings.setListDate(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        source.bind(report, dataset);
    }

    // Loads and prepares a shipped template; every text of every page, pages in order.
    QStringList prepare(const QString &name)
    {
        report.LoadFromFile(workDir.join("templates/" + name + ".frf"));
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and do not compile
        // in a function that returns one.
        EXPECT_TRUE(dialogs.told.isEmpty()) << dialogs.texts().join('\n').toStdString();
        EXPECT_TRUE(report.PrepareReport());
        QStringList out;
        for (const fr::PreparedPage &page : report.Prepared().pages) {
            // The lines of an item are joined with a blank, so a text wrapped over two lines is
            // still one entry.
            for (const fr::PreparedItem &item : page.items)
                out.append(QStringList(item.lines.begin(), item.lines.end()).join(' '));
        }
        return out;
    }
    // Row 0 holds the headers, so data rows run from 1 to this number inclusive.
    int dataRows() const { return list.RowCount() - 1; }

    WorkDir workDir { SOURCE_DIR "/examples/workdir" };
    PaymentList list;
    CurrentSettings settings;
    ControlTotals totals;
    // Built from the three members above it, which must stay declared before it: members are
    // initialized in order of declaration.
    ReportDataSource source { list, settings, totals };
    TfrReport report;
    TfrUserDataset dataset { "UserDataset" };
    ScriptedEngineDialogs dialogs;
};

} // namespace

TEST_F(ShippedTemplates, PaymentStatementShowsEveryRowTheTotalsAndPageNumbers)
{
    // With no data rows the loop over them would pass without checking anything.
    ASSERT_GT(dataRows(), 0);
    const QStringList texts = prepare("Ведомость");
    const int pages = int(report.Prepared().pages.size());
    EXPECT_TRUE(texts.contains("05.03.2026")) << "the list date as dd.MM.yyyy";
    EXPECT_TRUE(texts.contains(settings.text(CurrentSettings::OrgName)));
    // contains() on a string list wants a whole entry equal to the cell, not a part of one.
    for (int row = 1; row <= dataRows(); ++row)
        EXPECT_TRUE(texts.contains(list.CellText(1, row))) << row;
    // With two pages this looks for "Страница 1 из 2" and "Страница 2 из 2", so each page has to
    // know the final count.
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(texts.contains(QString("Страница %1 из %2").arg(page).arg(pages))) << page;
    CheckList(list, settings, totals);
    EXPECT_TRUE(texts.contains(QString::number(dataRows())));
    // value(0) gives an empty string when nothing matches, so the next check fails instead of
    // reading past the end.
    const QString words = texts.filter("копе").value(0);
    EXPECT_TRUE(words.contains("рубл")) << words.toStdString();
    EXPECT_TRUE(texts.contains("Руководитель"));
    EXPECT_TRUE(texts.contains("Главный бухгалтер"));
    EXPECT_EQ(report.Prepared().pages[0].width, 210);
    EXPECT_TRUE(texts.filter(QRegularExpression("\\[[?!]")).isEmpty()) << "no unresolved reference";
}

TEST_F(ShippedTemplates, ListOfAccountsIsLandscapeWithoutAmounts)
{
    const QStringList texts = prepare("Список счетов");
    // Stops the test here if nothing was prepared, because pages[0] below needs a page.
    ASSERT_FALSE(report.Prepared().pages.isEmpty());
    EXPECT_GT(report.Prepared().pages[0].width, report.Prepared().pages[0].height);
    for (int row = 1; row <= dataRows(); ++row)
        EXPECT_TRUE(texts.contains(list.CellText(4, row))) << "account of row " << row;
    // A digit, a comma and two digits: "1200,00" would match, while a date with dots does not.
    const QRegularExpression amount("\\d,\\d\\d");
    EXPECT_TRUE(texts.filter(amount).isEmpty()) << texts.filter(amount).join('|').toStdString();
}

TEST_F(ShippedTemplates, RegisterIsOnePageWithTheTotals)
{
    const QStringList texts = prepare("Реестр");
    EXPECT_EQ(report.Prepared().pages.size(), 1);
    EXPECT_TRUE(texts.contains(settings.text(CurrentSettings::ContractNumber)));
    EXPECT_TRUE(texts.contains("05.03.2026"));
    EXPECT_TRUE(texts.contains(QString::number(dataRows())));
    // The part "копе" is enough to find the sum in words, whatever the ending of the word.
    EXPECT_FALSE(texts.filter("копе").isEmpty());
    EXPECT_TRUE(texts.filter(QRegularExpression("\\[[?!]")).isEmpty()) << "no unresolved reference";
}
