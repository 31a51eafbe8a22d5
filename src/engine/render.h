#pragma once
// Paints prepared pages. Items are positioned in millimetres; the painter's device decides the
// scale, so a printer, a PDF and the preview show the same page.
#include "engine/prepared.h"
#include <QPainter>

namespace fr {

// Paints one page with its top-left at the painter's origin, pxPerMm device pixels a millimetre.
void renderPage(QPainter &painter, const PreparedPage &page, double pxPerMm);
// Writes all pages to a PDF with fonts embedded; throws AppError on failure, old file kept.
void writePdf(const PreparedReport &report, const QString &path);

} // namespace fr
