// Pages are laid out once per zoom (their rectangles in widget pixels); painting renders only the
// exposed pages, through a small cache of page pixmaps, so scrolling a long report stays smooth.
#include "engine/preview/previewpages.h"
#include "engine/output/preparedfile.h"
#include "engine/output/render.h"
#include "engine/windows/zoomsteps.h"
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace fr {

namespace {
// The cache is bounded by page count, and the size of one entry by the pixel limit: 2500 by 3500
// is 8.75 million widget pixels, about 35 MB at four bytes each.
constexpr int CacheLimit = 8;
constexpr qint64 MaxCachedPixels = 2500 * 3500;
} // namespace

PreviewPages::PreviewPages(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewPages"));
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewPages::setReport(const PreparedReport *report)
{
    // Only the pointer is kept, so the report must outlive its use here, and this must be called
    // again after its pages change. Old hits index into the old pages, so they go too.
    m_report = report;
    m_hits.clear();
    m_currentHit = -1;
    relayout();
}

void PreviewPages::setZoom(double zoom)
{
    m_zoom = boundedZoom(zoom);
    relayout();
}

double PreviewPages::pixelsPerMm() const
{
    // There are 25.4 mm in an inch: at 96 dpi and zoom 1 this gives about 3.78, so a page 210 mm
    // wide takes 794 pixels.
    return m_zoom * logicalDpiX() / 25.4;
}

void PreviewPages::setHits(const QVector<FindHit> &hits, int current)
{
    m_hits = hits;
    m_currentHit = current;
    update();
}

QRect PreviewPages::pageRect(int page) const
{
    return page >= 0 && page < m_pageRects.size() ? m_pageRects[page] : QRect();
}

int PreviewPages::pageAt(int y) const
{
    for (int i = 0; i < m_pageRects.size(); ++i) {
        // The gap is split between its neighbours. With page 0 at y 14 and 1000 high, bottom() is
        // 1013, so 1019 still belongs to page 0 and 1020 to page 1. Positions below the last page
        // fall through to it, and no pages give -1.
        if (y < m_pageRects[i].bottom() + Gap / 2)
            return i;
    }
    return m_pageRects.size() - 1;
}

QRectF PreviewPages::itemRect(int page, int item) const
{
    if (!m_report || page < 0 || page >= m_report->pages.size())
        return {};
    const PreparedPage p = unpackedPage(m_report->pages[page]);
    if (item < 0 || item >= p.items.size())
        return {};
    const double k = pixelsPerMm();
    const QRectF r = p.items[item].rect;
    return QRectF(pageRect(page).topLeft() + QPointF(r.x() * k, r.y() * k),
                  QSizeF(r.width() * k, r.height() * k));
}

void PreviewPages::relayout()
{
    // Pixmaps are keyed by page number alone, so those of another zoom or report must not survive.
    m_cache.clear();
    m_pageRects.clear();
    const double k = pixelsPerMm();
    int width = 0;
    if (m_report) {
        // The widest page has to be known first, since narrower ones are centred against it: 794
        // beside 1123 starts at 14 + 164 = 178.
        for (const PreparedPage &page : m_report->pages)
            width = qMax(width, qRound(page.width * k));
    }
    int y = Gap;
    if (m_report) {
        for (const PreparedPage &page : m_report->pages) {
            const int w = qRound(page.width * k), h = qRound(page.height * k);
            m_pageRects.append(QRect(Gap + (width - w) / 2, y, w, h));
            y += h + Gap;
        }
    }
    setFixedSize(width + 2 * Gap, qMax(y, 2 * Gap));
    update();
}

QPixmap PreviewPages::pagePixmap(int page)
{
    auto it = m_cache.find(page);
    if (it != m_cache.end())
        return *it;
    const QRect r = m_pageRects[page];
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but painted in widget pixels: at ratio 2 a 794 by 1123
    // page gets 1588 by 2246.
    QPixmap pixmap(r.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderPage(painter, m_report->pages[page], pixelsPerMm());
    }
    if (m_cache.size() >= CacheLimit)
        m_cache.erase(m_cache.begin());
    m_cache.insert(page, pixmap);
    return pixmap;
}

void PreviewPages::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x86, 0x8c));
    if (!m_report)
        return;
    for (int i = 0; i < m_pageRects.size(); ++i) {
        const QRect r = m_pageRects[i];
        // The margin of 4 covers the shadow, which reaches 3 pixels past the page.
        if (!r.adjusted(0, 0, 4, 4).intersects(event->rect()))
            continue;
        painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 70));
        if (qint64(r.width()) * r.height() <= MaxCachedPixels) {
            painter.drawPixmap(r.topLeft(), pagePixmap(i));
        } else {
            // Large zooms would make pixmaps of hundreds of megabytes; paint straight instead.
            painter.save();
            painter.fillRect(r, Qt::white);
            // The clip is in widget coordinates, so it must be set before the translation.
            painter.setClipRect(r.intersected(event->rect()));
            painter.translate(r.topLeft());
            painter.setRenderHint(QPainter::Antialiasing);
            renderPage(painter, m_report->pages[i], pixelsPerMm());
            painter.restore();
        }
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    for (int h = 0; h < m_hits.size(); ++h) {
        // Hits are drawn after the pages to lie on top, and each marks its whole item, not just
        // the matched characters.
        const FindHit &hit = m_hits[h];
        const QRectF r = itemRect(hit.page, hit.item);
        if (!r.toAlignedRect().intersects(event->rect()))
            continue;
        const bool current = h == m_currentHit;
        painter.setPen(current ? QPen(QColor(0xd0, 0x60, 0x00), 2) : Qt::NoPen);
        painter.setBrush(current ? QColor(255, 150, 0, 110) : QColor(255, 230, 0, 90));
        painter.drawRect(r);
    }
}

void PreviewPages::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // Fine wheels send parts of a notch, so angles add up until 120 is reached: four events of 30
    // make one step, and the remainder waits for the next event.
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / 120;
    m_wheelAngle -= steps * 120;
    if (steps != 0)
        Q_EMIT zoomRequested(steps, event->position().toPoint());
    event->accept();
}

} // namespace fr
