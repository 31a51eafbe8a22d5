// Pages -> Qt's PDF engine -> PdfSink (checked, atomic).
#include "engine/output/pdffile.h"
#include "engine/layout/textmeasure.h"
#include "engine/model/engineerror.h"
#include "engine/output/pdfsink.h"
#include "engine/output/render.h"
#include <QPainter>
#include <QPdfWriter>

namespace fr {

struct PdfFile::Impl
{
    explicit Impl(const QString &path)
        : sink(path)
        , pdf(&sink)
    {
        pdf.setResolution(int(kRefDpi));
        pdf.setCreator(QStringLiteral("Платёжная ведомость"));
    }
    PdfSink sink;
    QPdfWriter pdf;
    QPainter painter;
    int pages = 0;
};

PdfFile::PdfFile(const QString &path)
    : d(std::make_unique<Impl>(path))
{
}

PdfFile::~PdfFile()
{
    if (d->painter.isActive())
        d->painter.end();
}

void PdfFile::addPage(const PreparedPage &page)
{
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Millimeter);
    d->pdf.setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    if (d->pages == 0) {
        if (!d->painter.begin(&d->pdf))
            throw EngineError(QStringLiteral("Не удалось начать вывод страниц"));
    } else if (!d->pdf.newPage()) {
        throw EngineError(QStringLiteral("Не удалось начать новую страницу"));
    }
    ++d->pages;
    renderPage(d->painter, page, d->pdf.logicalDpiX() / 25.4);
}

void PdfFile::commit()
{
    // A PDF needs at least one page; an empty report gives one blank page.
    if (d->pages == 0 && !d->painter.begin(&d->pdf))
        throw EngineError(QStringLiteral("Не удалось начать вывод страниц"));
    d->painter.end();
    d->sink.commit();
}

} // namespace fr
