#pragma once
// The one road from prepared pages to a printer: paper through the print system, or, when the
// printer is set to print to a file, that file written by the checked PDF writer, so a full disk
// is an error and never a short file.
#include "engine/layout/prepared.h"
#include "engine/output/pdffile.h"
#include <QList>
#include <QPainter>
#include <functional>
#include <memory>

class QPrinter;

namespace fr {

// One printer job fed page by page, as the pages are laid out or from held pages. Nothing reaches
// the printer or the file before finish(); a job not finished is withdrawn when the output goes.
class PrinterOutput
{
public:
    // info: the PDF's entries when the printer prints to a file.
    explicit PrinterOutput(QPrinter &printer, const PdfInfo &info = {});
    ~PrinterOutput();
    PrinterOutput(const PrinterOutput &) = delete;
    PrinterOutput &operator=(const PrinterOutput &) = delete;

    // Throws EngineError with the reason; the job is withdrawn then.
    void addPage(const PreparedPage &page);
    // Sends the job, or writes the file (the old one kept on failure). Throws EngineError.
    void finish();
    // Withdraws the job: nothing is printed or written.
    void abort();
    int pageCount() const { return m_pages; }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    std::unique_ptr<PdfFile> m_file; // print to file: put in place by finish() only
    bool m_toFile = false, m_open = true;
    int m_pages = 0;
};

// Prints the listed pages (0-based indices, repeats allowed) in that order. keepGoing is asked
// before each page with its 1-based number; false withdraws the job and nothing is printed or
// written. Throws EngineError with the reason when the job or the file fails.
void printToPrinter(const PreparedReport &report, QPrinter &printer, const QList<int> &pages,
                    const std::function<bool(int page)> &keepGoing, const PdfInfo &info);

} // namespace fr
