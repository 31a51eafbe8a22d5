// Styles are shared until one item needs its own: edit() copies a style that others still use.
#include "engine/layout/prepared.h"

namespace fr {

namespace {

const std::shared_ptr<ReportObject> &defaultStyle()
{
    static const std::shared_ptr<ReportObject> style = std::make_shared<ReportObject>();
    return style;
}

} // namespace

ItemStyle::ItemStyle()
    : m_d(defaultStyle())
{
}

ItemStyle::ItemStyle(const ReportObject &object)
    : m_d(std::make_shared<ReportObject>(object))
{
}

ReportObject &ItemStyle::edit()
{
    if (m_d.use_count() > 1)
        m_d = std::make_shared<ReportObject>(*m_d);
    return *m_d;
}

} // namespace fr
