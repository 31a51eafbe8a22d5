// Page list -> QPrinter on the default destination -> paintPages. Qt hands the finished job to
// CUPS when the painter ends.
#include "engine/print/printing.h"
#include "engine/model/engineerror.h"
#include "engine/output/render.h"
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <dlfcn.h>
#include <optional>

namespace fr {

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
    for (const QString &part : pages.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            throw bad();
        bool ok1 = false, ok2 = false;
        const int from = ends[0].trimmed().toInt(&ok1);
        const int to = ends.size() == 2 ? ends[1].trimmed().toInt(&ok2) : from;
        if (!ok1 || (ends.size() == 2 && !ok2) || from < 1 || to < from || to > pageCount)
            throw bad();
        for (int p = from; p <= to; ++p)
            out.append(p - 1);
    }
    return out;
}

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

} // namespace

void printPrepared(const PreparedReport &report, const QString &pages, int copies,
                   const std::function<bool(int page)> &keepGoing)
{
    const QList<int> list = parsePageList(pages, int(report.pages.size()));
    if (list.isEmpty())
        throw EngineError(QStringLiteral("Печатать нечего: в отчёте нет страниц"));
    const QString printerName = QPrinterInfo::defaultPrinterName();
    if (printerName.isEmpty())
        throw EngineError(
            QStringLiteral("Нет принтера для печати: в системе не выбран принтер по умолчанию"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (!printer.isValid())
        throw EngineError(QStringLiteral("Принтер \"%1\" недоступен").arg(printerName));
    printer.setFullPage(true);
    printer.setCopyCount(qMax(1, copies));
    printer.setDocName(QStringLiteral("Отчёт"));
    QPainter painter;
    try {
        const bool done = paintPages(printer, painter, report, list,
                                     [&](int index) { return !keepGoing || keepGoing(index + 1); });
        if (!done) {
            // Cancelled: the job is withdrawn, nothing half-printed is sent.
            printer.abort();
            return;
        }
    } catch (const EngineError &e) {
        printer.abort();
        throw EngineError(
            QStringLiteral("Печать на принтере \"%1\" не удалась: %2").arg(printerName, e.text()));
    }
    if (painter.isActive() && !painter.end())
        throw EngineError(QStringLiteral("Печать на принтере \"%1\" не удалась").arg(printerName));
    if (const std::optional<QString> reason = cupsSubmitFailure())
        throw EngineError(
            QStringLiteral("Принтер \"%1\" не принял задание: %2").arg(printerName, *reason));
    if (printer.printerState() == QPrinter::Error)
        throw EngineError(QStringLiteral("Печать на принтере \"%1\" не удалась").arg(printerName));
}

} // namespace fr
