// Widths grow in proportion to the font size (design metrics, no hinting), so for a text that does
// not wrap the first guess is the size scaled by how much it is too wide or tall; it is then
// lowered in quarter points until the lines fit. Quarter points keep the number of distinct fonts
// (and their caches) small.
#include "engine/layout/textfit.h"
#include "engine/layout/textmeasure.h"
#include <cmath>

namespace fr {

namespace {

constexpr double kStep = 0.25; // points
constexpr double kEps = 1e-6;

struct Need
{
    double width = 0, height = 0; // mm, padding included
};

Need needOf(const QVector<QString> &lines, const FontSpec &font)
{
    Need n;
    for (const QString &line : lines)
        n.width = qMax(n.width, textWidthMm(font, line));
    n.width += 2 * kTextPadX;
    n.height = lines.size() * lineHeightMm(font) + 2 * kTextPadY;
    return n;
}

bool fits(const Need &n, const ReportObject &o)
{
    return n.width <= o.rect.width() + kEps && (o.stretch || n.height <= o.rect.height() + kEps);
}

// The scale at which the needed size would just fit, from the parts that grow with the font.
double scaleFor(const Need &n, const ReportObject &o)
{
    double scale = 1;
    const double textW = n.width - 2 * kTextPadX, roomW = o.rect.width() - 2 * kTextPadX;
    if (textW > kEps && n.width > o.rect.width())
        scale = qMin(scale, roomW / textW);
    const double textH = n.height - 2 * kTextPadY, roomH = o.rect.height() - 2 * kTextPadY;
    if (!o.stretch && textH > kEps && n.height > o.rect.height())
        scale = qMin(scale, roomH / textH);
    return scale;
}

} // namespace

QVector<QString> fitText(const QString &text, const ReportObject &object, FontSpec &font)
{
    font = object.font;
    QVector<QString> lines = breakLines(text, font, object.rect.width(), object.wordWrap);
    if (!object.shrinkToFit || text.isEmpty())
        return lines;
    Need need = needOf(lines, font);
    if (fits(need, object))
        return lines;
    const double floor = qMin(object.font.size, kMinShrunkFontSize);
    // Wrapped lines break anew at every size, and a smaller font may need fewer of them than the
    // scale of today's lines says: such a text tries every size down from its own.
    double size = object.wordWrap
        ? object.font.size - kStep
        : std::floor(object.font.size * scaleFor(need, object) / kStep) * kStep;
    for (size = qBound(floor, size, object.font.size - kStep);; size -= kStep) {
        size = qMax(size, floor);
        font.size = size;
        lines = breakLines(text, font, object.rect.width(), object.wordWrap);
        need = needOf(lines, font);
        if (fits(need, object) || size <= floor)
            return lines;
    }
}

qsizetype fittedLineCount(const QString &text, const ReportObject &object, FontSpec &font)
{
    if (object.shrinkToFit && !text.isEmpty())
        return fitText(text, object, font).size();
    font = object.font;
    return lineCount(text, font, object.rect.width(), object.wordWrap);
}

ItemStyle styleOf(const ReportObject &object)
{
    ReportObject style = object;
    style.text.clear();
    return ItemStyle(style);
}

PreparedItem layoutObject(const ReportObject &object, const QString &text, const ItemStyle &style)
{
    PreparedItem item;
    item.type = object.type;
    item.rect = object.rect;
    item.style = style;
    if (object.type != ObjectType::Text)
        return item;
    FontSpec font;
    item.lines = fitText(text, object, font);
    if (!(font == object.font))
        item.style.edit().font = font;
    return item;
}

} // namespace fr
