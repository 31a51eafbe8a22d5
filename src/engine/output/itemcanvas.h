#pragma once
// What painting a report object needs from a device, in the 1200 dpi reference units the text was
// measured in, with the origin at the page's top-left. The renderer decides how an item looks;
// a canvas only puts the marks down (QPainter for screen, paper and images; the PDF writer).
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

namespace fr {

class ItemCanvas
{
public:
    virtual ~ItemCanvas() = default;
    virtual void fillRect(const QRectF &rect, const QColor &color) = 0;
    // Straight lines with square caps, stroked together.
    virtual void strokeLines(const QList<QLineF> &lines, const QColor &color, double width) = 0;
    virtual void strokeRect(const QRectF &rect, const QColor &color, double width) = 0;
    // Glyphs of one font at their baseline origins; text is what they spell (for a PDF's text
    // extraction): lengths gives each glyph's share of it in UTF-16 units (0 for a glyph that
    // carries on the one before), or is empty for one character per glyph. Glyphs in Qt's box
    // font stand for characters no font has: only their text is put down.
    virtual void drawGlyphs(const QRawFont &font, const QColor &color, const QList<quint32> &glyphs,
                            const QList<QPointF> &positions, const QString &text,
                            const QList<int> &lengths)
        = 0;
    // Marks until the matching popClip stay inside rect.
    virtual void pushClip(const QRectF &rect) = 0;
    virtual void popClip() = 0;
};

} // namespace fr
