// Canvas calls -> QPainter calls.
#include "engine/output/paintercanvas.h"
#include "engine/layout/textmeasure.h"
#include <QGlyphRun>

namespace fr {

namespace {

QPen pen(const QColor &color, double width)
{
    QPen p(color, width);
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

} // namespace

void PainterCanvas::fillRect(const QRectF &rect, const QColor &color)
{
    m_painter.fillRect(rect, color);
}

void PainterCanvas::strokeLines(const QList<QLineF> &lines, const QColor &color, double width)
{
    m_painter.setPen(pen(color, width));
    m_painter.drawLines(lines);
}

void PainterCanvas::strokeRect(const QRectF &rect, const QColor &color, double width)
{
    m_painter.setPen(pen(color, width));
    // drawRect also fills with the painter's current brush, so it is cleared to leave only the
    // outline.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(rect);
}

PainterCanvas::PainterCanvas(QPainter &painter)
    : m_painter(painter)
{
}

void PainterCanvas::drawGlyphs(const QRawFont &font, const QColor &color,
                               const QList<quint32> &glyphs, const QList<QPointF> &positions,
                               const QString &, const QList<int> &)
{
    if (isBoxFont(font))
        return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    m_painter.setPen(color);
    // Positions are already full baseline origins, so the run itself gets no offset.
    m_painter.drawGlyphRun(QPointF(0, 0), run);
}

void PainterCanvas::pushClip(const QRectF &rect)
{
    m_painter.save();
    // Intersecting keeps a nested clip inside the outer one instead of replacing it.
    m_painter.setClipRect(rect, Qt::IntersectClip);
}

void PainterCanvas::popClip()
{
    // Pen and brush changes made since pushClip are undone as well.
    m_painter.restore();
}

} // namespace fr
