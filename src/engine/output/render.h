#pragma once
// Paints prepared pages. Items are positioned in millimetres; the painter's device decides the
// scale, so a printer, a PDF and the preview show the same page.
#include "engine/layout/prepared.h"
#include "engine/output/pdffile.h"
#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>

namespace fr {

// Paints one page with its top-left at the painter's origin, pxPerMm device pixels a millimetre.
void renderPage(QPainter &painter, const PreparedPage &page, double pxPerMm);
class ItemCanvas;

// Draws items placed in millimetres onto a canvas in reference units: the one description of how
// report objects look, for every device.
void drawItems(ItemCanvas &canvas, const QVector<PreparedItem> &items);
// Paints items placed in millimetres from the painter's origin: the one painting of report
// objects, for pages and for the designer's template alike.
void renderItems(QPainter &painter, const QVector<PreparedItem> &items, double pxPerMm);
// Paints one page onto a paged device in the page's own size: begins the painter on the first
// page, starts a new page after that. Throws EngineError when the device refuses.
void paintNextPage(QPagedPaintDevice &device, QPainter &painter, const PreparedPage &page);
// Paints the listed pages (indices) onto a paged device, each with its own page size, beginning
// the painter on the first; the caller ends it. beforePage may stop the run by returning false
// (a cancelled print), and then paintPages returns false.
bool paintPages(QPagedPaintDevice &device, QPainter &painter, const PreparedReport &report,
                const QList<int> &pages, const std::function<bool(int)> &beforePage);
// The same with its own painter, ended before it returns.
void paintPages(QPagedPaintDevice &device, const PreparedReport &report, const QList<int> &pages,
                const std::function<bool(int)> &beforePage);
// Writes all pages, or the listed ones (0-based, in that order), to a PDF with fonts embedded;
// throws EngineError with the system's text on failure, the previous file kept.
void writePdf(const PreparedReport &report, const QString &path, const PdfInfo &info = {});
void writePdf(const PreparedReport &report, const QString &path, const QList<int> &pages,
              const PdfInfo &info = {});

} // namespace fr
