#pragma once
// A prepared report: device-independent pages of positioned items, in millimetres. Rendering
// paints these onto any QPainter (printer, PDF, image, preview) identically.
#include "engine/model/template.h"
#include <QVector>

namespace fr {

struct PreparedItem
{
    ObjectType type = ObjectType::Text;
    QRectF rect; // on the page, mm
    QVector<QString> lines; // text already broken into lines at preparing time
    ReportObject style; // font, alignment, frames, colours of the object it came from
};

} // namespace fr

// Pages grow item by item; relocatable items move in bulk instead of one copy each.
Q_DECLARE_TYPEINFO(fr::PreparedItem, Q_RELOCATABLE_TYPE);

namespace fr {

struct PreparedPage
{
    double width = 210, height = 297; // mm, orientation applied
    QVector<PreparedItem> items;
};

struct PreparedReport
{
    QVector<PreparedPage> pages;
};

} // namespace fr
