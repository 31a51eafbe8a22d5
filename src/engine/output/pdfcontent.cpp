// Canvas calls -> PDF operators. Glyphs go out as two-byte glyph numbers (Identity-H); a glyph that
// sits where the previous one's advance ends continues its string, any other starts a new one.
#include "engine/output/pdfcontent.h"
#include "engine/layout/textmeasure.h"
#include "engine/output/pdffonts.h"
#include "engine/output/pdfobjects.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace fr {

namespace {

// A glyph this close to where the previous one ends (reference pixels, 1/1200 inch) continues
// the string: closer than any device shows.
constexpr double kJoin = 0.3;

void colorComponent(QByteArray &out, int v)
{
    // Three decimals of v / 255, enough for 8-bit colour. A colour read from a file may be of a
    // kind whose components come out of range (an infinite extended alpha gives INT_MIN).
    v = std::clamp(v, 0, 255);
    const int n = (v * 1000 + 127) / 255;
    if (n >= 1000) {
        out.append('1');
        return;
    }
    if (n == 0) {
        out.append('0');
        return;
    }
    char buf[5] = { '.', char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10), 0 };
    int len = 4;
    while (buf[len - 1] == '0')
        --len;
    out.append(buf, len);
}

void appendColor(QByteArray &out, const QColor &c, const char *op)
{
    colorComponent(out, c.red());
    out.append(' ');
    colorComponent(out, c.green());
    out.append(' ');
    colorComponent(out, c.blue());
    out.append(op);
}

// A glyph number as the two bytes of a literal string, its delimiters, backslash and carriage
// return escaped (for the few glyphs written outside writeText's fast path).
void appendCode(QByteArray &out, quint32 glyph)
{
    for (const char b : { char(glyph >> 8), char(glyph) }) {
        if (b == '(' || b == ')' || b == '\\')
            out.append('\\').append(b);
        else if (b == '\r')
            out.append("\\r", 2);
        else
            out.append(b);
    }
}

} // namespace

PdfContent::PdfContent(PdfFontSet &fonts, QByteArray &out, double pageHeightPt)
    : m_fontSet(fonts)
    , m_out(out)
{
    m_out.resize(0);
    m_out.reserve(1 << 16);
    // 1200 dpi units from the top-left to points from the bottom-left.
    m_out.append(".06 0 0 -.06 0 ");
    number(pageHeightPt);
    m_out.append(" cm 2 J 0 j\n");
}

void PdfContent::number(double v)
{
    appendPdfNumber(m_out, v);
}

void PdfContent::numbers(std::initializer_list<double> values)
{
    bool first = true;
    for (double v : values) {
        if (!first)
            m_out.append(' ');
        first = false;
        number(v);
    }
}

void PdfContent::rect(const QRectF &r)
{
    numbers({ r.x(), r.y(), r.width(), r.height() });
    m_out.append(" re");
}

void PdfContent::setAlpha(int alpha)
{
    alpha = std::clamp(alpha, 0, 255); // see colorComponent
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    if (!m_alphas.contains(alpha))
        m_alphas.append(alpha);
    m_out.append("/A");
    number(alpha);
    m_out.append(" gs\n");
}

QByteArray PdfContent::graphicsStates() const
{
    QByteArray out;
    for (int alpha : m_alphas) {
        out.append("/A");
        appendPdfNumber(out, alpha);
        out.append("<</ca ");
        colorComponent(out, alpha);
        out.append("/CA ");
        colorComponent(out, alpha);
        out.append(">>");
    }
    return out;
}

void PdfContent::setFill(const QColor &color)
{
    setAlpha(color.alpha());
    if (color == m_fill)
        return;
    m_fill = color;
    appendColor(m_out, color, " rg\n");
}

void PdfContent::setStroke(const QColor &color, double width)
{
    setAlpha(color.alpha());
    if (color != m_stroke) {
        m_stroke = color;
        appendColor(m_out, color, " RG\n");
    }
    if (width != m_width) {
        m_width = width;
        number(width);
        m_out.append(" w\n");
    }
}

