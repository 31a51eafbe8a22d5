// Page layout: breaks, headers and footers on every page, page totals, TOTALPAGES, stretched
// rows, the summary. Page: 100 mm tall, 10 mm margins; header 10, column header 5, footer 10,
// rows 10, so five rows fit on a page.
#include "engine/layout/textmeasure.h"
#include "engine/model/pagesize.h"
#include "support/corereport.h"
#include "support/reportfixture.h"
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace enginetest;
using fr::BandType;

namespace {

class Layout : public ::testing::Test
{
protected:
    CoreReport report;
    TfrUserDataset dataset { QStringLiteral("UserDataset") };
    TableSource source { report, dataset };
    fr::Band data = band(BandType::MasterData, 10, { text(0, 30, "Строка [V]") }, "UserDataset");

    void SetUp() override
    {
        fr::PageSettings &p = report.Template().page;
        p.height = 100;
        p.marginTop = p.marginBottom = 10;
    }

    void setRows(int n, const QString &longText = {}, int longRow = -1)
    {
        for (int i = 1; i <= n; ++i)
            source.rows.append(
                { { "V", i }, { "T", i == longRow ? longText : QString("коротко") } });
    }

    void useStandardBands()
    {
        report.Template().bands
            = { band(BandType::PageHeader, 10, { text(0, 60, "Перенос: [SUM(V)]") }),
                band(BandType::ColumnHeader, 5, { text(0, 30, "Колонка") }), data,
                band(BandType::PageFooter, 10,
                     { text(0, 60, "Итого на странице: [SUM(V)], строк [COUNT()]"),
                       text(60, 60, "Стр. [PAGE#] из [TOTALPAGES]") }),
                band(BandType::ReportSummary, 10,
                     { text(0, 60, "Всего: [SUM(V)] строк [COUNT()], лист [PAGE#]") }) };
    }

    const fr::PreparedReport &prepare()
    {
        EXPECT_TRUE(report.PrepareReport());
        return report.Prepared();
    }

