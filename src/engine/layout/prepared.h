#pragma once
// A prepared report: device-independent pages of positioned items, in millimetres. Rendering
// paints these onto any QPainter (printer, PDF, image, preview) identically.
#include "engine/layout/pagesink.h"
#include "engine/model/template.h"
#include <QByteArray>
#include <QVector>
#include <memory>

namespace fr {

// The look of an item (font, alignment, frames, colours of the object it came from). The items
// of one template object share one copy, so a long report holds a style per object, not per row;
// an item whose look differs (a shrunk font) gets a copy of its own when it is edited.
class ItemStyle
{
public:
    ItemStyle();
    explicit ItemStyle(const ReportObject &object);
    const ReportObject &operator*() const { return *m_d; }
    const ReportObject *operator->() const { return m_d.get(); }
    ReportObject &edit();
    bool operator==(const ItemStyle &other) const { return m_d == other.m_d || *m_d == *other.m_d; }

private:
    std::shared_ptr<ReportObject> m_d;
};

struct PreparedItem
{
    ObjectType type = ObjectType::Text;
    QRectF rect; // on the page, mm
    QVector<QString> lines; // text already broken into lines at preparing time
    ItemStyle style;
};

} // namespace fr

// Pages grow item by item; relocatable items move in bulk instead of one copy each.
Q_DECLARE_TYPEINFO(fr::PreparedItem, Q_RELOCATABLE_TYPE);

namespace fr {

struct PreparedPage
{
    double width = 210, height = 297; // mm, orientation applied
    QVector<PreparedItem> items;
    // A page held compact has its items encoded here instead (unpackedPage gives them back).
    QByteArray packed;
};

// The pages held whole: for the preview, the .frp file and whatever needs them in any order.
struct PreparedReport : PageSink
{
    QVector<PreparedPage> pages;
    void addPage(PreparedPage &&page) override { pages.append(std::move(page)); }
};

} // namespace fr
