#pragma once
// Frame sides of a page, gathered by pen and drawn together at the end. Sides that continue one
// another on one line (a row's cells side by side, a column's cells one under another, the shared
// side of two neighbours) become one line: a page of a table is a few dozen strokes instead of
// four per cell, and a shared side is not drawn twice.
#include "engine/model/template.h"
#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>

namespace fr {

class ItemCanvas;

class FrameBatch
{
public:
    // The object's visible sides around r (reference units).
    void add(const QRectF &r, const ReportObject &object);
    void draw(ItemCanvas &canvas) const;
    void clear(); // keeps the room for the next page

private:
    struct Group
    {
        QColor color;
        double width; // mm
        QList<QLineF> lines;
    };
    Group *groupFor(const QColor &color, double width);

    QList<Group> m_groups;
    qsizetype m_last = -1;
};

// Horizontal and vertical lines that overlap or touch on one line joined; others as they are.
QList<QLineF> joinedLines(const QList<QLineF> &lines);

} // namespace fr
