// Prepared pages -> an ItemCanvas (QPainter or the PDF writer). Everything is painted in the 1200
// dpi reference units the text was measured in, scaled to the device, so every device shows the
// same lines at the same places.
#include "engine/output/render.h"
#include "engine/layout/textmeasure.h"
#include "engine/model/engineerror.h"
#include "engine/output/framebatch.h"
#include "engine/output/paintercanvas.h"
#include "engine/output/pdffile.h"
#include "engine/output/preparedfile.h"
#include <QRawFont>
#include <QVarLengthArray>

namespace fr {

namespace {

QRectF toRef(const QRectF &mm)
{
    return QRectF(mm.x() * kRefPxPerMm, mm.y() * kRefPxPerMm, mm.width() * kRefPxPerMm,
                  mm.height() * kRefPxPerMm);
}

// The page's plain text lines, gathered per font and colour and painted as one glyph run each:
// a PDF then gets one text object per font instead of one per line with its state changes.
class TextBatch
{
public:
    // False (nothing added) when the font lacks a character of the line.
    bool add(const FontSpec &font, const QColor &color, const QString &line, QPointF at,
             double &width)
    {
        Group &g = groupFor(font, color);
        if (!appendGlyphLine(font, line, at, g.glyphs, g.positions, g.raw, width))
            return false;
        g.text.append(line);
        return true;
    }

    void draw(ItemCanvas &canvas) const
    {
        for (const Group &g : m_groups)
            if (!g.glyphs.isEmpty())
                canvas.drawGlyphs(g.raw, g.color, g.glyphs, g.positions, g.text);
    }

    // Empties the groups and keeps their room for the next page.
    void clear()
    {
        if (m_groups.size() > kKeptGroups)
            m_groups.clear();
        for (Group &g : m_groups) {
            g.glyphs.resize(0);
            g.positions.resize(0);
            g.text.resize(0);
        }
        m_last = -1;
    }

private:
    struct Group
    {
        FontSpec font;
        QColor color;
        QRawFont raw;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QString text;
    };

    Group &groupFor(const FontSpec &font, const QColor &color)
    {
        if (m_last >= 0 && m_groups[m_last].font == font && m_groups[m_last].color == color)
            return m_groups[m_last];
        for (m_last = 0; m_last < m_groups.size(); ++m_last)
            if (m_groups[m_last].font == font && m_groups[m_last].color == color)
                return m_groups[m_last];
        m_groups.append({ font, color, {}, {}, {}, {} });
        return m_groups.last();
    }

    static constexpr qsizetype kKeptGroups = 16;
    QList<Group> m_groups;
    qsizetype m_last = -1;
};

// Characters no installed font has: each an empty box, drawn the same on every canvas (Qt's box
// engine paints a hollow box on screen but fills its outline in a PDF). The PDF's text keeps
// nothing for them, as for a character the font itself lacks.
void drawMissingCharacters(ItemCanvas &canvas, const QRawFont &box, const QColor &color,
                           const QList<QPointF> &positions)
{
    const double em = box.unitsPerEm();
    for (const QPointF &p : positions)
        canvas.strokeRect(QRectF(p.x() + em * 0.1, p.y() - em * 0.75, em * 0.6, em * 0.75), color,
                          em / 16);
}

// Puts a line down at its baseline: into the page's batch when it may wait (and the font has all
// its characters), else at once, straight from the cached glyphs or through Qt's shaping when the
// font lacks a character (the measuring took the same way).
void drawLine(ItemCanvas &canvas, TextBatch *batch, const ReportObject &s, const QString &line,
              double x, double baseline)
{
    double width = 0;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QRawFont raw;
    if (batch && batch->add(s.font, s.textColor, line, QPointF(x, baseline), width)) {
        // batched
    } else if (appendGlyphLine(s.font, line, QPointF(x, baseline), glyphs, positions, raw, width)) {
        canvas.drawGlyphs(raw, s.textColor, glyphs, positions, line);
    } else {
        for (const QGlyphRun &shaped : shapedLine(s.font, line)) {
            positions = shaped.positions();
            for (QPointF &p : positions)
                p += QPointF(x, baseline);
            if (isBoxFont(shaped.rawFont()))
                drawMissingCharacters(canvas, shaped.rawFont(), s.textColor, positions);
            else
                canvas.drawGlyphs(shaped.rawFont(), s.textColor, shaped.glyphIndexes(), positions,
                                  line);
        }
        width = textWidthPx(s.font, line);
    }
    if (s.font.underline) {
        const double thickness = underlineThicknessPx(s.font);
        canvas.fillRect(
            QRectF(x, baseline + underlineOffsetPx(s.font) - thickness / 2, width, thickness),
            s.textColor);
    }
}

void drawJustified(ItemCanvas &canvas, TextBatch *batch, const ReportObject &s, const QString &line,
                   double x, double baseline, double width)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) {
        drawLine(canvas, batch, s, line, x, baseline);
        return;
    }
    double used = 0;
    for (const QString &w : words)
        used += textWidthPx(s.font, w);
    const double gap
        = qMax(textWidthPx(s.font, QStringLiteral(" ")), (width - used) / (words.size() - 1));
    for (const QString &w : words) {
        drawLine(canvas, batch, s, w, x, baseline);
        x += textWidthPx(s.font, w) + gap;
    }
}

