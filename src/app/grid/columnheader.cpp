#include "app/grid/columnheader.h"

ColumnHeader::ColumnHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

QSize ColumnHeader::sizeHint() const
{
    // Qt's hint is as long as the sections; an unfixed height still gets Qt's own.
    if (minimumHeight() != maximumHeight())
        return QHeaderView::sizeHint();
    return QSize(length(), maximumHeight());
}
