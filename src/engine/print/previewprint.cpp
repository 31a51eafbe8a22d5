// From the print dialog's printer to paper or a file through the engine's one printer output:
// the chosen range, and the copies either made by the printer itself or sent again.
#include "engine/print/previewprint.h"
#include "engine/print/printeroutput.h"
#include <QPrinter>

namespace fr {

void printPages(const PreparedReport &report, QPrinter &printer, int first, int last, int copies,
                const PdfInfo &info)
{
    first = qMax(first, 0);
    last = qMin(last, int(report.pages.size()) - 1);
    if (first > last)
        return;
    printer.setFullPage(true);
    QList<int> pages;
    int passes = 1;
    if (printer.supportsMultipleCopies())
        printer.setCopyCount(qMax(copies, 1));
    else
        passes = qMax(copies, 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = first; i <= last; ++i)
            pages.append(i);
    }
    printToPrinter(report, printer, pages, {}, info);
}

} // namespace fr
