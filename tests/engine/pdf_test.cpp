// The realistic statement template to PDF, read back with poppler's tools.
#include "engine/model/engineerror.h"
#include "engine/output/render.h"
#include "engine/report.h"
#include "support/pdfcheck.h"
#include "support/samplepayments.h"
#include "support/scriptedenginedialogs.h"
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Waits at most a minute for the tool and gives back its standard output as UTF-8. A tool that
// can't start, runs too long or exits with an error gives an empty string, so callers need at
// least one check for text that must be there: a check for absent text passes on an empty string.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every test starts from the same report of 90 rows, already prepared and exported to pdf. Members
// are built in the order they are declared, and source takes report and dataset, so it has to stay
// below both.
class PdfOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before loading, so that whatever the report says while it loads, prepares and
        // exports lands in dialogs, where a test can require that nothing was said.
        report.setDialogs(&dialogs);
        report.LoadFromFile(TEST_DATA_DIR "/engine/vedomost.frf");
        // The tests count on these 90 rows: they give the three pages and the total checked below.
        fillSamplePayments(source, 90);
        // A fatal failure in SetUp keeps the test's body from running, so no test reads a report
        // that was not prepared.
        ASSERT_TRUE(report.PrepareReport());
        pdf = dir.filePath("ведомость.pdf");
        report.ExportToPdf(pdf);
        EXPECT_TRUE(enginetest::isSoundPdf(pdf));
    }

    QTemporaryDir dir;
    TfrReport report;
    TfrUserDataset dataset { "UserDataset" };
    TableSource source { report, dataset };
    ScriptedEngineDialogs dialogs;
    QString pdf;
};

TEST_F(PdfOutput, PagesCarryTheTextsWhereTheyBelong)
{
    EXPECT_TRUE(dialogs.told.isEmpty()) << dialogs.texts().join('\n').toStdString();
    ASSERT_EQ(report.Prepared().pages.size(), 3);
    // The newline after the 3 ends the number, so 30 or 31 pages would not pass for 3.
    EXPECT_TRUE(run("pdfinfo", { pdf }).contains(QRegularExpression("Pages:\\s+3\\n")));
    QStringList pages;
    // pdftotext counts pages from 1, the list from 0. simplified() turns the runs of blanks that
    // -layout puts between columns into single ones, so the phrases below can be looked for as
    // plain text.
    for (int p = 1; p <= 3; ++p)
        pages.append(
            run("pdftotext",
                { "-f", QString::number(p), "-l", QString::number(p), "-layout", pdf, "-" })
                .simplified());
    EXPECT_TRUE(pages[0].contains("ПЛАТЁЖНАЯ ВЕДОМОСТЬ")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("от 01.12.2004"));
    EXPECT_TRUE(pages[0].contains("Организация: ООО «Ромашка»"));
    EXPECT_TRUE(pages[0].contains("Константинопольский"));
    EXPECT_TRUE(pages[0].contains("40817810000000000001"));
    // The carried-over sum belongs to later pages only: nothing comes before the first.
    EXPECT_FALSE(pages[0].contains("Перенос с предыдущей страницы"));
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QString("Лист %1 из 3").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains("Фамилия Имя Отчество")) << p;
        EXPECT_TRUE(pages[p].contains("Итого по странице:")) << p;
    }
    EXPECT_TRUE(pages[1].contains("Перенос с предыдущей страницы:"));
    EXPECT_TRUE(pages[2].contains("ИТОГО ПО ВЕДОМОСТИ:"));
    // 90 rows of 1000 + 10.5 i: 90 000 + 10.5 * 4005 = 132 052.50
    EXPECT_TRUE(pages[2].contains("132 052,50")) << pages[2].toStdString();
    EXPECT_TRUE(pages[2].contains("Сто тридцать две тысячи пятьдесят два рубля 50 копеек"));
    EXPECT_FALSE(pages.join(' ').contains("[?")) << "unresolved reference";
    EXPECT_FALSE(pages.join(' ').contains("[!")) << "bad expression";
}

TEST_F(PdfOutput, FontsAreEmbedded)
{
    const QStringList lines = run("pdffonts", { pdf }).split('\n', Qt::SkipEmptyParts);
    // pdffonts prints two heading lines before the fonts. More than two lines means the loop below
    // checks at least one font.
    ASSERT_GT(lines.size(), 2);
    for (const QString &line : lines.mid(2)) {
        EXPECT_TRUE(line.contains("Liberation")) << line.toStdString();
        // The encoding column followed by the "emb" column: the font is addressed by glyph and is
        // embedded.
        EXPECT_TRUE(line.contains(QRegularExpression("Identity-H\\s+yes\\s")))
            << line.toStdString();
    }
}

