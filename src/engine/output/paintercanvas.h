/*
 * Passes canvas calls straight on to a borrowed painter. Stroke and glyph calls set their own pen,
 * and clips nest on the painter's save stack, so each pushClip needs its popClip.
 */
#pragma once
// ItemCanvas on a QPainter already scaled to reference units.
#include "engine/output/itemcanvas.h"
#include <QPainter>

namespace fr {

class PainterCanvas : public ItemCanvas
{
public:
    explicit PainterCanvas(QPainter &painter);
    void fillRect(const QRectF &rect, const QColor &color) override;
    void strokeLines(const QList<QLineF> &lines, const QColor &color, double width) override;
    void strokeRect(const QRectF &rect, const QColor &color, double width) override;
    void drawGlyphs(const QRawFont &font, const QColor &color, const QList<quint32> &glyphs,
                    const QList<QPointF> &positions, const QString &text,
                    const QList<int> &lengths) override;
    void pushClip(const QRectF &rect) override;
    void popClip() override;

private:
    // Held by reference: the painter must outlive the canvas.
    QPainter &m_painter;
};

} // namespace fr
