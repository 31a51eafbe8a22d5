// Prepared pages -> QPainter. Everything is painted in the 1200 dpi reference units the text was
// measured in, scaled to the device, so every device shows the same lines at the same places.
#include "engine/output/render.h"
#include "engine/layout/textmeasure.h"
#include "engine/model/engineerror.h"
#include "engine/output/pdffile.h"
#include <QRawFont>
#include <QVarLengthArray>

namespace fr {

namespace {

QRectF toRef(const QRectF &mm)
{
    return QRectF(mm.x() * kRefPxPerMm, mm.y() * kRefPxPerMm, mm.width() * kRefPxPerMm,
                  mm.height() * kRefPxPerMm);
}

QPen pen(const QColor &color, double widthMm)
{
    QPen p(color, widthMm * kRefPxPerMm);
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// Frame sides of a page, gathered by pen and drawn together at the end: one stroke per pen
// instead of a pen change per side keeps PDF pages small and quick to write.
class FrameBatch
{
public:
    void add(const QRectF &r, const ReportObject &s)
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
            Group *g = groupFor(s.frameColor, side.side.width);
            g->lines.append(QLineF(side.a, side.b));
        }
    }

    void draw(QPainter &painter) const
    {
        for (const Group &g : m_groups) {
            painter.setPen(pen(g.color, g.width));
            painter.drawLines(g.lines);
        }
    }

private:
    struct Group
    {
        QColor color;
        double width;
        QList<QLineF> lines;
    };

    Group *groupFor(const QColor &color, double width)
    {
        for (Group &g : m_groups)
            if (g.color == color && g.width == width)
                return &g;
        m_groups.append({ color, width, {} });
        return &m_groups.last();
    }

    QList<Group> m_groups;
};

// One line at its baseline: straight from the cached glyphs, or through Qt's shaping when the
// font lacks a character (the measuring took the same way).
void drawLine(QPainter &painter, const FontSpec &font, const QString &line, double x,
              double baseline)
{
    QGlyphRun run;
    double width = 0;
    if (glyphLine(font, line, run, width))
        painter.drawGlyphRun(QPointF(x, baseline), run);
    else
        painter.drawText(QPointF(x, baseline), line);
}

void drawJustified(QPainter &painter, const FontSpec &font, const QString &line, double x,
                   double baseline, double width)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) {
        drawLine(painter, font, line, x, baseline);
        return;
    }
    double used = 0;
    for (const QString &w : words)
        used += textWidthPx(font, w);
    const double gap
        = qMax(textWidthPx(font, QStringLiteral(" ")), (width - used) / (words.size() - 1));
    for (const QString &w : words) {
        drawLine(painter, font, w, x, baseline);
        x += textWidthPx(font, w) + gap;
    }
}

// The page's plain text lines, gathered per font and colour and painted as one glyph run each:
// a PDF then gets one text object per font instead of one per line with its state changes.
class TextBatch
{
public:
    // False when the line cannot be batched (a character without a glyph).
    bool add(const FontSpec &font, const QColor &color, const QString &line, double x,
             double baseline)
    {
        QGlyphRun run;
        double width = 0;
        if (!glyphLine(font, line, run, width))
            return false;
        Group *g = groupFor(font, color, run.rawFont());
        const QList<QPointF> positions = run.positions();
        for (const QPointF &p : positions)
            g->positions.append(p + QPointF(x, baseline));
        g->glyphs.append(run.glyphIndexes());
        return true;
    }