void PdfContent::fillRect(const QRectF &r, const QColor &color)
{
    setFill(color);
    rect(r);
    m_out.append(" f\n");
}

void PdfContent::strokeLines(const QList<QLineF> &lines, const QColor &color, double width)
{
    if (lines.isEmpty())
        return;
    setStroke(color, width);
    for (const QLineF &l : lines) {
        numbers({ l.x1(), l.y1() });
        m_out.append(" m ");
        numbers({ l.x2(), l.y2() });
        m_out.append(" l\n");
    }
    m_out.append("S\n");
}

void PdfContent::strokeRect(const QRectF &r, const QColor &color, double width)
{
    setStroke(color, width);
    rect(r);
    m_out.append(" S\n");
}

void PdfContent::drawGlyphs(const QRawFont &raw, const QColor &color, const QList<quint32> &glyphs,
                            const QList<QPointF> &positions, const QString &text)
{
    // A script no installed font covers can come back from shaping in a font that never loaded;
    // the painter draws nothing for it, and neither does the PDF.
    if (glyphs.isEmpty() || !raw.isValid())
        return;
    const int font = m_fontSet.fontFor(raw);
    if (m_fontSet.embeds(font)) {
        // Glyph 0 marks a character no font has: readers draw nothing for it, the preview and
        // paper its box (or whatever the font draws there), so it goes down as its outline.
        if (glyphs.contains(0)) {
            QList<quint32> missing;
            QList<QPointF> at;
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                if (glyphs[i] == 0) {
                    missing.append(0);
                    at.append(positions[i]);
                }
            drawOutlines(font, raw, color, missing, at);
        }
        writeText(font, raw.pixelSize(), color, glyphs, positions, text);
        return;
    }
    drawOutlines(font, raw, color, glyphs, positions);
    writeHiddenText(raw, glyphs, positions, text);
}

// The characters of glyphs drawn as paths go along unseen in a font that can be embedded, each
// where its glyph is and stretched to its advance, so the text can be found and copied as shown.
void PdfContent::writeHiddenText(const QRawFont &raw, const QList<quint32> &glyphs,
                                 const QList<QPointF> &positions, const QString &text)
{
    const QRawFont stand = m_fontSet.standIn(raw.pixelSize());
    const int font = m_fontSet.fontFor(stand);
    if (!m_fontSet.embeds(font))
        return;
    const auto glyphOf = [](const QRawFont &f, const QChar *chars, int units) -> quint32 {
        quint32 index[2] = {};
        int n = 2;
        return f.glyphIndexesForChars(chars, units, index, &n) && n == 1 ? index[0] : 0;
    };
    QList<quint32> hidden;
    QString spelt;
    QByteArray body;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Only the characters this run draws: a line can be shared among fonts.
        const quint32 drawn = glyphOf(raw, text.constData() + i, units);
        const qsizetype at = drawn ? glyphs.indexOf(drawn, from) : -1;
        const quint32 g = glyphOf(stand, text.constData() + i, units);
        if (at >= 0 && g) {
            from = at + 1;
            QPointF real, own;
            raw.advancesForGlyphIndexes(&drawn, &real, 1, QRawFont::UseDesignMetrics);
            stand.advancesForGlyphIndexes(&g, &own, 1, QRawFont::UseDesignMetrics);
            hidden.append(g);
            spelt.append(text.mid(i, units));
            appendPdfNumber(body, own.x() > 0 ? real.x() / own.x() : 1);
            body.append(" 0 0 -1 ");
            appendPdfNumber(body, positions[at].x());
            body.append(' ');
            appendPdfNumber(body, positions[at].y());
            body.append(" Tm(");
            appendCode(body, g);
            body.append(")Tj\n");
        }
        i += units - 1;
    }
    if (hidden.isEmpty())
        return;
    m_fontSet.use(font, hidden, spelt);
    if (!m_fonts.contains(font))
        m_fonts.append(font);
    m_out.append("BT 3 Tr /F");
    numbers({ double(font), stand.pixelSize() });
    m_out.append(" Tf\n");
    m_out.append(body);
    // The rendering mode outlasts the text object.
    m_out.append("0 Tr ET\n");
}

