// Pages -> (print to file) the checked PDF writer, old file kept on failure; or (paper) each page
// painted onto the QPrinter as it comes, every step checked, and the print system's answer read
// back when the job is sent.
#include "engine/print/printeroutput.h"
#include "engine/model/engineerror.h"
#include "engine/output/pdffile.h"
#include "engine/output/preparedfile.h"
#include "engine/output/render.h"
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <dlfcn.h>
#include <optional>

namespace fr {

namespace {

// Qt's CUPS print engine hands the finished job to cupsPrintFile and ignores its answer; libcups
// keeps that answer as the thread's last error. The library is the one Qt has loaded already
// (RTLD_NOLOAD), so nothing new is linked or loaded.
std::optional<QString> cupsSubmitFailure()
{
    void *lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib)
        return std::nullopt;
    using LastError = int (*)();
    using LastErrorString = const char *(*)();
    const auto lastError = reinterpret_cast<LastError>(dlsym(lib, "cupsLastError"));
    const auto lastErrorString
        = reinterpret_cast<LastErrorString>(dlsym(lib, "cupsLastErrorString"));
    std::optional<QString> failure;
    // IPP status codes up to 0x00ff are the successful ones.
    if (lastError && lastError() > 0x00ff)
        failure = QString::fromUtf8(lastErrorString ? lastErrorString() : "");
    dlclose(lib);
    return failure;
}

// Qt's CUPS engine cannot abort a job: ending its painter hands the spooled file to
// cupsPrintFile whatever happened. With this thread's libcups pointed at no server for that moment
// the hand-over fails and the engine deletes its spool file, so nothing of the job reaches a
// queue.
void endWithoutSubmitting(QPainter &painter)
{
    void *lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    using SetServer = void (*)(const char *);
    const auto setServer = lib ? reinterpret_cast<SetServer>(dlsym(lib, "cupsSetServer")) : nullptr;
    if (setServer)
        setServer("/nonexistent/vedomost-withdrawn-job.sock");
    painter.end();
    if (setServer)
        setServer(nullptr); // back to the configured server
    if (lib)
        dlclose(lib);
}

// Qt's CUPS engine asks for a landscape job with the option "landscape" of an empty value, which
// libcups reads as false ("nolandscape"). The orientation goes as the IPP attribute itself among
// the job's CUPS options (the engine property Qt's own print dialog sets them through; a printer
// engine without CUPS ignores it).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void requestOrientation(QPrinter &printer, const PreparedPage &page)
{
    QPrintEngine *engine = printer.printEngine();
    if (!engine)
        return;
    QStringList options = engine->property(kCupsOptions).toStringList();
    const qsizetype at = options.indexOf(QLatin1String("orientation-requested"));
    if (at >= 0 && at % 2 == 0)
        options.remove(at, 2);
    // IPP's orientation-requested: 3 portrait, 4 landscape.
    options << QStringLiteral("orientation-requested")
            << (page.width > page.height ? QStringLiteral("4") : QStringLiteral("3"));
    engine->setProperty(kCupsOptions, options);
}

bool toFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

QString printerFailure(const QPrinter &printer)
{
    return QStringLiteral("Печать на принтере \"%1\" не удалась").arg(printer.printerName());
}

} // namespace

PrinterOutput::PrinterOutput(QPrinter &printer, const PdfInfo &info)
    : m_printer(printer)
    , m_toFile(toFile(printer))
{
    if (!m_toFile)
        return;
    if (printer.outputFileName().isEmpty())
        throw EngineError(QStringLiteral("Не указан файл для печати в файл"));
    m_file = std::make_unique<PdfFile>(printer.outputFileName(), info);
}

PrinterOutput::~PrinterOutput()
{
    if (m_open)
        abort();
}

void PrinterOutput::addPage(const PreparedPage &page)
{
    if (!m_open)
        throw EngineError(printerFailure(m_printer));
    ++m_pages;
    if (m_toFile) {
        try {
            m_file->addPage(unpackedPage(page));
        } catch (const EngineError &) {
            abort();
            throw;
        }
        return;
    }
    if (m_pages == 1)
        requestOrientation(m_printer, page);
    try {
        paintNextPage(m_printer, m_painter, page);
    } catch (const EngineError &e) {
        abort();
        throw EngineError(printerFailure(m_printer) + QStringLiteral(": ") + e.text());
    }
}

void PrinterOutput::abort()
{
    if (!m_open)
        return;
    m_open = false;
    m_file.reset(); // the previous file stays
    // The job is withdrawn: nothing half-printed is sent.
    if (!m_toFile && m_pages > 0) {
        m_printer.abort();
        if (m_painter.isActive())
            endWithoutSubmitting(m_painter);
    }
}

void PrinterOutput::finish()
{
    if (!m_open)
        throw EngineError(printerFailure(m_printer));
    m_open = false;
    if (m_toFile) {
        const std::unique_ptr<PdfFile> file = std::move(m_file);
        file->commit();
        return;
    }
    const QString name = m_printer.printerName();
    if (m_painter.isActive() && !m_painter.end())
        throw EngineError(printerFailure(m_printer));
    if (const std::optional<QString> reason = cupsSubmitFailure())
        throw EngineError(
            QStringLiteral("Принтер \"%1\" не принял задание: %2").arg(name, *reason));
    if (m_printer.printerState() == QPrinter::Error)
        throw EngineError(printerFailure(m_printer));
}

void printToPrinter(const PreparedReport &report, QPrinter &printer, const QList<int> &pages,
                    const std::function<bool(int page)> &keepGoing, const PdfInfo &info)
{
    PrinterOutput output(printer, info);
    for (int index : pages) {
        if (keepGoing && !keepGoing(index + 1))
            return; // the output withdraws the job as it goes
        output.addPage(report.pages.at(index));
    }
    output.finish();
}

} // namespace fr