    // The top of the item whose text is exactly s, on the page; -1 when missing.
    static double topOf(const fr::PreparedPage &page, const QString &s)
    {
        for (const fr::PreparedItem &item : page.items)
            if (item.lines.join('\n') == s)
                return item.rect.top();
        return -1;
    }
};

TEST_F(Layout, RowsBreakAcrossPagesWithHeadersAndFootersOnEach)
{
    setRows(12);
    useStandardBands();
    const fr::PreparedReport &r = prepare();
    ASSERT_EQ(r.pages.size(), 3);
    const QStringList p1 = pageTexts(r.pages[0]), p2 = pageTexts(r.pages[1]),
                      p3 = pageTexts(r.pages[2]);
    EXPECT_EQ(p1,
              QStringList({ "Перенос: 0", "Колонка", "Строка 1", "Строка 2", "Строка 3", "Строка 4",
                            "Строка 5", "Итого на странице: 15, строк 5", "Стр. 1 из 3" }));
    EXPECT_EQ(
        p2,
        QStringList({ "Перенос: 15", "Колонка", "Строка 6", "Строка 7", "Строка 8", "Строка 9",
                      "Строка 10", "Итого на странице: 40, строк 5", "Стр. 2 из 3" }));
    EXPECT_EQ(p3,
              QStringList({ "Перенос: 55", "Колонка", "Строка 11", "Строка 12",
                            "Всего: 78 строк 12, лист 3", "Итого на странице: 23, строк 2",
                            "Стр. 3 из 3" }));
}

TEST_F(Layout, BandsStackFromTheTopMarginAndTheFooterSitsAtTheBottom)
{
    setRows(5);
    useStandardBands();
    const fr::PreparedPage &page = prepare().pages[0];
    EXPECT_DOUBLE_EQ(topOf(page, "Перенос: 0"), 10);
    EXPECT_DOUBLE_EQ(topOf(page, "Колонка"), 20);
    EXPECT_DOUBLE_EQ(topOf(page, "Строка 1"), 25);
    EXPECT_DOUBLE_EQ(topOf(page, "Строка 5"), 65);
    EXPECT_DOUBLE_EQ(topOf(page, "Стр. 1 из 2"), 80);
    for (const fr::PreparedItem &item : page.items)
        EXPECT_GE(item.rect.left(), report.Template().page.marginLeft);
}

// The page of the summary alone has its page header, but no table head and no page total.
TEST_F(Layout, SummaryThatDoesNotFitStartsANewPageWithoutTheTableHead)
{
    setRows(10);
    useStandardBands();
    const fr::PreparedReport &r = prepare();
    ASSERT_EQ(r.pages.size(), 3);
    EXPECT_EQ(pageTexts(r.pages[2]),
              QStringList({ "Перенос: 55", "Всего: 55 строк 10, лист 3", "Стр. 3 из 3" }));
    EXPECT_EQ(pageTexts(r.pages[1]).count("Колонка"), 1);
    EXPECT_EQ(pageTexts(r.pages[1]).count("Итого на странице: 40, строк 5"), 1);
}

// A page total's label goes with it; a label on a line of its own stays.
TEST_F(Layout, PageWithoutRowsDropsTheTotalsLineOfTheFooter)
{
    setRows(5);
    useStandardBands();
    fr::Band &footer = report.Template().bands[3];
    footer.objects = { text(0, 40, "Итого по странице:", 4), text(40, 20, "[SUM(V)]", 4),
                       text(0, 40, "Подпись", 4), text(40, 20, "Лист [PAGE#]", 4) };
    footer.objects[2].rect.moveTop(5);
    footer.objects[3].rect.moveTop(5);
    const fr::PreparedReport &r = prepare();
    ASSERT_EQ(r.pages.size(), 2);
    const QStringList first = pageTexts(r.pages[0]), second = pageTexts(r.pages[1]);
    EXPECT_TRUE(first.contains("Итого по странице:") && first.contains("15"))
        << first.join('|').toStdString();
    EXPECT_FALSE(second.contains("Итого по странице:") || second.contains("0"))
        << second.join('|').toStdString();
    EXPECT_TRUE(second.contains("Подпись") && second.contains("Лист 2"))
        << second.join('|').toStdString();
}

TEST_F(Layout, StretchedRowGrowsAndPushesTheNextRows)
{
    data.objects = { text(0, 30, "[T]", 10) };
    data.objects[0].wordWrap = data.objects[0].stretch = true;
    setRows(3, QString("очень длинный текст ").repeated(6), 2);
    report.Template().bands = { data };
    const fr::PreparedPage &page = prepare().pages[0];
    ASSERT_EQ(page.items.size(), 3);
    const fr::PreparedItem &tall = page.items[1];
    EXPECT_GT(tall.lines.size(), 2);
    EXPECT_GT(tall.rect.height(), 10);
    EXPECT_DOUBLE_EQ(page.items[2].rect.top(), tall.rect.bottom());
    EXPECT_DOUBLE_EQ(page.items[0].rect.height(), 10);
}

// A stretched cell grows by the line breaks its text holds, from its value or its own words,
// wrapped or not, and the pages counted for TOTALPAGES grow with it; a number holds none.
TEST_F(Layout, LineBreaksOfStretchedCellsCountTowardsTotalPages)
{
    const struct
    {
        const char *cell;
        bool wrap;
        qsizetype pages;
    } cases[] = { { "[T]", false, 4 }, { "[V]\nещё\nи ещё\nстрока", false, 4 }, { "[V]", false, 3 },
                  { "[T]", true, 4 }, { "[V]", true, 3 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cell) + (c.wrap ? " wrapped" : ""));
        data.objects = { text(0, 30, QString::fromUtf8(c.cell), 10) };
        data.objects[0].stretch = true;
        data.objects[0].wordWrap = c.wrap;
        source.rows.clear();
        for (int i = 1; i <= 10; ++i)
            source.rows.append({ { "V", i }, { "T", QString("раз\nдва\nтри\nчетыре") } });
        useStandardBands();
        const fr::PreparedReport &r = prepare();
        ASSERT_EQ(r.pages.size(), c.pages);
        for (qsizetype i = 0; i < r.pages.size(); ++i)
            EXPECT_TRUE(pageTexts(r.pages[i])
                            .contains(QString("Стр. %1 из %2").arg(i + 1).arg(c.pages)));
    }
}

