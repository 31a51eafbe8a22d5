// Each icon is painted once at 2x for sharpness on both normal and high-density screens.
#include "engine/windows/engineicons.h"
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace fr {

namespace {

// Draws the tool-bar icons with QPainter in a coordinate space of 24 by 24 units. engineIcon()
// prepares a transparent pixmap and a painter scaled to that space, and paint() picks the drawing,
// using magnifier() and page() for the shapes several icons share. Those helpers leave their own
// pen and brush set, so code that draws after them has to choose its own. Nothing is cached: each
// call paints a new pixmap, and QPixmap needs a running GUI application.
const QColor Ink(0x34, 0x3c, 0x48);
const QColor Accent(0x1f, 0x6f, 0xd0);

void magnifier(QPainter &p)
{
    p.setPen(QPen(Ink, 2.2));
    p.setBrush(QColor(0xe8, 0xf1, 0xfb));
    p.drawEllipse(QRectF(3, 3, 11, 11));
    p.setPen(QPen(Ink, 3.2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts inside the stroke of the rim, about 6.4 units from the lens centre at
    // (8.5, 8.5), so no gap shows between them.
    p.drawLine(QPointF(13, 13), QPointF(19.5, 19.5));
}

void page(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x9a, 0xa4, 0xb0), 1));
    // The rules keep clear of the page's edges: a page with top 2 and bottom 20 gets them at 6, 9,
    // 12 and 15.
    for (double y = r.top() + 4; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void paint(QPainter &p, EngineIcon icon)
{
    // There is no default case, so an icon without a case of its own comes out fully transparent.
    switch (icon) {
    case EngineIcon::ZoomIn:
    case EngineIcon::ZoomOut:
        magnifier(p);
        p.setPen(QPen(Accent, 2));
        // Both zoom icons get this bar through the lens centre; the upright one that makes it a
        // plus is for ZoomIn alone.
        p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
        if (icon == EngineIcon::ZoomIn)
            p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
        break;
    case EngineIcon::Find:
        magnifier(p);
        break;
    case EngineIcon::WholePage:
        page(p, QRectF(6, 2, 12, 18));
        break;
    case EngineIcon::PageWidth: {
        page(p, QRectF(5, 4, 14, 16));
        p.setPen(QPen(Accent, 1.8));
        p.drawLine(QPointF(1, 12), QPointF(23, 12));
        // One path holds both arrowheads, with tips at x = 1 and x = 23 where the line ends;
        // closing each before the next moveTo() keeps them separate triangles.
        QPainterPath arrows;
        arrows.moveTo(1, 12);
        arrows.lineTo(4, 9);
        arrows.lineTo(4, 15);
        arrows.closeSubpath();
        arrows.moveTo(23, 12);
        arrows.lineTo(20, 9);
        arrows.lineTo(20, 15);
        arrows.closeSubpath();
        p.setBrush(Accent);
        p.drawPath(arrows);
        break;
    }
    case EngineIcon::ActualSize: {
        page(p, QRectF(3, 3, 18, 18));
        QFont f(QStringLiteral("Liberation Sans"));
        // A pixel size follows the painter's scale and not the screen's dpi, so the label keeps
        // its proportion to the page: 9 units become 18 pixels.
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Accent);
        p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case EngineIcon::Print:
        // Painted back to front: the body covers the foot of the upper sheet, and the lower sheet
        // then covers part of the body.
        p.setPen(QPen(Ink, 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 12, 7));
        p.setBrush(QColor(0xc8, 0xd0, 0xda));
        p.drawRoundedRect(QRectF(2, 8, 20, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 14, 12, 8));
        p.setPen(QPen(QColor(0x9a, 0xa4, 0xb0), 1));
        p.drawLine(QPointF(8, 17), QPointF(16, 17));
        p.drawLine(QPointF(8, 19.5), QPointF(16, 19.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3c, 0xb0, 0x50));
        p.drawEllipse(QRectF(17.5, 10, 2.5, 2.5));
        break;
    case EngineIcon::Preview:
        page(p, QRectF(3, 2, 13, 18));
        // Saving and restoring confines the shift, which moves the lens centre from (8.5, 8.5) to
        // (14.5, 13.5), to the magnifier.
        p.save();
        p.translate(6, 5);
        magnifier(p);
        p.restore();
        break;
    case EngineIcon::Text: {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(19);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case EngineIcon::Line:
        p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 20), QPointF(21, 4));
        break;
    case EngineIcon::Rect:
        p.setPen(QPen(Ink, 1.8));
        p.setBrush(QColor(0xe8, 0xf1, 0xfb));
        p.drawRect(QRectF(3, 6, 18, 12));
        break;
    case EngineIcon::Select: {
        QPainterPath arrow;
        arrow.moveTo(6, 3);
        arrow.lineTo(6, 19);
        arrow.lineTo(10, 15);
        arrow.lineTo(13, 21);
        arrow.lineTo(15.5, 20);
        arrow.lineTo(12.5, 14);
        arrow.lineTo(18, 14);
        arrow.closeSubpath();
        p.setPen(QPen(Ink, 1.3));
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        break;
    }
    case EngineIcon::Band:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(0xe9, 0xf6, 0xea));
        p.drawRect(QRectF(2, 4, 20, 7));
        p.setBrush(QColor(0xfb, 0xf3, 0xe4));
        p.drawRect(QRectF(2, 13, 20, 7));
        break;
    }
}

} // namespace

QIcon engineIcon(EngineIcon icon)
{
    QPixmap pixmap(48, 48);
    // A new pixmap's content is undefined, so it has to be cleared before painting.
    pixmap.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends the painting, before QIcon takes the
        // pixmap.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        paint(p, icon);
    }
    return QIcon(pixmap);
}

} // namespace fr
