// Sides by pen -> lines joined per row and column -> one strokeLines per pen.
#include "engine/output/framebatch.h"
#include "engine/layout/textmeasure.h"
#include "engine/output/itemcanvas.h"
#include <algorithm>
#include <vector>

namespace fr {

namespace {

// Reference pixels (1/1200 inch): sides this close are on one line. Cell edges are sums of
// millimetres scaled, so neighbours' shared edges differ in the last bits only.
constexpr double kSame = 0.01;
// Pens kept with their room from page to page; a designer that met more starts afresh.
constexpr qsizetype kKeptGroups = 16;

struct Span
{
    double at, from, to;
};

void join(std::vector<Span> &spans, bool horizontal, QList<QLineF> &out)
{
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        return a.at < b.at || (a.at == b.at && a.from < b.from);
    });
    for (size_t i = 0; i < spans.size();) {
        Span cur = spans[i++];
        while (i < spans.size() && spans[i].at - cur.at <= kSame && spans[i].from <= cur.to + kSame)
            cur.to = std::max(cur.to, spans[i++].to);
        out.append(horizontal ? QLineF(cur.from, cur.at, cur.to, cur.at)
                              : QLineF(cur.at, cur.from, cur.at, cur.to));
    }
}

} // namespace

QList<QLineF> joinedLines(const QList<QLineF> &lines)
{
    std::vector<Span> rows, columns;
    QList<QLineF> out;
    for (const QLineF &l : lines) {
        if (l.y1() == l.y2())
            rows.push_back({ l.y1(), std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2()) });
        else if (l.x1() == l.x2())
            columns.push_back({ l.x1(), std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2()) });
        else
            out.append(l);
    }
    join(rows, true, out);
    join(columns, false, out);
    return out;
}

void FrameBatch::add(const QRectF &r, const ReportObject &s)
{
    const struct
    {
        const FrameSide &side;
        QPointF a, b;
    } sides[] = { { s.frameLeft, r.topLeft(), r.bottomLeft() },
                  { s.frameTop, r.topLeft(), r.topRight() },
                  { s.frameRight, r.topRight(), r.bottomRight() },
                  { s.frameBottom, r.bottomLeft(), r.bottomRight() } };
    for (const auto &side : sides) {
        if (!side.side.visible || side.side.width <= 0)
            continue;
        groupFor(s.frameColor, side.side.width)->lines.append(QLineF(side.a, side.b));
    }
}

void FrameBatch::draw(ItemCanvas &canvas) const
{
    for (const Group &g : m_groups)
        if (!g.lines.isEmpty())
            canvas.strokeLines(joinedLines(g.lines), g.color, g.width * kRefPxPerMm);
}

void FrameBatch::clear()
{
    if (m_groups.size() > kKeptGroups)
        m_groups.clear();
    for (Group &g : m_groups)
        g.lines.resize(0);
    m_last = -1;
}

FrameBatch::Group *FrameBatch::groupFor(const QColor &color, double width)
{
    // The sides of one cell, and of its neighbours, mostly share a pen.
    if (m_last >= 0 && m_groups[m_last].width == width && m_groups[m_last].color == color)
        return &m_groups[m_last];
    for (m_last = 0; m_last < m_groups.size(); ++m_last)
        if (m_groups[m_last].width == width && m_groups[m_last].color == color)
            return &m_groups[m_last];
    m_groups.append({ color, width, {} });
    return &m_groups.last();
}

} // namespace fr