// A title whose name wraps: its label beside it grows with it, what lies below moves down, and a
// figure that shrinks to fit keeps every digit in a smaller font.
TEST_F(Layout, WrappedTextPushesWhatLiesBelowAndFiguresShrinkToFit)
{
    fr::Band title = band(BandType::ReportTitle, 20,
                          { text(0, 20, "Имя:", 5), text(20, 40, "[T]", 5), text(0, 60, "Ниже", 5),
                            text(0, 15, "[V]", 5) });
    title.objects[0].stretch = true;
    title.objects[1].wordWrap = title.objects[1].stretch = true;
    title.objects[2].rect.moveTop(5);
    title.objects[3].rect.moveTop(12);
    title.objects[3].shrinkToFit = true;
    title.objects[3].format.kind = fr::DisplayFormat::Number;
    title.objects[3].format.grouping = true;
    source.globals = { { "T", QString("очень длинное название организации ").repeated(3) },
                       { "V", 999999999999999.88 } };
    report.Template().bands = { title, band(BandType::ReportSummary, 5, { text(0, 30, "Конец") }) };
    const fr::PreparedPage &page = prepare().pages[0];
    ASSERT_EQ(page.items.size(), 5);
    const fr::PreparedItem &label = page.items[0], &name = page.items[1];
    const double growth = name.rect.height() - 5;
    EXPECT_GT(name.lines.size(), 2);
    EXPECT_GT(growth, 5);
    EXPECT_DOUBLE_EQ(label.rect.height(), name.rect.height());
    EXPECT_DOUBLE_EQ(page.items[2].rect.top(), 10 + 5 + growth);
    EXPECT_DOUBLE_EQ(page.items[3].rect.top(), 10 + 12 + growth);
    EXPECT_DOUBLE_EQ(page.items[4].rect.top(), 10 + 20 + growth);
    const fr::PreparedItem &figure = page.items[3];
    EXPECT_EQ(figure.lines, QVector<QString>({ "999\u00A0999\u00A0999\u00A0999\u00A0999,88" }));
    EXPECT_LT(figure.style->font.size, 10);
    EXPECT_GE(figure.style->font.size, fr::kMinShrunkFontSize);
    EXPECT_LE(fr::textWidthMm(figure.style->font, figure.lines[0]) + 2 * fr::kTextPadX, 15 + 1e-6);
}

TEST_F(Layout, RowIsNeverSplitAndNeverEntersTheFooter)
{
    data.objects = { text(0, 30, "[T]", 10) };
    data.objects[0].wordWrap = data.objects[0].stretch = true;
    setRows(6, QString("слово ").repeated(25), 5);
    useStandardBands();
    report.Template().bands[2] = data;
    const fr::PreparedReport &r = prepare();
    ASSERT_GE(r.pages.size(), 2);
    for (const fr::PreparedPage &page : r.pages) {
        const double footerTop = topOf(
            page, QString("Стр. %1 из %2").arg(&page - &r.pages[0] + 1).arg(r.pages.size()));
        ASSERT_GT(footerTop, 0);
        for (const fr::PreparedItem &item : page.items)
            if (item.rect.top() < footerTop)
                EXPECT_LE(item.rect.bottom(), footerTop + 1e-6);
    }
    // Row 5 is tall: it moved whole to page 2, its lines all there.
    const QStringList p2 = pageTexts(r.pages[1]);
    EXPECT_TRUE(p2.join('|').contains(QString("слово слово")));
    EXPECT_FALSE(pageTexts(r.pages[0]).join('|').contains(QString("слово")));
}