void PdfContent::writeText(int font, double size, const QColor &color, const QList<quint32> &glyphs,
                           const QList<QPointF> &positions, const QString &text)
{
    const float *advances = m_fontSet.use(font, glyphs, text);
    const quint32 glyphCount = m_fontSet.glyphCount(font);
    if (!m_fonts.contains(font))
        m_fonts.append(font);
    setFill(color);
    m_out.append("BT /F");
    numbers({ double(font), size });
    m_out.append(" Tf\n");
    // The worst case: every glyph starts a line of its own, escaped.
    const qsizetype at = m_out.size();
    const qsizetype room = glyphs.size() * (2 * kPdfNumberSize + 16) + 32;
    if (m_out.capacity() < at + room)
        m_out.reserve(qMax(2 * m_out.capacity(), at + room));
    m_out.resize(at + room);
    char *p = m_out.data() + at;
    const auto put = [&p](const char *s, size_t n) {
        std::memcpy(p, s, n);
        p += n;
    };
    bool open = false;
    double expectedX = 0, y = 0;
    // The start of the current line as written, in hundredths: moves are taken from it, so
    // rounding never adds up over a page.
    double lineX = 0, lineY = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const quint32 g = glyphs[i] < glyphCount ? glyphs[i] : 0;
        const QPointF at = positions[i];
        if (g == 0)
            continue;
        if (!open || std::abs(at.y() - y) > 0.01 || std::abs(at.x() - expectedX) > kJoin) {
            const double x = std::round(at.x() * 100) / 100, ly = std::round(at.y() * 100) / 100;
            if (open) {
                // Text space is upright, so down the page is negative there.
                put(")Tj\n", 4);
                p = putPdfNumber(p, x - lineX);
                *p++ = ' ';
                p = putPdfNumber(p, lineY - ly);
                put(" Td(", 4);
            } else {
                // Text space upright again inside the page's flipped one.
                put("1 0 0 -1 ", 9);
                p = putPdfNumber(p, x);
                *p++ = ' ';
                p = putPdfNumber(p, ly);
                put(" Tm(", 4);
            }
            open = true;
            lineX = x;
            lineY = ly;
            y = at.y();
            expectedX = at.x();
        }
        // A glyph number as the two bytes of a literal string: half the size of hex. The
        // string's delimiters and backslash are escaped, and a carriage return, which a reader
        // would take for a line end.
        for (const char b : { char(g >> 8), char(g) }) {
            if (b == '(' || b == ')' || b == '\\') {
                *p++ = '\\';
                *p++ = b;
            } else if (b == '\r') {
                put("\\r", 2);
            } else {
                *p++ = b;
            }
        }
        expectedX += advances[g] * size / 1000;
    }
    if (open)
        put(")Tj\n", 4);
    put("ET\n", 3);
    m_out.resize(p - m_out.constData());
}

void PdfContent::drawOutlines(int font, const QRawFont &raw, const QColor &color,
                              const QList<quint32> &glyphs, const QList<QPointF> &positions)
{
    setFill(color);
    // Each outline is written once, as a form, and placed where its glyph goes.
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const int form = m_fontSet.outlineForm(font, raw, glyphs[i]);
        if (!form)
            continue;
        if (!m_forms.contains(form))
            m_forms.append(form);
        m_out.append("q 1 0 0 1 ");
        numbers({ positions[i].x(), positions[i].y() });
        m_out.append(" cm /G");
        number(form);
        m_out.append(" Do Q\n");
    }
}

void PdfContent::pushClip(const QRectF &r)
{
    m_out.append("q ");
    rect(r);
    m_out.append(" W n\n");
}

void PdfContent::popClip()
{
    m_out.append("Q\n");
    // Q brings back the state from before q.
    m_fill = m_stroke = QColor();
    m_width = -1;
    m_alpha = -1;
}

} // namespace fr
