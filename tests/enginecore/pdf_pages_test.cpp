// A long report's PDF: every page complete and in order.
#include "engine/output/pdffile.h"
#include "engine/output/render.h"
#include "support/corereport.h"
#include "support/pdfcheck.h"
#include "support/reportfixture.h"
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;
using fr::BandType;

namespace {

// Writes PDFs through the report engine or straight through the PDF writer, then reads them back
// with the external tools pdfinfo and pdftotext, so that page counts and text come from an
// independent reader. Page numbers given to those tools start at 1, while the prepared pages are
// indexed from 0. Extracted text has its whitespace collapsed to single spaces, so it can be
// compared with plain strings. The tests write into temporary directories that vanish with them,
// so a file must be read back before its test ends.
QString pdftotext(const QString &pdf, int page)
{
    QProcess p;
    p.start("pdftotext", { "-f", QString::number(page), "-l", QString::number(page), pdf, "-" });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

int pdfPages(const QString &pdf)
{
    // Every PDF read back here is first held to a reader that repairs nothing.
    EXPECT_TRUE(enginetest::isSoundPdf(pdf));
    QProcess p;
    p.start("pdfinfo", { pdf });
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = out.indexOf("Pages:");
    // Takes the rest of the "Pages:" line, so "Pages:   30" gives 30. Without that label, as when
    // pdfinfo fails to start, the result is -1, which matches no real page count.
    return at < 0 ? -1 : out.mid(at + 6).split('\n').value(0).trimmed().toInt();
}

TEST(PdfPages, LongReportKeepsEveryPageInOrder)
{
    CoreReport report;
    TfrUserDataset dataset("UserDataset");
    TableSource source(report, dataset);
    for (int i = 1; i <= 45 * 20; ++i)
        source.rows.append({ { "N", i } });
    // A page this short makes 900 rows of 3.5 mm run to the 40 or more pages asserted below.
    report.Template().page.height = 100;
    report.Template().bands
        = { band(BandType::MasterData, 3.5, { text(0, 60, "строка [N]", 3.5) }, "UserDataset"),
            band(BandType::PageFooter, 6, { text(0, 60, "Лист [PAGE#] из [TOTALPAGES]") }) };
    ASSERT_TRUE(report.PrepareReport());
    const int pages = int(report.Prepared().pages.size());
    ASSERT_GE(pages, 40);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("long.pdf");
    report.ExportToPdf(pdf);
    EXPECT_EQ(pdfPages(pdf), pages);
    // Samples both ends and the middle: for 40 pages these are 1, 2, 13, 21, 39 and 40.
    for (int p : { 1, 2, pages / 3, pages / 2 + 1, pages - 1, pages }) {
        const QString text = pdftotext(pdf, p);
        EXPECT_TRUE(text.contains(QString("Лист %1 из %2").arg(p).arg(pages))) << p;
        const QString first = fr::PreparedReport(report.Prepared()).pages[p - 1].items[0].lines[0];
        EXPECT_TRUE(text.startsWith(first)) << p << " " << text.left(40).toStdString();
    }
}

} // namespace

namespace {

// Pages go out as they are added; the file is replaced only on commit.
TEST(PdfPages, FileIsReplacedOnCommitOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("отчёт.pdf");
    {
        // The inner scope closes the file, so the old bytes are on disk before the writer opens
        // the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    fr::PreparedPage page;
    fr::PreparedItem item;
    item.rect = QRectF(20, 20, 80, 10);
    item.lines = { QStringLiteral("Страница") };
    page.items.append(item);
    const auto contents = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        fr::PdfFile pdf(path);
        for (int i = 0; i < 30; ++i)
            pdf.addPage(page);
    }
    // The first writer has been destroyed by now, so this covers abandoning a file as well as
    // adding pages to it.
    EXPECT_EQ(contents(), QByteArray("old bytes"));
    {
        fr::PdfFile pdf(path);
        for (int i = 0; i < 30; ++i)
            pdf.addPage(page);
        pdf.commit();
    }
    EXPECT_EQ(pdfPages(path), 30);
    EXPECT_EQ(pdftotext(path, 30), QStringLiteral("Страница"));
}

} // namespace

namespace {

qint64 type1ReportSize(int rows, const QString &path)
{
    CoreReport report;
    TfrUserDataset dataset("UserDataset");
    TableSource source(report, dataset);
    for (int i = 1; i <= rows; ++i)
        source.rows.append({ { "N", i } });
    fr::ReportObject line = text(0, 150, "Константинопольский Александр Вениаминович [N]", 5);
    line.font.family = "Nimbus Sans [urw]";
    report.Template().bands = { band(BandType::MasterData, 5, { line }, "UserDataset") };
    if (!report.PrepareToPdf(path))
        return -1;
    return QFileInfo(path).size();
}

// A row in a Type 1 font costs about as much as in any font (when its glyphs were drawn as
// paths, every glyph's path written where it was drawn made a 1,000-row statement 10 MB, 126
// times the size).
TEST(PdfPages, GlyphOutlinesAreWrittenOnce)
{
    QTemporaryDir dir;
    const qint64 small = type1ReportSize(50, dir.filePath("50.pdf"));
    const qint64 large = type1ReportSize(550, dir.filePath("550.pdf"));
    ASSERT_GT(small, 0);
    // Also catches a failed larger export, whose size of -1 would make the figure below negative
    // and pass its limit.
    EXPECT_EQ(pdfPages(dir.filePath("550.pdf")), 10);
    // Subtracting the sizes cancels what both files carry once, such as the font, and leaves the
    // cost of the 500 extra rows: 60,000 and 310,000 bytes would give 500 a row.
    const double perRow = double(large - small) / 500;
    EXPECT_LT(perRow, 1000) << "bytes a row";
}

} // namespace