// A row taller than a page (a surname of thousands of characters) goes on over the pages it
// needs: nothing enters a footer, every line of it is printed once, its other cells are printed,
// and each page total adds exactly the amounts printed on that page. A page that holds only a
// part of the row without its amount shows no page total, as a page without rows.
TEST_F(Layout, RowTallerThanAPageIsSplitAndEveryPageTotalAddsItsOwnAmounts)
{
    data.objects = { text(0, 30, "[T]", 10), text(30, 20, "[V]", 10), text(50, 20, "счёт [V]", 10),
                     text(70, 20, "под [V]", 5) };
    data.objects[0].wordWrap = data.objects[0].stretch = true;
    data.objects[1].stretch = data.objects[2].stretch = true;
    data.objects[1].vAlign = fr::VAlign::Center;
    // Below the tall text, so pushed down to its end: it never pulls the cut down with it.
    data.height = 15;
    data.objects[3].rect.moveTop(10);
    const QString tall = QString("слово ").repeated(200) + "конец";
    setRows(4, tall, 2);
    useStandardBands();
    report.Template().bands[2] = data;
    const fr::PreparedReport &r = prepare();
    ASSERT_GE(r.pages.size(), 4);
    const double left = report.Template().page.marginLeft;
    const QRegularExpression pageTotal("^Итого на странице: (\\d+), строк \\d+$");
    QVector<QString> surname;
    int partsWithoutAmount = 0;
    for (int p = 0; p < r.pages.size(); ++p) {
        const fr::PreparedPage &page = r.pages[p];
        SCOPED_TRACE(p + 1);
        const double footerTop
            = topOf(page, QString("Стр. %1 из %2").arg(p + 1).arg(r.pages.size()));
        ASSERT_GT(footerTop, 0);
        int printed = 0;
        bool rowHere = false, amountHere = false, totalHere = false;
        for (const fr::PreparedItem &item : page.items) {
            if (item.rect.top() >= footerTop - 1e-6)
                continue;
            EXPECT_LE(item.rect.bottom(), footerTop + 1e-6) << item.lines.join(' ').toStdString();
            const QString text = item.lines.join('\n');
            if (qFuzzyCompare(item.rect.left(), left + 30) && !text.isEmpty()) {
                printed += text.toInt();
                amountHere = true;
            }
            if (qFuzzyCompare(item.rect.left(), left) && item.style->wordWrap) {
                surname += item.lines;
                rowHere = true;
            }
        }
        for (const QString &t : pageTexts(page)) {
            const QRegularExpressionMatch m = pageTotal.match(t);
            if (m.hasMatch()) {
                EXPECT_EQ(m.captured(1).toInt(), printed)
                    << pageTexts(page).join('|').toStdString();
                totalHere = true;
            }
        }
        // A page total is shown exactly where a row's amount is printed.
        EXPECT_EQ(totalHere, amountHere) << pageTexts(page).join("|").toStdString();
        partsWithoutAmount += rowHere && !amountHere;
    }
    EXPECT_GE(partsWithoutAmount, 2);
    // Every line of the tall surname once, in order, between the short ones.
    QVector<QString> expected = { "коротко" };
    expected += fr::breakLines(tall, data.objects[0].font, 30, true);
    expected += { "коротко", "коротко" };
    EXPECT_EQ(surname, expected);
    EXPECT_EQ(allTexts(r).count("счёт 2"), 1);
    EXPECT_EQ(allTexts(r).count("под 2"), 1);
    EXPECT_EQ(allTexts(r).count("2"), 1);
}

// Headers that leave no room on the page: a tall row is placed as it is, once, not cut into
// nothing on page after page.
TEST_F(Layout, TallRowOnPagesWithoutRoomEnds)
{
    data.objects = { text(0, 30, "[T]", 10) };
    data.objects[0].wordWrap = data.objects[0].stretch = true;
    setRows(2, QString("слово ").repeated(100), 1);
    report.Template().bands = { band(BandType::PageHeader, 85, { text(0, 60, "Шапка") }), data,
                                band(BandType::PageFooter, 10, { text(0, 60, "Стр. [PAGE#]") }) };
    const fr::PreparedReport &r = prepare();
    EXPECT_LE(r.pages.size(), 3);
    EXPECT_EQ(allTexts(r).filter("слово слово").size(), 1);
}

// A title, a master footer or a summary taller than a page goes on over the pages it needs, as a
// tall row does: nothing of it enters a page footer and every line of it is printed once, in order.
TEST_F(Layout, BandOtherThanARowTallerThanAPageIsSplitAboveTheFooters)
{
    const QString tall = QString("слово ").repeated(150) + "конец";
    const BandType types[]
        = { BandType::ReportTitle, BandType::MasterFooter, BandType::ReportSummary };
    for (const BandType type : types) {
        SCOPED_TRACE(int(type));
        source.rows.clear();
        setRows(2);
        source.globals = { { "LONG", tall } };
        useStandardBands();
        fr::Band long_ = band(type, 10, { text(0, 30, "[LONG]", 10) });
        long_.objects[0].wordWrap = long_.objects[0].stretch = true;
        QVector<fr::Band> &bands = report.Template().bands;
        bands.removeAt(4); // the summary
        bands.insert(type == BandType::ReportTitle ? 0 : int(bands.size()), long_);
        const fr::PreparedReport &r = prepare();
        ASSERT_GE(r.pages.size(), 3);
        QVector<QString> printed;
        for (int p = 0; p < r.pages.size(); ++p) {
            const fr::PreparedPage &page = r.pages[p];
            SCOPED_TRACE(p + 1);
            const double footerTop
                = topOf(page, QString("Стр. %1 из %2").arg(p + 1).arg(r.pages.size()));
            ASSERT_GT(footerTop, 0);
            for (const fr::PreparedItem &item : page.items) {
                if (item.rect.top() >= footerTop - 1e-6)
                    continue;
                EXPECT_LE(item.rect.bottom(), footerTop + 1e-6)
                    << item.lines.join(' ').toStdString();
                if (item.style->wordWrap)
                    printed += item.lines;
            }
        }
        EXPECT_EQ(printed, fr::breakLines(tall, long_.objects[0].font, 30, true));
        // The rows keep their table head; the pages of a title's or summary's rest get none.
        EXPECT_EQ(allTexts(r).count("Колонка"), 1);
    }
}

