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
#include <algorithm>

namespace fr {

namespace {

QRectF toRef(const QRectF &mm)
{
    return QRectF(mm.x() * kRefPxPerMm, mm.y() * kRefPxPerMm, mm.width() * kRefPxPerMm,
                  mm.height() * kRefPxPerMm);
}

// The page's text, gathered and put down at the end in reading order: by the top of the item it
// belongs to, then by its left side, then line by line and left to right. Neighbouring runs of one
// font, colour and clip go to the canvas as one, so a PDF gets few state changes while its text
// comes out in the order a reader reads the page.
class TextBatch
{
public:
    void setItem(const QRectF &rect, const QRectF &clip)
    {
        m_top = rect.top();
        m_left = rect.left();
        m_clip = clip;
    }

    // False (nothing added) when the font lacks a character of the line.
    bool add(const FontSpec &font, const QColor &color, const QString &line, QPointF at,
             double &width)
    {
        const qsizetype from = m_glyphs.size();
        if (!appendGlyphLine(font, line, at, m_glyphs, m_positions, m_raw, width))
            return false;
        const qsizetype textFrom = m_text.size();
        m_text.append(line);
        append(m_raw, color, from, textFrom, -1, true);
        return true;
    }

    // A shaped run, with the characters of each glyph.
    void add(const QRawFont &raw, const QColor &color, const QList<quint32> &glyphs,
             const QList<QPointF> &positions, const QStringList &spelled)
    {
        const qsizetype from = m_glyphs.size(), textFrom = m_text.size();
        const qsizetype lengthFrom = m_lengths.size();
        m_glyphs.append(glyphs);
        m_positions.append(positions);
        for (const QString &s : spelled) {
            m_lengths.append(int(s.size()));
            m_text.append(s);
        }
        append(raw, color, from, textFrom, lengthFrom, false);
    }

    void draw(ItemCanvas &canvas)
    {
        m_order.resize(m_runs.size());
        for (qsizetype i = 0; i < m_order.size(); ++i)
            m_order[i] = i;
        const auto before = [this](qsizetype a, qsizetype b) {
            const Run &x = m_runs[a], &y = m_runs[b];
            if (x.top != y.top)
                return x.top < y.top;
            if (x.left != y.left)
                return x.left < y.left;
            return x.baseline != y.baseline ? x.baseline < y.baseline : x.start < y.start;
        };
        // Pages mostly come in reading order already.
        if (!std::is_sorted(m_order.begin(), m_order.end(), before))
            std::stable_sort(m_order.begin(), m_order.end(), before);
        QRectF clip;
        for (qsizetype k = 0; k < m_order.size();) {
            const Run &first = m_runs[m_order[k]];
            qsizetype end = k + 1;
            bool spelledApart = first.lengthFrom >= 0;
            while (end < m_order.size() && same(first, m_runs[m_order[end]])) {
                spelledApart = spelledApart || m_runs[m_order[end]].lengthFrom >= 0;
                ++end;
            }
            m_outGlyphs.resize(0);
            m_outPositions.resize(0);
            m_outText.resize(0);
            m_outLengths.resize(0);
            for (qsizetype n = k; n < end; ++n) {
                const Run &r = m_runs[m_order[n]];
                const qsizetype to = m_outGlyphs.size();
                m_outGlyphs.resize(to + r.glyphCount);
                m_outPositions.resize(to + r.glyphCount);
                std::copy_n(m_glyphs.cbegin() + r.glyphFrom, r.glyphCount,
                            m_outGlyphs.begin() + to);
                std::copy_n(m_positions.cbegin() + r.glyphFrom, r.glyphCount,
                            m_outPositions.begin() + to);
                m_outText.append(QStringView(m_text).mid(r.textFrom, r.textCount));
                if (spelledApart) {
                    for (qsizetype g = 0; g < r.glyphCount; ++g)
                        m_outLengths.append(r.lengthFrom < 0 ? 1 : m_lengths[r.lengthFrom + g]);
                }
            }
            if (first.clip != clip) {
                if (!clip.isNull())
                    canvas.popClip();
                clip = first.clip;
                if (!clip.isNull())
                    canvas.pushClip(clip);
            }
            canvas.drawGlyphs(m_fonts[first.font], first.color, m_outGlyphs, m_outPositions,
                              m_outText, m_outLengths);
            k = end;
        }
        if (!clip.isNull())
            canvas.popClip();
    }

    // Empties the batch and keeps its room for the next page.
    void clear()
    {
        m_runs.resize(0);
        m_glyphs.resize(0);
        m_positions.resize(0);
        m_text.resize(0);
        m_lengths.resize(0);
        if (m_fonts.size() > kKeptFonts)
            m_fonts.clear();
    }

private:
    // Where a run's glyphs, characters and their shares (lengthFrom -1: a character a glyph)
    // are in the batch's lists.
    struct Run
    {
        qsizetype font;
        QColor color;
        QRectF clip;
        double top, left;
        double baseline, start; // of the run's leftmost glyph
        qsizetype glyphFrom, glyphCount, textFrom, textCount, lengthFrom;
    };

    bool same(const Run &a, const Run &b) const
    {
        return a.font == b.font && a.color == b.color && a.clip == b.clip;
    }

