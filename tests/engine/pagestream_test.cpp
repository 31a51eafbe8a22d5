// Pages leave the preparer one by one as each is finished, and what is printed or written as the
// report is laid out has the pages of the held report; a cancelled run prints and writes nothing;
// pages held packed give back the held pages.
#include "engine/model/engineerror.h"
#include "engine/output/preparedfile.h"
#include "engine/output/render.h"
#include "engine/preview/previewfind.h"
#include "engine/print/printeroutput.h"
#include "engine/print/printing.h"
#include "engine/report.h"
#include "support/pdfcheck.h"
#include "support/samplepayments.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

QString pdfText(const QString &pdf)
{
    // Every PDF read back here is first held to a reader that repairs nothing.
    EXPECT_TRUE(enginetest::isSoundPdf(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Remembers, for each page handed out, how far the walk over the rows had got.
class RecordingSink : public fr::PageSink
{
public:
    explicit RecordingSink(const TableSource &source)
        : m_source(source)
    {
    }
    void addPage(fr::PreparedPage &&page) override
    {
        cursorAt.append(m_source.cursor);
        pages.append(pageTexts(page));
    }
    QVector<int> cursorAt;
    QVector<QStringList> pages;

private:
    const TableSource &m_source;
};

class PageStream : public ::testing::Test
{
protected:
    static constexpr int kRows = 90; // three pages of the statement

    void SetUp() override
    {
        report.LoadFromFile(TEST_DATA_DIR "/engine/vedomost.frf");
        fillSamplePayments(source, kRows);
    }

    // The progress window's "Отмена" pressed when the walk that makes the pages (the second: the
    // first counts them for TOTALPAGES) reaches the row.
    void cancelAtRow(int row)
    {
        report.ShowProgress = true;
        dataset.OnFirst = [this] {
            ++walks;
            source.cursor = 0;
        };
        dataset.OnNext = [this, row] {
            ++source.cursor;
            if (walks == 2 && source.cursor == row)
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *dlg = qobject_cast<QProgressDialog *>(w))
                        dlg->cancel();
        };
    }

    // out.pdf, already there holding "old".
    QString oldFile()
    {
        const QString path = dir.filePath("out.pdf");
        QFile old(path);
        EXPECT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        return path;
    }

    void printerToFile(QPrinter &printer, const QString &path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(true);
    }

    QTemporaryDir dir;
    TfrReport report;
    TfrUserDataset dataset { "UserDataset" };
    TableSource source { report, dataset };
    int walks = 0;
};

TEST_F(PageStream, EachPageLeavesBeforeTheRowsOfTheNextAreAsked)
{
    RecordingSink sink(source);
    ASSERT_TRUE(report.PrepareReport(sink));
    ASSERT_EQ(sink.pages.size(), 3);
    // The statement holds 30-odd rows a page: page 1 is out while the walk is on its first page
    // of rows, page 2 while on the second; the last waits for the summary.
    EXPECT_GT(sink.cursorAt[0], 0);
    EXPECT_LT(sink.cursorAt[0], kRows / 2);
    EXPECT_GT(sink.cursorAt[1], sink.cursorAt[0]);
    EXPECT_LT(sink.cursorAt[1], kRows - 1);
    EXPECT_EQ(sink.cursorAt[2], kRows);
    EXPECT_TRUE(report.Prepared().pages.isEmpty()) << "a sink of its own keeps nothing here";
    // The same pages as held: TOTALPAGES counted first, carried and page totals in place.
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_EQ(report.Prepared().pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(sink.pages[p], pageTexts(report.Prepared().pages[p])) << p;
    EXPECT_TRUE(sink.pages[1].join('|').contains("Лист 2 из 3"));
}

// Print to file as the pages come, against the held pages printed to file, for page lists.
TEST_F(PageStream, PrintedAsLaidOutEqualsThePrintedHeldPages)
{
    ASSERT_TRUE(report.PrepareReport());
    const struct
    {
        const char *list;
        QList<int> held;
    } cases[] = { { "", { 0, 1, 2 } }, { "2-3", { 1, 2 } }, { "1,3", { 0, 2 } } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        const QString streamed = dir.filePath("streamed.pdf"), held = dir.filePath("held.pdf");
        QPrinter toHeld(QPrinter::HighResolution);
        printerToFile(toHeld, held);
        fr::printToPrinter(report.Prepared(), toHeld, c.held, {}, {});
        QPrinter toStreamed(QPrinter::HighResolution);
        printerToFile(toStreamed, streamed);
        fr::PageListPrinter out(toStreamed, QString::fromLatin1(c.list));
        ASSERT_TRUE(report.PrepareReport(out));
        out.finish();
        const QString text = pdfText(streamed);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(text, pdfText(held));
        EXPECT_EQ(text.count(QChar('\f')), c.held.size());
    }
}

TEST_F(PageStream, ListNamingAMissingPageIsAnErrorAndTheOldFileStays)
{
    const QString path = oldFile();
    QPrinter printer(QPrinter::HighResolution);
    printerToFile(printer, path);
    fr::PageListPrinter out(printer, "2-4");
    ASSERT_TRUE(report.PrepareReport(out));
    try {
        out.finish();
        ADD_FAILURE() << "a list beyond the last page was printed";
    } catch (const fr::EngineError &e) {
        EXPECT_TRUE(e.text().contains("в отчёте 3 стр.")) << e.text().toStdString();
    }
    EXPECT_EQ(contentOf(path), QByteArray("old"));
}

TEST_F(PageStream, PrintCancelledMidwayWritesNothingAndKeepsTheOldFile)
{
    const QString path = oldFile();
    cancelAtRow(50);
    QPrinter printer(QPrinter::HighResolution);
    printerToFile(printer, path);
    {
        fr::PageListPrinter out(printer, QString());
        ASSERT_FALSE(report.PrepareReport(out));
        EXPECT_EQ(out.printed(), 1) << "page 1 was on its way when the run was cancelled";
        out.abort();
        EXPECT_THROW(out.finish(), fr::EngineError);
    }
    EXPECT_EQ(walks, 2);
    EXPECT_EQ(source.cursor, 50);
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "out.pdf" }));
}