void drawText(ItemCanvas &canvas, const PreparedItem &item, FrameBatch &frames, TextBatch &texts)
{
    const ReportObject &s = *item.style;
    const QRectF r = toRef(item.rect);
    if (s.fill.alpha() > 0)
        canvas.fillRect(r, s.fill);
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
        if (overflow)
            canvas.pushClip(r);
        TextBatch *batch = overflow ? nullptr : &texts;
        for (int i = 0; i < item.lines.size(); ++i, y += lineH) {
            const QString &line = item.lines[i];
            double x = inner.left();
            if (s.hAlign == HAlign::Center)
                x = inner.left() + (inner.width() - widths[i]) / 2;
            else if (s.hAlign == HAlign::Right)
                x = inner.right() - widths[i];
            const double baseline = y + ascentPx(s.font);
            if (s.hAlign == HAlign::Justify && i + 1 < item.lines.size())
                drawJustified(canvas, batch, s, line, inner.left(), baseline, inner.width());
            else
                drawLine(canvas, batch, s, line, x, baseline);
        }
        if (overflow)
            canvas.popClip();
    }
    frames.add(r, s);
}

} // namespace

void drawItems(ItemCanvas &canvas, const QVector<PreparedItem> &items)
{
    // Kept from page to page: a long report's pages fill the room the first ones made.
    thread_local FrameBatch frames;
    thread_local TextBatch texts;
    frames.clear();
    texts.clear();
    for (const PreparedItem &item : items) {
        switch (item.type) {
        case ObjectType::Text:
            drawText(canvas, item, frames, texts);
            break;
        case ObjectType::Line: {
            const QRectF r = toRef(item.rect);
            canvas.strokeLines({ QLineF(r.topLeft(), r.bottomRight()) }, item.style->frameColor,
                               item.style->lineWidth * kRefPxPerMm);
            break;
        }
        case ObjectType::Rect: {
            const QRectF r = toRef(item.rect);
            if (item.style->fill.alpha() > 0)
                canvas.fillRect(r, item.style->fill);
            if (item.style->lineWidth > 0)
                canvas.strokeRect(r, item.style->frameColor, item.style->lineWidth * kRefPxPerMm);
            break;
        }
        }
    }
    texts.draw(canvas);
    frames.draw(canvas);
}

void renderItems(QPainter &painter, const QVector<PreparedItem> &items, double pxPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pxPerMm / kRefPxPerMm, pxPerMm / kRefPxPerMm);
    PainterCanvas canvas(painter);
    drawItems(canvas, items);
    painter.restore();
}

void renderPage(QPainter &painter, const PreparedPage &page, double pxPerMm)
{
    if (!page.packed.isEmpty()) {
        renderItems(painter, unpackedPage(page).items, pxPerMm);
        return;
    }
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

void writePdf(const PreparedReport &report, const QString &path, const PdfInfo &info)
{
    QList<int> all;
    for (int i = 0; i < report.pages.size(); ++i)
        all.append(i);
    writePdf(report, path, all, info);
}

void writePdf(const PreparedReport &report, const QString &path, const QList<int> &pages,
              const PdfInfo &info)
{
    PdfFile pdf(path, info);
    for (int index : pages)
        pdf.addPage(unpackedPage(report.pages.at(index)));
    pdf.commit();
}

} // namespace fr
