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

// A glyph number as the two bytes of a literal string, its delimiters, backslash and line ends
// escaped (for the few glyphs written outside writeText's fast path).
void appendCode(QByteArray &out, quint32 glyph)
{
    for (const char b : { char(glyph >> 8), char(glyph) }) {
        if (b == '(' || b == ')' || b == '\\')
            out.append('\\').append(b);
        else if (b == '\r')
            out.append("\\r", 2);
        else if (b == '\n')
            out.append("\\n", 2);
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

PdfContent::~PdfContent() = default;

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
    endText();
    setFill(color);
    rect(r);
    m_out.append(" f\n");
}

void PdfContent::strokeLines(const QList<QLineF> &lines, const QColor &color, double width)
{
    if (lines.isEmpty())
        return;
    endText();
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
    endText();
    setStroke(color, width);
    rect(r);
    m_out.append(" S\n");
}

void PdfContent::beginText()
{
    if (m_inText)
        return;
    m_out.append("BT\n");
    m_inText = true;
    m_lineKnown = false; // each text object starts at the identity
}

void PdfContent::endText()
{
    if (!m_inText)
        return;
    m_out.append("ET\n");
    m_inText = false;
}

void PdfContent::setFont(int font, double size)
{
    if (!m_fonts.contains(font))
        m_fonts.append(font);
    if (font == m_textFont && size == m_textSize)
        return;
    m_textFont = font;
    m_textSize = size;
    m_out.append("/F");
    numbers({ double(font), size });
    m_out.append(" Tf\n");
}

void PdfContent::drawGlyphs(const QRawFont &raw, const QColor &color, const QList<quint32> &glyphs,
                            const QList<QPointF> &positions, const QString &text,
                            const QList<int> &lengths)
{
    // A script no installed font covers can come back from shaping in a font that never loaded;
    // the painter draws nothing for it, and neither does the PDF.
    if (glyphs.isEmpty() || !raw.isValid())
        return;
    // Characters no font has: the renderer drew their boxes, the text layer gets them here.
    if (isBoxFont(raw)) {
        QList<Hidden> hidden;
        forEachGlyphText(glyphs.size(), text, lengths, [&](qsizetype i, QStringView chars) {
            quint32 g = glyphs[i];
            QPointF advance;
            raw.advancesForGlyphIndexes(&g, &advance, 1);
            hidden.append({ chars.toString(), positions[i], advance.x() });
        });
        writeHidden(hidden, raw.pixelSize());
        return;
    }
    // The hyphen a break added is shown and mapped as a plain one, which the readers that take
    // no ActualText join at a line's end; the word it breaks is marked with its whole text.
    if (text.contains(kAddedHyphen)) {
        QList<QPointF> advances(glyphs.size());
        raw.advancesForGlyphIndexes(glyphs.constData(), advances.data(), int(glyphs.size()),
                                    QRawFont::UseDesignMetrics);
        const QList<BrokenWord> words = brokenWords(positions, advances, text, lengths);
        QString plain = text;
        plain.replace(kAddedHyphen, QLatin1Char('-'));
        const int font = m_fontSet.fontFor(raw);
        if (m_fontSet.embeds(font) && !glyphs.contains(0))
            writeText(font, raw.pixelSize(), color, glyphs, positions, plain, lengths, words);
        else
            drawGlyphs(raw, color, glyphs, positions, plain, lengths);
        return;
    }
    const int font = m_fontSet.fontFor(raw);
    if (m_fontSet.embeds(font)) {
        if (!glyphs.contains(0)) {
            writeText(font, raw.pixelSize(), color, glyphs, positions, text, lengths);
            return;
        }
        // Glyph 0 marks a character no font has: readers draw nothing for it, the preview and
        // paper its box (or whatever the font draws there), so it goes down as its outline, and
        // its characters into the text layer where they stand among the others.
        QList<int> shares = lengths;
        if (shares.isEmpty())
            shares = QList<int>(glyphs.size(), text.size() == glyphs.size() ? 1 : 0);
        qsizetype at = 0;
        for (qsizetype from = 0; from < glyphs.size();) {
            qsizetype to = from, chars = 0;
            const bool missing = glyphs[from] == 0;
            for (; to < glyphs.size() && (glyphs[to] == 0) == missing; ++to)
                chars += to < shares.size() ? shares[to] : 0;
            const QList<quint32> part = glyphs.mid(from, to - from);
            const QList<QPointF> places = positions.mid(from, to - from);
            const QString spelt = text.mid(at, chars);
            const QList<int> partShares = shares.mid(from, to - from);
            if (missing) {
                QList<Hidden> hidden;
                forEachGlyphText(part.size(), spelt, partShares, [&](qsizetype i, QStringView c) {
                    quint32 g = 0;
                    QPointF advance;
                    raw.advancesForGlyphIndexes(&g, &advance, 1, QRawFont::UseDesignMetrics);
                    hidden.append({ c.toString(), places[i], advance.x() });
                });
                drawOutlines(font, raw, color, part, places);
                writeHidden(hidden, raw.pixelSize());
            } else {
                writeText(font, raw.pixelSize(), color, part, places, spelt, partShares);
            }
            at += chars;
            from = to;
        }
        return;
    }
    drawOutlines(font, raw, color, glyphs, positions);
    QList<Hidden> hidden;
    forEachGlyphText(glyphs.size(), text, lengths, [&](qsizetype i, QStringView chars) {
        quint32 g = glyphs[i];
        QPointF advance;
        raw.advancesForGlyphIndexes(&g, &advance, 1, QRawFont::UseDesignMetrics);
        hidden.append({ chars.toString(), positions[i], advance.x() });
    });
    writeHidden(hidden, raw.pixelSize());
}

// The canvas is given the added hyphen only where the item's next line follows in its run (the
// renderer makes an item's last line end with a plain one), so the glyph after it starts the
// rest of the word. Words of a justified line are drawn apart, without a blank between: a word
// ends where the next glyph does not start at its advance.
QList<PdfContent::BrokenWord> PdfContent::brokenWords(const QList<QPointF> &positions,
                                                      const QList<QPointF> &advances,
                                                      const QString &text,
                                                      const QList<int> &lengths)
{
    const qsizetype n = positions.size();
    QList<QStringView> chars(n);
    forEachGlyphText(n, text, lengths, [&](qsizetype i, QStringView c) { chars[i] = c; });
    // A glyph that carries on the one before (no characters of its own) stays in its word.
    const auto inWord = [&](qsizetype i) { return !chars[i].contains(QLatin1Char(' ')); };
    const auto sameLine = [&](qsizetype a, qsizetype b) {
        return std::abs(positions[a].y() - positions[b].y()) < 0.01;
    };
    const auto follows = [&](qsizetype b) { // glyph b goes on from the one before
        return sameLine(b - 1, b)
            && std::abs(positions[b - 1].x() + advances[b - 1].x() - positions[b].x()) < 1;
    };
    const auto isHyphen = [&](qsizetype i) { return chars[i] == QStringView(&kAddedHyphen, 1); };
    QList<BrokenWord> words;
    for (qsizetype h = 0; h < n; ++h) {
        if (!isHyphen(h))
            continue;
        qsizetype from = h;
        const qsizetype floor = words.isEmpty() ? 0 : words.last().to;
        while (from > floor && inWord(from - 1) && follows(from))
            --from;
        // The word goes on at the start of the next line, and past its end when a hyphen ends
        // that one too.
        qsizetype to = h + 1;
        while (to < n && !sameLine(to - 1, to) && inWord(to)) {
            ++to;
            while (to < n && follows(to) && inWord(to) && !isHyphen(to))
                ++to;
            if (to < n && follows(to) && isHyphen(to))
                ++to;
            else
                break;
        }
        // A word that goes on in other glyphs (of another font) keeps its plain hyphen, which
        // poppler's reading order and pdf.js's find still join.
        if (to == h + 1)
            continue;
        QString word;
        for (qsizetype i = from; i < to; ++i)
            word += chars[i];
        word.remove(kAddedHyphen);
        words.append({ from, to, word });
        h = to - 1;
    }
    return words;
}

// Calls use(i, chars) for each glyph that stands for characters of text, as lengths shares them
// out (a character per glyph without lengths, when the counts agree).
template<typename Use>
void PdfContent::forEachGlyphText(qsizetype glyphs, const QString &text, const QList<int> &lengths,
                                  Use use)
{
    if (lengths.isEmpty()) {
        if (text.size() == glyphs)
            for (qsizetype i = 0; i < glyphs; ++i)
                use(i, QStringView(text).mid(i, 1));
        return;
    }
    qsizetype at = 0;
    for (qsizetype i = 0; i < glyphs && i < lengths.size(); ++i) {
        if (lengths[i] > 0 && at + lengths[i] <= text.size())
            use(i, QStringView(text).mid(at, lengths[i]));
        at += lengths[i];
    }
}

// Characters that have no glyph of an embedded font to carry them (drawn as outlines, or as a
// box) go along unseen in the stand-in font, each where its glyph is and stretched to its
// advance, so the text can be found and copied as shown. A character the stand-in lacks gets a
// code of its own past the stand-in's glyphs, which the text layer maps to it.
void PdfContent::writeHidden(const QList<Hidden> &hidden, double pixelSize)
{
    if (hidden.isEmpty())
        return;
    const QRawFont stand = m_fontSet.standIn(pixelSize);
    const int font = m_fontSet.fontFor(stand);
    if (!m_fontSet.embeds(font))
        return;
    QList<quint32> glyphs;
    QList<int> lengths;
    QString spelt;
    QByteArray body;
    for (const Hidden &h : hidden) {
        quint32 index[2] = {};
        int n = 2;
        const bool one = h.text.size() <= 2 && h.text.toUcs4().size() == 1;
        quint32 g = one
                && stand.glyphIndexesForChars(h.text.constData(), int(h.text.size()), index, &n)
                && n == 1
            ? index[0]
            : 0;
        double own = 0;
        if (g) {
            QPointF adv;
            stand.advancesForGlyphIndexes(&g, &adv, 1, QRawFont::UseDesignMetrics);
            own = adv.x();
            glyphs.append(g);
            lengths.append(int(h.text.size()));
            spelt.append(h.text);
        } else {
            g = m_fontSet.codeFor(font, h.text);
            own = PdfFontSet::kCodeWidth * pixelSize / 1000;
        }
        appendPdfNumber(body, own > 0 && h.advance > 0 ? h.advance / own : 1);
        body.append(" 0 0 -1 ");
        appendPdfNumber(body, h.at.x());
        body.append(' ');
        appendPdfNumber(body, h.at.y());
        body.append(" Tm(");
        appendCode(body, g);
        body.append(")Tj\n");
    }
    if (!glyphs.isEmpty())
        m_fontSet.use(font, glyphs, spelt, lengths);
    beginText();
    setFont(font, stand.pixelSize());
    m_out.append("3 Tr\n");
    m_out.append(body);
    m_out.append("0 Tr\n");
    m_lineKnown = false; // the glyphs' matrices were stretched
}

void PdfContent::writeText(int font, double size, const QColor &color, const QList<quint32> &glyphs,
                           const QList<QPointF> &positions, const QString &text,
                           const QList<int> &lengths, const QList<BrokenWord> &words)
{
    // Each broken word's span opens before its first glyph and closes after its last.
    QList<QByteArray> opens;
    qsizetype marks = 0;
    for (const BrokenWord &w : words) {
        QByteArray open = "/Span<</ActualText<FEFF";
        for (const QChar c : w.word)
            open += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        open += ">>>BDC\n";
        marks += open.size() + 16;
        opens.append(open);
    }
    qsizetype nextWord = 0;
    const float *advances = m_fontSet.use(font, glyphs, text, lengths);
    const quint32 glyphCount = m_fontSet.glyphCount(font);
    // A slant Qt made up for a face that has none is made the same way here.
    const double slant = m_fontSet.slantOf(font);
    const bool simple = m_fontSet.isSimple(font);
    setFill(color);
    beginText();
    if (simple) {
        // The font goes down with the first shown glyph's slice; the size is set here.
        const auto first = std::find_if(glyphs.cbegin(), glyphs.cend(), [&](quint32 g) {
            return g != 0 && g < m_fontSet.glyphCount(font);
        });
        quint32 code = 0;
        setFont(first == glyphs.cend() ? font : m_fontSet.resourceOf(font, *first, code), size);
    } else {
        setFont(font, size);
    }
    // The worst case: every glyph starts a line of its own and a font of its own, escaped.
    const qsizetype at = m_out.size();
    const qsizetype room = glyphs.size() * (5 * kPdfNumberSize + 24) + 32 + marks;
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
    const auto closeWord = [&](qsizetype i) {
        if (nextWord >= words.size() || words[nextWord].to != i + 1)
            return;
        if (open)
            put(")Tj\n", 4);
        open = false;
        put("EMC\n", 4);
        ++nextWord;
    };
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (nextWord < words.size() && words[nextWord].from == i) {
            if (open)
                put(")Tj\n", 4);
            open = false;
            put(opens[nextWord].constData(), size_t(opens[nextWord].size()));
        }
        const quint32 g = glyphs[i] < glyphCount ? glyphs[i] : 0;
        const QPointF at = positions[i];
        if (g == 0) {
            closeWord(i);
            continue;
        }
        if (!open || std::abs(at.y() - y) > 0.01 || std::abs(at.x() - expectedX) > kJoin) {
            // Moves are taken from the start of the line as written, in hundredths, so
            // rounding never adds up over a page.
            const double x = std::round(at.x() * 100) / 100, ly = std::round(at.y() * 100) / 100;
            if (open)
                put(")Tj\n", 4);
            if (m_lineKnown && m_lineSlant == slant) {
                // Text space is upright, so down the page is negative there; a slanted line
                // matrix takes a rise along with it.
                const double rise = m_lineY - ly;
                p = putPdfNumber(p, x - m_lineX - slant * rise);
                *p++ = ' ';
                p = putPdfNumber(p, rise);
                put(" Td(", 4);
            } else {
                // Text space upright again inside the page's flipped one.
                put("1 0 ", 4);
                p = putPdfNumber(p, slant);
                put(" -1 ", 4);
                p = putPdfNumber(p, x);
                *p++ = ' ';
                p = putPdfNumber(p, ly);
                put(" Tm(", 4);
            }
            open = true;
            m_lineKnown = true;
            m_lineSlant = slant;
            m_lineX = x;
            m_lineY = ly;
            y = at.y();
            expectedX = at.x();
        }
        // A glyph number as the two bytes of a literal string (half the size of hex), or a Type 1
        // font's code in its slice, which may change the font in the middle of a string. The
        // string's delimiters and backslash are escaped, and the line ends, which readers take
        // apart.
        quint32 code = g;
        int bytes = 2;
        if (simple) {
            const int resource = m_fontSet.resourceOf(font, g, code);
            bytes = 1;
            if (resource != m_textFont) {
                put(")Tj ", 4);
                if (!m_fonts.contains(resource))
                    m_fonts.append(resource);
                m_textFont = resource;
                *p++ = '/';
                *p++ = 'F';
                p = putPdfNumber(p, resource);
                *p++ = ' ';
                p = putPdfNumber(p, size);
                put(" Tf(", 4);
            }
        }
        for (int k = bytes - 1; k >= 0; --k) {
            const char b = char(code >> (8 * k));
            if (b == '(' || b == ')' || b == '\\') {
                *p++ = '\\';
                *p++ = b;
            } else if (b == '\r') {
                put("\\r", 2);
            } else if (b == '\n') {
                put("\\n", 2); // Ghostscript drops a glyph whose code is a bare line feed
            } else {
                *p++ = b;
            }
        }
        expectedX += advances[g] * size / 1000;
        closeWord(i);
    }
    if (open)
        put(")Tj\n", 4);
    m_out.resize(p - m_out.constData());
}

void PdfContent::drawOutlines(int font, const QRawFont &raw, const QColor &color,
                              const QList<quint32> &glyphs, const QList<QPointF> &positions)
{
    endText();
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
    endText();
    m_out.append("q ");
    rect(r);
    m_out.append(" W n\n");
}

void PdfContent::popClip()
{
    endText();
    m_out.append("Q\n");
    // Q brings back the state from before q.
    m_fill = m_stroke = QColor();
    m_width = -1;
    m_alpha = -1;
    m_textFont = -1;
}

void PdfContent::finish()
{
    endText();
}

} // namespace fr
