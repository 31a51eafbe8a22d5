// Page list -> QPrinter on the default destination -> printToPrinter, or, for pages as they are
// laid out, the listed ones onto one PrinterOutput.
#include "engine/print/printing.h"
#include "engine/layout/preparer.h"
#include "engine/model/engineerror.h"
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace fr {

// Turns a page list into 0-based indices and feeds those pages to one printer job, from held pages
// or as they arrive. printPrepared() parses the list against the real page count.
// printsAsLaidOut() and PageListPrinter parse it against kMaxReportPages, because the count is not
// known until the last page is made. A page past the end is therefore found only in
// PageListPrinter::finish(), which must follow the last addPage().
QList<int> parsePageList(const QString &pages, int pageCount)
{
    QList<int> out;
    if (pages.trimmed().isEmpty()) {
        for (int i = 0; i < pageCount; ++i)
            out.append(i);
        return out;
    }
    const auto bad = [&] {
        return EngineError(QStringLiteral("Неверный список страниц \"%1\": в отчёте %2 стр.")
                               .arg(pages)
                               .arg(pageCount));
    };
    // Order and repeats are kept: "2,4-6" gives 1, 3, 4, 5 and "3,1" gives 2, 0. An empty part, as
    // in "1,,2", fails toInt() and rejects the whole list.
    for (const QString &part : pages.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            throw bad();
        bool ok1 = false, ok2 = false;
        const int from = ends[0].trimmed().toInt(&ok1);
        // A single number is a range of one page; ok2 then stays false, so the check below reads
        // it only when there are two ends.
        const int to = ends.size() == 2 ? ends[1].trimmed().toInt(&ok2) : from;
        if (!ok1 || (ends.size() == 2 && !ok2) || from < 1 || to < from || to > pageCount)
            throw bad();
        for (int p = from; p <= to; ++p)
            out.append(p - 1);
    }
    return out;
}

QString jobTitle(const QString &templatePath)
{
    // Only the last suffix goes: "a.b.frf" gives "a.b".
    const QString name = QFileInfo(templatePath).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Отчёт") : name;
}

void setUpDefaultPrinter(QPrinter &printer, int copies, const QString &title)
{
    const QString printerName = QPrinterInfo::defaultPrinterName();
    if (printerName.isEmpty())
        throw EngineError(
            QStringLiteral("Нет принтера для печати: в системе не выбран принтер по умолчанию"));
    printer.setPrinterName(printerName);
    if (!printer.isValid())
        throw EngineError(QStringLiteral("Принтер \"%1\" недоступен").arg(printerName));
    // Puts the painter's origin at the paper's corner instead of the printable area's.
    printer.setFullPage(true);
    printer.setCopyCount(qMax(1, copies));
    printer.setDocName(title);
}

void printPrepared(const PreparedReport &report, const QString &pages, int copies,
                   const QString &title, const std::function<bool(int page)> &keepGoing)
{
    // Parsed before a printer is touched. The result is empty only for a blank list and a report
    // without pages.
    const QList<int> list = parsePageList(pages, int(report.pages.size()));
    if (list.isEmpty())
        throw EngineError(QStringLiteral("Печатать нечего: в отчёте нет страниц"));
    QPrinter printer(QPrinter::HighResolution);
    setUpDefaultPrinter(printer, copies, title);
    // The default destination is a printer of the print system, never a file.
    printToPrinter(report, printer, list, keepGoing, {});
}

bool printsAsLaidOut(const QString &pages)
{
    try {
        const QList<int> list = parsePageList(pages, kMaxReportPages);
        // Equal neighbours count as going back too: "1-3,3" gives 0, 1, 2, 2 and is refused.
        for (int i = 1; i < list.size(); ++i)
            if (list[i] <= list[i - 1])
                return false;
        return true;
    } catch (const EngineError &) {
        return false; // said with the real page count once the pages are held
    }
}

PageListPrinter::PageListPrinter(QPrinter &printer, const QString &pages)
    : m_output(printer)
    , m_pages(pages)
{
    // A blank list is not expanded: it would become kMaxReportPages indices, and finish() would
    // demand the last of them.
    if (!pages.trimmed().isEmpty())
        m_wanted = parsePageList(pages, kMaxReportPages);
}

void PageListPrinter::addPage(PreparedPage &&page)
{
    // m_made is the arriving page's index. With "2,4" the pages 0 and 2 are skipped, 1 and 3
    // printed. An index already passed would never match and would block those after it, hence the
    // rising order.
    if (m_wanted.isEmpty() || (m_next < m_wanted.size() && m_wanted[m_next] == m_made)) {
        m_output.addPage(page);
        ++m_next;
    }
    ++m_made;
}

void PageListPrinter::finish()
{
    try {
        // In a rising list the last index is the greatest: "2-5" ends in 4, which a report of 3
        // pages does not have.
        if (!m_wanted.isEmpty() && m_wanted.last() >= m_made)
            parsePageList(m_pages, m_made); // throws the list's error with the real count
        if (m_output.pageCount() == 0)
            throw EngineError(QStringLiteral("Печатать нечего: в отчёте нет страниц"));
    } catch (const EngineError &) {
        m_output.abort();
        throw;
    }
    m_output.finish();
}

} // namespace fr