TEST_F(Layout, TitleOnlyOnTheFirstPageAndHeaderCanSkipIt)
{
    setRows(7);
    useStandardBands();
    report.Template().bands[0].printOnFirstPage = false;
    report.Template().bands.prepend(band(BandType::ReportTitle, 10, { text(0, 60, "ВЕДОМОСТЬ") }));
    const fr::PreparedReport &r = prepare();
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_EQ(pageTexts(r.pages[0]).mid(0, 2), QStringList({ "ВЕДОМОСТЬ", "Колонка" }));
    EXPECT_EQ(pageTexts(r.pages[1]).mid(0, 2), QStringList({ "Перенос: 15", "Колонка" }));
}

TEST_F(Layout, MasterFooterFollowsItsRowsWithTheReportTotal)
{
    setRows(3);
    report.Template().bands = {
        data, band(BandType::MasterFooter, 10, { text(0, 60, "Итого [SUM(V)], записей [COUNT()]") })
    };
    EXPECT_EQ(allTexts(prepare()),
              QStringList({ "Строка 1", "Строка 2", "Строка 3", "Итого 6, записей 3" }));
}

TEST_F(Layout, LineNumbersCountRowsOfTheBand)
{
    setRows(3);
    data.objects = { text(0, 20, "[LINE#].") };
    report.Template().bands = { data };
    EXPECT_EQ(allTexts(prepare()), QStringList({ "1.", "2.", "3." }));
}

TEST_F(Layout, LandscapeSwapsThePageSides)
{
    report.Template().page = fr::PageSettings();
    report.Template().page.landscape = true;
    const fr::PreparedReport &r = prepare();
    ASSERT_EQ(r.pages.size(), 1);
    EXPECT_DOUBLE_EQ(r.pages[0].width, 297);
    EXPECT_DOUBLE_EQ(r.pages[0].height, 210);
}

// The designer draws the paper from pageSizeMm; it must be the page that prints, also for a
// wide page entered without the landscape flag.
TEST_F(Layout, PreparedPageIsThePageTheDesignerShows)
{
    const struct
    {
        double width, height;
        bool landscape;
    } cases[]
        = { { 210, 297, false }, { 210, 297, true }, { 297, 210, false }, { 148, 210, true } };
    for (const auto &c : cases) {
        report.Template().page = fr::PageSettings();
        report.Template().page.width = c.width;
        report.Template().page.height = c.height;
        report.Template().page.landscape = c.landscape;
        const fr::PreparedReport &r = prepare();
        ASSERT_EQ(r.pages.size(), 1);
        const QSizeF shown = fr::pageSizeMm(report.Template().page);
        EXPECT_DOUBLE_EQ(r.pages[0].width, shown.width()) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(r.pages[0].height, shown.height()) << c.width << "x" << c.height;
    }
}

TEST_F(Layout, BandTallerThanThePageStillEnds)
{
    setRows(3);
    data.height = 500;
    report.Template().bands = { data };
    EXPECT_EQ(prepare().pages.size(), 3);
}

TEST_F(Layout, RunawayTextIsCutToABoundedNumberOfLines)
{
    data.objects = { text(0, 30, "[T]", 10), text(40, 30, "[T]", 10) };
    data.objects[0].wordWrap = data.objects[0].stretch = true;
    const QString word = QString("Щ").repeated(2'000'000);
    const QString manyLines = QString("строка\n").repeated(100'000);
    source.rows.append({ { "T", word } });
    source.rows.append({ { "T", manyLines } });
    report.Template().bands = { data };
    const fr::PreparedReport &r = prepare();
    for (const fr::PreparedPage &page : r.pages)
        for (const fr::PreparedItem &item : page.items)
            EXPECT_LE(item.lines.size(), 1000);
    EXPECT_EQ(r.pages[0].items[0].lines[0].size(), r.pages[0].items[0].lines[1].size());
}

TEST_F(Layout, FooterCanSkipTheLastPage)
{
    setRows(7);
    useStandardBands();
    report.Template().bands[3].printOnLastPage = false;
    const fr::PreparedReport &r = prepare();
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_TRUE(pageTexts(r.pages[0]).contains("Стр. 1 из 2"));
    EXPECT_FALSE(pageTexts(r.pages[1]).join('|').contains("Стр."));
}

} // namespace
