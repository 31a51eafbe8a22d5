// Pages -> (print to file) writePdf with the page list, old file kept on failure; or (paper)
// paintPages onto the QPrinter, every step checked, and the print system's answer read back.
#include "engine/print/printeroutput.h"
#include "engine/model/engineerror.h"
#include "engine/output/render.h"
#include <QPainter>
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

bool toFile(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

void printOnPaper(const PreparedReport &report, QPrinter &printer, const QList<int> &pages,
                  const std::function<bool(int)> &keepGoing)
{
    const QString name = printer.printerName();
    QPainter painter;
    try {
        const bool done = paintPages(printer, painter, report, pages,
                                     [&](int index) { return !keepGoing || keepGoing(index + 1); });
        if (!done) {
            // Cancelled: the job is withdrawn, nothing half-printed is sent.
            printer.abort();
            return;
        }
    } catch (const EngineError &e) {
        printer.abort();
        throw EngineError(
            QStringLiteral("Печать на принтере \"%1\" не удалась: %2").arg(name, e.text()));
    }
    if (painter.isActive() && !painter.end())
        throw EngineError(QStringLiteral("Печать на принтере \"%1\" не удалась").arg(name));
    if (const std::optional<QString> reason = cupsSubmitFailure())
        throw EngineError(
            QStringLiteral("Принтер \"%1\" не принял задание: %2").arg(name, *reason));
    if (printer.printerState() == QPrinter::Error)
        throw EngineError(QStringLiteral("Печать на принтере \"%1\" не удалась").arg(name));
}

} // namespace

void printToPrinter(const PreparedReport &report, QPrinter &printer, const QList<int> &pages,
                    const std::function<bool(int page)> &keepGoing)
{
    if (!toFile(printer)) {
        printOnPaper(report, printer, pages, keepGoing);
        return;
    }
    const QString path = printer.outputFileName();
    if (path.isEmpty())
        throw EngineError(QStringLiteral("Не указан файл для печати в файл"));
    writePdf(report, path, pages);
}

} // namespace fr
