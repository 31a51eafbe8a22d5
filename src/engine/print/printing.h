#pragma once
// Prepared pages -> the system's default printer (the CUPS default destination), no dialog:
// from held pages, or page by page as the report is laid out.
#include "engine/layout/prepared.h"
#include "engine/print/printeroutput.h"
#include <QList>
#include <QString>
#include <functional>

class QPrinter;

namespace fr {

// "" means every page; otherwise "1,3-5" (1-based). Throws EngineError on a bad list.
QList<int> parsePageList(const QString &pages, int pageCount);

// The print job's title for a report made from the template file at path: the template's name,
// or "Отчёт" for a report that has no file.
QString jobTitle(const QString &templatePath);

// Sets the printer to the default destination for `copies` copies of a job with that title.
// Throws EngineError when there is no default printer or it cannot be used.
void setUpDefaultPrinter(QPrinter &printer, int copies, const QString &title);

// Throws EngineError when there is no default printer or the job fails.
void printPrepared(const PreparedReport &report, const QString &pages, int copies,
                   const QString &title, const std::function<bool(int page)> &keepGoing);

// Whether the list names pages in rising order, each once, so they can be printed as they come;
// a list that goes back ("3,1") needs the pages held.
bool printsAsLaidOut(const QString &pages);

// Takes the pages as they are laid out and prints those of the list (printsAsLaidOut) onto the
// printer's job; the list is checked against the page count when the report is complete.
class PageListPrinter : public PageSink
{
public:
    PageListPrinter(QPrinter &printer, const QString &pages);
    void addPage(PreparedPage &&page) override;
    // Sends the job; throws EngineError (the job withdrawn) when the list names a page the report
    // does not have, when no page was printed, or when the printer fails.
    void finish();
    void abort() { m_output.abort(); }
    int printed() const { return m_output.pageCount(); }

private:
    PrinterOutput m_output;
    QString m_pages;
    QList<int> m_wanted; // empty: every page
    int m_next = 0, m_made = 0;
};

} // namespace fr