    void draw(QPainter &painter) const
    {
        for (const Group &g : m_groups) {
            QGlyphRun run;
            run.setRawFont(g.raw);
            run.setGlyphIndexes(g.glyphs);
            run.setPositions(g.positions);
            painter.setPen(g.color);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
    }

private:
    struct Group
    {
        FontSpec font;
        QColor color;
        QRawFont raw;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };

    Group *groupFor(const FontSpec &font, const QColor &color, const QRawFont &raw)
    {
        for (Group &g : m_groups)
            if (g.font == font && g.color == color)
                return &g;
        m_groups.append({ font, color, raw, {}, {} });
        return &m_groups.last();
    }

    QList<Group> m_groups;
};

void drawText(QPainter &painter, const PreparedItem &item, FrameBatch &frames, TextBatch &texts)
{
    const ReportObject &s = *item.style;
    const QRectF r = toRef(item.rect);
    if (s.fill.alpha() > 0)
        painter.fillRect(r, s.fill);
    if (!item.lines.isEmpty()) {
        const double lineH = lineHeightPx(s.font);
        const double padX = kTextPadX * kRefPxPerMm, padY = kTextPadY * kRefPxPerMm;
        const QRectF inner = r.adjusted(padX, padY, -padX, -padY);
        const double textH = lineH * item.lines.size();
        double y = inner.top();
        if (s.vAlign == VAlign::Center)
            y = inner.top() + (inner.height() - textH) / 2;
        else if (s.vAlign == VAlign::Bottom)
            y = inner.bottom() - textH;
        QVarLengthArray<double, 4> widths;
        bool overflow = textH > r.height();
        for (const QString &line : item.lines) {
            widths.append(textWidthPx(s.font, line));
            overflow = overflow || widths.last() > r.width();
        }
        // Text that overflows is painted at once under a clip; the rest goes to the page batch.
        // Underlines belong to their own line, so those lines are painted at once too.
        const bool direct = overflow || s.font.underline;
        if (direct) {
            painter.save();
            painter.setClipRect(r, Qt::IntersectClip);
        }
        painter.setFont(referenceFont(s.font, painter.device()));
        painter.setPen(s.textColor);
        for (int i = 0; i < item.lines.size(); ++i, y += lineH) {
            const QString &line = item.lines[i];
            double x = inner.left();
            if (s.hAlign == HAlign::Center)
                x = inner.left() + (inner.width() - widths[i]) / 2;
            else if (s.hAlign == HAlign::Right)
                x = inner.right() - widths[i];
            const double baseline = y + ascentPx(s.font);
            if (s.hAlign == HAlign::Justify && i + 1 < item.lines.size())
                drawJustified(painter, s.font, line, inner.left(), baseline, inner.width());
            else if (direct || !texts.add(s.font, s.textColor, line, x, baseline))
                drawLine(painter, s.font, line, x, baseline);
        }
        if (direct)
            painter.restore();
    }
    frames.add(r, s);
}

} // namespace

void renderItems(QPainter &painter, const QVector<PreparedItem> &items, double pxPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pxPerMm / kRefPxPerMm, pxPerMm / kRefPxPerMm);
    FrameBatch frames;
    TextBatch texts;
    for (const PreparedItem &item : items) {
        switch (item.type) {
        case ObjectType::Text:
            drawText(painter, item, frames, texts);
            break;
        case ObjectType::Line:
            painter.setPen(pen(item.style->frameColor, item.style->lineWidth));
            painter.drawLine(toRef(item.rect).topLeft(), toRef(item.rect).bottomRight());
            break;
        case ObjectType::Rect: {
            const QRectF r = toRef(item.rect);
            if (item.style->fill.alpha() > 0)
                painter.fillRect(r, item.style->fill);
            if (item.style->lineWidth > 0) {
                painter.setPen(pen(item.style->frameColor, item.style->lineWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        }
    }
    texts.draw(painter);
    frames.draw(painter);
    painter.restore();
}

void renderPage(QPainter &painter, const PreparedPage &page, double pxPerMm)
{
    renderItems(painter, page.items, pxPerMm);
}

void paintNextPage(QPagedPaintDevice &device, QPainter &painter, const PreparedPage &page)
{
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Millimeter);
    const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                             QPageLayout::Millimeter);
    device.setPageLayout(layout);
    if (!painter.isActive()) {
        if (!painter.begin(&device))
            throw EngineError(QStringLiteral("Не удалось начать вывод страниц"));
    } else if (!device.newPage()) {
        throw EngineError(QStringLiteral("Не удалось начать новую страницу"));
    }
    renderPage(painter, page, device.logicalDpiX() / 25.4);
}

bool paintPages(QPagedPaintDevice &device, QPainter &painter, const PreparedReport &report,
                const QList<int> &pages, const std::function<bool(int)> &beforePage)
{
    for (int index : pages) {
        if (beforePage && !beforePage(index))
            return false;
        paintNextPage(device, painter, report.pages.at(index));
    }
    return true;
}

void paintPages(QPagedPaintDevice &device, const PreparedReport &report, const QList<int> &pages,
                const std::function<bool(int)> &beforePage)
{
    QPainter painter;
    paintPages(device, painter, report, pages, beforePage);
    if (painter.isActive())
        painter.end();
}

void writePdf(const PreparedReport &report, const QString &path)
{
    QList<int> all;
    for (int i = 0; i < report.pages.size(); ++i)
        all.append(i);
    writePdf(report, path, all);
}

void writePdf(const PreparedReport &report, const QString &path, const QList<int> &pages)
{
    PdfFile pdf(path);
    for (int index : pages)
        pdf.addPage(report.pages.at(index));
    pdf.commit();
}

} // namespace fr
