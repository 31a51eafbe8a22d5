// Per item: wholly above -> upper; wholly below -> stays, moved up; across the cut -> a text keeps
// in the upper part the lines that fit there (top-aligned, so they meet the cut) and the rest
// goes on below; a frame or rule is cut into its two pieces.
#include "engine/layout/bandsplit.h"
#include "engine/layout/textmeasure.h"
#include <cmath>

namespace fr {

namespace {

constexpr double kEps = 1e-6;

// How many of the text's lines fit between its top and the cut.
int linesAbove(const PreparedItem &item, double cut)
{
    const double lineH = lineHeightMm(item.style->font);
    const double room = cut - item.rect.top() - 2 * kTextPadY;
    return lineH > 0 ? qMax(0, int(std::floor(room / lineH + kEps))) : 0;
}

} // namespace

void cutBand(BandPart &band, double cut, BandPart &upper)
{
    // A cut above the first line of every text would move nothing: move one line at least.
    bool progress = false;
    for (const PreparedItem &item : band.items)
        progress = progress || item.rect.normalized().bottom() <= cut + kEps
            || (item.type == ObjectType::Text && !item.lines.isEmpty()
                && linesAbove(item, cut) > 0);
    if (!progress) {
        double least = cut;
        for (const PreparedItem &item : band.items)
            if (item.type == ObjectType::Text && !item.lines.isEmpty())
                least
                    = qMax(least, item.rect.top() + lineHeightMm(item.style->font) + 2 * kTextPadY);
        cut = least;
    }
    upper = BandPart();
    upper.height = cut;
    BandPart lower;
    lower.height = qMax(0.0, band.height - cut);
    // The lines a text carries over need their own padding and more than what its cell has left
    // below the cut (the room above the cut that no whole line filled is lost): the lower part
    // grows at its top by the most any text needs, so its last lines are not clipped.
    double extra = 0;
    for (const PreparedItem &item : band.items) {
        const QRectF box = item.rect.normalized();
        if (item.type != ObjectType::Text || item.lines.isEmpty() || box.bottom() <= cut + kEps
            || box.top() >= cut - kEps)
            continue;
        const int carried
            = int(item.lines.size()) - qMin(int(item.lines.size()), linesAbove(item, cut));
        if (carried > 0)
            extra = qMax(extra,
                         carried * lineHeightMm(item.style->font) + 2 * kTextPadY
                             - (box.bottom() - cut));
    }
    lower.height += extra;
    for (int i = 0; i < band.items.size(); ++i) {
        PreparedItem item = band.items[i];
        const int source = band.sources[i];
        const QRectF box = item.rect.normalized();
        if (box.bottom() <= cut + kEps) {
            upper.items.append(item);
            upper.sources.append(source);
            continue;
        }
        if (box.top() >= cut - kEps) {
            item.rect.translate(0, extra - cut);
            lower.items.append(item);
            lower.sources.append(source);
            continue;
        }
        PreparedItem top = item, rest = item;
        if (item.type == ObjectType::Line) {
            // A rule across the cut: the piece above and the piece below, in its own direction.
            const QPointF a = item.rect.topLeft(), b = item.rect.bottomRight();
            const double t = (cut - a.y()) / (b.y() - a.y());
            const QPointF atCut = a + (b - a) * t;
            top.rect = QRectF(a.y() < b.y() ? a : atCut, a.y() < b.y() ? atCut : b);
            rest.rect = QRectF(a.y() < b.y() ? atCut : a, a.y() < b.y() ? b : atCut);
        } else {
            top.rect.setBottom(cut);
            rest.rect.setTop(cut);
            if (item.type == ObjectType::Text) {
                const int n = qMin(int(item.lines.size()), linesAbove(item, cut));
                // A text that fits above the cut prints whole there, at the top of its cell.
                top.lines = item.lines.mid(0, n);
                rest.lines = item.lines.mid(n);
                top.style.edit().vAlign = VAlign::Top;
                rest.style.edit().vAlign = VAlign::Top;
            }
        }
        // What crosses the cut grows with the lower part, so the cells of a row stay even.
        if (item.type == ObjectType::Line) {
            QPointF a = rest.rect.topLeft(), b = rest.rect.bottomRight();
            (a.y() > b.y() ? a : b).ry() += extra;
            rest.rect = QRectF(a, b);
        } else {
            rest.rect.setBottom(rest.rect.bottom() + extra);
        }
        rest.rect.translate(0, -cut);
        upper.items.append(top);
        upper.sources.append(source);
        lower.items.append(rest);
        lower.sources.append(source);
    }
    band = lower;
}

} // namespace fr