    // leftToRight: the first glyph is the leftmost.
    void append(const QRawFont &raw, const QColor &color, qsizetype from, qsizetype textFrom,
                qsizetype lengthFrom, bool leftToRight)
    {
        if (m_glyphs.size() == from)
            return; // an empty line
        qsizetype font = m_fonts.size() - 1;
        while (font >= 0 && !(m_fonts[font] == raw))
            --font;
        if (font < 0) {
            font = m_fonts.size();
            m_fonts.append(raw);
        }
        double baseline = 0, start = 0;
        for (qsizetype i = from; i < (leftToRight ? from + 1 : m_positions.size()); ++i)
            if (i == from || m_positions[i].x() < start) {
                start = m_positions[i].x();
                baseline = m_positions[i].y();
            }
        m_runs.append({ font, color, m_clip, m_top, m_left, baseline, start, from,
                        m_glyphs.size() - from, textFrom, m_text.size() - textFrom, lengthFrom });
    }

    static constexpr qsizetype kKeptFonts = 32;
    QList<Run> m_runs;
    QList<QRawFont> m_fonts;
    QRawFont m_raw;
    QList<qsizetype> m_order;
    QList<quint32> m_glyphs, m_outGlyphs;
    QList<QPointF> m_positions, m_outPositions;
    QString m_text, m_outText;
    QList<int> m_lengths, m_outLengths;
    double m_top = 0, m_left = 0;
    QRectF m_clip;
};

// Characters no installed font has: each an empty box, drawn the same on every canvas (Qt's box
// engine paints a hollow box on screen but fills its outline in a PDF). The characters go to
// the batch in the box font all the same, for a PDF's text.
void drawMissingCharacters(ItemCanvas &canvas, TextBatch &batch, const QColor &color,
                           const QRawFont &box, const QList<quint32> &glyphs,
                           const QList<QPointF> &positions, const QStringList &spelled)
{
    const double em = box.unitsPerEm();
    for (const QPointF &p : positions)
        canvas.strokeRect(QRectF(p.x() + em * 0.1, p.y() - em * 0.75, em * 0.6, em * 0.75), color,
                          em / 16);
    batch.add(box, color, glyphs, positions, spelled);
}

// Puts a line down at its baseline, into the page's batch: straight from the cached glyphs, or
// through Qt's shaping when the font lacks a character (the measuring took the same way).
void drawLine(ItemCanvas &canvas, TextBatch &batch, const ReportObject &s, const QString &line,
              double x, double baseline)
{
    double width = 0;
    if (!batch.add(s.font, s.textColor, line, QPointF(x, baseline), width)) {
        // Qt gives a run per font, but runs can interleave (a word from another font between
        // two of the line's own): the glyphs go to the batch left to right, in pieces of one
        // run, so the text layer reads the line in its order.
        const QList<ShapedRun> runs = shapedLine(s.font, line);
        struct Place
        {
            double x;
            qsizetype run, glyph;
        };
        QList<Place> places;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            const QList<QPointF> positions = runs[r].glyphs.positions();
            for (qsizetype g = 0; g < positions.size(); ++g)
                places.append({ positions[g].x(), r, g });
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const Place &a, const Place &b) { return a.x < b.x; });
        for (qsizetype from = 0; from < places.size();) {
            qsizetype to = from;
            const ShapedRun &run = runs[places[from].run];
            const QList<quint32> runGlyphs = run.glyphs.glyphIndexes();
            const QList<QPointF> runPositions = run.glyphs.positions();
            QList<quint32> glyphs;
            QList<QPointF> positions;
            QStringList spelled;
            for (; to < places.size() && places[to].run == places[from].run; ++to) {
                glyphs.append(runGlyphs[places[to].glyph]);
                positions.append(runPositions[places[to].glyph] + QPointF(x, baseline));
                spelled.append(run.spelled[places[to].glyph]);
            }
            // Right-to-left text goes to the text layer in the order it is read; the glyphs'
            // places are their own.
            if (run.glyphs.isRightToLeft()) {
                std::reverse(glyphs.begin(), glyphs.end());
                std::reverse(positions.begin(), positions.end());
                std::reverse(spelled.begin(), spelled.end());
            }
            if (isBoxFont(run.glyphs.rawFont()))
                drawMissingCharacters(canvas, batch, s.textColor, run.glyphs.rawFont(), glyphs,
                                      positions, spelled);
            else
                batch.add(run.glyphs.rawFont(), s.textColor, glyphs, positions, spelled);
            from = to;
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

void drawJustified(ItemCanvas &canvas, TextBatch &batch, const ReportObject &s, const QString &line,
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
        // Text that overflows is clipped to its cell.
        texts.setItem(r, overflow ? r : QRectF());
        QString last;
        for (int i = 0; i < item.lines.size(); ++i, y += lineH) {
            const bool ends = i + 1 == item.lines.size();
            // A word whose rest is not in the item (a row split over pages) ends with a plain
            // hyphen: the added one tells the PDF that the next line goes on with the word.
            if (ends && item.lines[i].endsWith(kAddedHyphen))
                last = item.lines[i].chopped(1) + QLatin1Char('-');
            const QString &line = ends && !last.isEmpty() ? last : item.lines[i];
            double x = inner.left();
            if (s.hAlign == HAlign::Center)
                x = inner.left() + (inner.width() - widths[i]) / 2;
            else if (s.hAlign == HAlign::Right)
                x = inner.right() - widths[i];
            const double baseline = y + ascentPx(s.font);
            if (s.hAlign == HAlign::Justify && i + 1 < item.lines.size())
                drawJustified(canvas, texts, s, line, inner.left(), baseline, inner.width());
            else
                drawLine(canvas, texts, s, line, x, baseline);
        }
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
    // The paper as a standard size (A4) turned to the page's orientation: a landscape page given
    // as its own size would go to the printer as a custom one (Custom.297x210mm).
    const bool landscape = page.width > page.height;
    const QPageSize size(QSizeF(qMin(page.width, page.height), qMax(page.width, page.height)),
                         QPageSize::Millimeter);
    const QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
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
