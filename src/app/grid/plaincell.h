#pragma once
// A plain item view cell: no check box, no picture, no wrapping, and the text box spans the whole
// cell (what the grid gives every cell). Where its parts go does not depend on its text, and its
// one line of text needs one layout; Qt's own styles lay it out once to decide on eliding and
// again to draw it.
#include <QStyleOptionViewItem>

class QPainter;

bool isPlainCell(const QStyleOptionViewItem &item);

// Draws a plain cell as Qt's common item drawing does, pixel for pixel, with `style`'s proxy for
// the panel, the metrics, the text box and the focus frame. False, with nothing drawn, for a cell
// it leaves to the base style (text of several lines, a picture without its feature).
bool drawPlainCell(const QStyle &style, const QStyleOptionViewItem &item, QPainter *painter,
                   const QWidget *widget);