TEST_F(PdfOutput, FailedWriteSaysWhere)
{
    // The subdirectory is never created, so the file can't be opened for writing. The error must
    // name the full path.
    const QString missingDir = dir.filePath("нет/файл.pdf");
    try {
        report.ExportToPdf(missingDir);
        ADD_FAILURE() << "no error";
    } catch (const fr::EngineError &e) {
        EXPECT_TRUE(e.text().contains(missingDir));
    }
}

} // namespace

namespace {

// The same page painted on an image: the title's box is inked, the margins are not.
TEST_F(PdfOutput, ImageShowsTheTextsInTheirBoxes)
{
    const fr::PreparedPage &page = report.Prepared().pages[0];
    // 100 dots per inch, about 3.94 pixels to a millimetre: a page 210 mm wide becomes 826 pixels.
    const double pxPerMm = 100 / 25.4;
    QImage image(int(page.width * pxPerMm), int(page.height * pxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    fr::renderPage(painter, page, pxPerMm);
    painter.end();
    // Counts the pixels darker than middle grey in a rectangle given in millimetres. The rectangle
    // is rounded outwards to whole pixels, then cut to the image so that pixel() is never asked
    // for a point outside it.
    const auto inked = [&](const QRectF &mm) {
        int dark = 0;
        const QRect px = QRectF(mm.topLeft() * pxPerMm, mm.size() * pxPerMm)
                             .toAlignedRect()
                             .intersected(image.rect());
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // Stays null when no item carries the title, which the assertion below reports. The lines are
    // joined, so a title wrapped between its words is still found.
    QRectF title;
    for (const fr::PreparedItem &item : page.items)
        if (item.lines.join(' ') == "ПЛАТЁЖНАЯ ВЕДОМОСТЬ")
            title = item.rect;
    ASSERT_FALSE(title.isNull());
    EXPECT_GT(inked(title), 100);
    EXPECT_EQ(inked(QRectF(0, 0, 14, page.height)), 0);
    EXPECT_EQ(inked(QRectF(0, 0, page.width, 11)), 0);
}

} // namespace

namespace {

// A CFF font goes in as an OpenType font file (FontFile3 /OpenType), which readers know from
// PDF 1.6 on: the file must say at least that version (it said 1.4).
TEST(PdfVersion, AFileWithAnOpenTypeFontSaysAVersionThatHasIt)
{
    fr::ReportObject o = enginetest::text(10, 100, "Шрифт CFF: C059", 10);
    o.font.family = "C059";
    TfrReport report;
    report.Template().bands = { enginetest::band(fr::BandType::ReportTitle, 20, { o }) };
    ASSERT_TRUE(report.PrepareReport());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cff.pdf");
    report.ExportToPdf(pdf);
    EXPECT_TRUE(isSoundPdf(pdf));
    QProcess fonts;
    fonts.start("pdffonts", { pdf });
    ASSERT_TRUE(fonts.waitForFinished(60000));
    ASSERT_TRUE(fonts.readAllStandardOutput().contains("(OT)")) << "no OpenType font embedded";
    // Takes the digit after "1.", so 1.7 gives 7. A version that does not start with 1 gives no
    // match and fails the assertion.
    const QRegularExpressionMatch version
        = QRegularExpression("PDF version:\\s+1\\.(\\d)").match(run("pdfinfo", { pdf }));
    ASSERT_TRUE(version.hasMatch());
    EXPECT_GE(version.captured(1).toInt(), 6);
}

TEST(PdfInfoEntries, CreatorAndProducerAreTheReportsOwnOrLeftOut)
{
    struct Case
    {
        const char *name;
        fr::PdfInfo info;
        bool whilePreparing;
    };
    const Case cases[] = {
        { "export", { "Платёжная ведомость", "Ведомость" }, false },
        { "while preparing", { "Создатель", "Производитель" }, true },
        { "none", {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrReport report;
        report.Template().bands = { enginetest::band(fr::BandType::ReportTitle, 20,
                                                     { enginetest::text(10, 50, "X") }) };
        // Set before either way of writing, as PrepareToPdf prepares and writes in one call.
        report.pdfInfo = c.info;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("info.pdf");
        if (c.whilePreparing) {
            ASSERT_TRUE(report.PrepareToPdf(pdf));
        } else {
            ASSERT_TRUE(report.PrepareReport());
            report.ExportToPdf(pdf);
        }
        const QString info = run("pdfinfo", { pdf });
        // Without this the "none" case would pass on a failed pdfinfo, whose empty output has no
        // entries either.
        ASSERT_TRUE(info.contains("Pages:")) << info.toStdString();
        // The value on the key's own line, or an empty string when the line is missing. A null and
        // an empty QString compare equal, so an entry left out matches the empty field of the
        // "none" case.
        const auto entry = [&info](const QString &key) {
            const QRegularExpressionMatch m
                = QRegularExpression("^" + key + ":\\s+(.*)$", QRegularExpression::MultilineOption)
                      .match(info);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        EXPECT_EQ(entry("Creator"), c.info.creator);
        EXPECT_EQ(entry("Producer"), c.info.producer);
    }
}

} // namespace