// The export as the pages come, against the held pages exported: the statement prints
// TOTALPAGES ("Лист 2 из 3"), page subtotals and the total carried to the next page.
TEST_F(PageStream, PdfWrittenAsLaidOutEqualsTheHeldPagesPdf)
{
    const QString streamed = dir.filePath("streamed.pdf"), held = dir.filePath("held.pdf");
    ASSERT_TRUE(report.PrepareToPdf(streamed));
    EXPECT_TRUE(report.Prepared().pages.isEmpty());
    ASSERT_TRUE(report.PrepareReport());
    report.ExportToPdf(held);
    const QString text = pdfText(streamed);
    EXPECT_EQ(text.count(QChar('\f')), 3);
    EXPECT_TRUE(text.contains("Лист 2 из 3")) << text.toStdString();
    EXPECT_TRUE(text.contains("Перенос с предыдущей страницы"));
    EXPECT_TRUE(text.contains("Итого по странице"));
    EXPECT_EQ(text, pdfText(held));
}

TEST_F(PageStream, PdfCancelledMidwayKeepsTheOldFileAndLeavesNothingBeside)
{
    const QString path = oldFile();
    cancelAtRow(50);
    EXPECT_FALSE(report.PrepareToPdf(path));
    EXPECT_EQ(walks, 2);
    EXPECT_EQ(source.cursor, 50);
    EXPECT_EQ(contentOf(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "out.pdf" }));
}

// The preview's pages held packed: each gives back the held page's items, and painting, finding,
// the PDF and the .frp file of the packed report are those of the held one.
TEST_F(PageStream, PackedPagesGiveBackTheHeldPages)
{
    ASSERT_TRUE(report.PrepareReport());
    const fr::PreparedReport held = report.Prepared();
    ASSERT_TRUE(report.PrepareReportCompact());
    const fr::PreparedReport packed = report.Prepared();
    ASSERT_EQ(packed.pages.size(), held.pages.size());
    for (int p = 0; p < held.pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(packed.pages[p].items.isEmpty());
        EXPECT_FALSE(packed.pages[p].packed.isEmpty());
        const fr::PreparedPage page = fr::unpackedPage(packed.pages[p]);
        EXPECT_EQ(page.width, held.pages[p].width);
        EXPECT_EQ(page.height, held.pages[p].height);
        ASSERT_EQ(page.items.size(), held.pages[p].items.size());
        for (int i = 0; i < page.items.size(); ++i) {
            const fr::PreparedItem &a = page.items[i], &b = held.pages[p].items[i];
            EXPECT_TRUE(a.type == b.type && a.rect == b.rect && a.lines == b.lines
                        && a.style == b.style)
                << i;
        }
        QImage heldImage(300, 420, QImage::Format_RGB32), packedImage = heldImage;
        heldImage.fill(Qt::white);
        packedImage.fill(Qt::white);
        {
            QPainter a(&heldImage), b(&packedImage);
            fr::renderPage(a, held.pages[p], 300 / 210.0);
            fr::renderPage(b, packed.pages[p], 300 / 210.0);
        }
        EXPECT_TRUE(heldImage == packedImage);
    }
    EXPECT_EQ(fr::findInReport(packed, "Иванов"), fr::findInReport(held, "Иванов"));
    EXPECT_FALSE(fr::findInReport(packed, "Иванов").isEmpty());
    const QString heldPdf = dir.filePath("held.pdf"), packedPdf = dir.filePath("packed.pdf");
    fr::writePdf(held, heldPdf);
    fr::writePdf(packed, packedPdf);
    EXPECT_EQ(pdfText(packedPdf), pdfText(heldPdf));
    QBuffer a, b;
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    fr::writePreparedReport(held, a);
    fr::writePreparedReport(packed, b);
    EXPECT_EQ(a.data(), b.data());
}

} // namespace
