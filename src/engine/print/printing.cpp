// Page list -> QPrinter on the default destination -> printToPrinter.
#include "engine/print/printing.h"
#include "engine/model/engineerror.h"
#include "engine/print/printeroutput.h"
#include <QPrinter>
#include <QPrinterInfo>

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
    printToPrinter(report, printer, list, keepGoing);
}

} // namespace fr
