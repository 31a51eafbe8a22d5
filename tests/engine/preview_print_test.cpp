// Printing from the preview onto a printer that writes PDF: the chosen page range, and copies
// made by sending the pages again when the printer cannot make them itself.
#include "engine/print/previewprint.h"
#include "engine/report.h"
#include "support/pdfcheck.h"
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int pdfPages(const QString &path)
{
    // Every PDF read back here is first held to a reader that repairs nothing.
    EXPECT_TRUE(enginetest::isSoundPdf(path));
    QProcess info;
    info.start("pdfinfo", { path });
    if (!info.waitForFinished(20000))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)")
                                          .match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST(PreviewPrint, PrintsTheRangeAndTheCopies)
{
    fr::PreparedReport report;
    report.pages.resize(5);
    report.pages[3].width = 297; // a landscape page among portrait ones
    report.pages[3].height = 210;
    const struct
    {
        int first, last, copies;
        int sheets; // when the printer makes no copies itself
    } cases[] = { { 0, 4, 1, 5 }, { 1, 2, 2, 4 }, { 3, 3, 3, 3 }, { 2, 9, 1, 3 } };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("out.pdf"));
        const bool printerCopies = printer.supportsMultipleCopies();
        fr::printPages(report, printer, c.first, c.last, c.copies, {});
        EXPECT_EQ(pdfPages(dir.filePath("out.pdf")), printerCopies ? c.sheets / c.copies : c.sheets)
            << c.first << ".." << c.last << " x" << c.copies;
    }
}
