// Font metrics come from a 1200 dpi image that never changes, glyph advances from the font's
// design metrics at that size; both are cached per font.
#include "engine/layout/textmeasure.h"
#include "engine/layout/hyphenation.h"
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QRawFont>
#include <QTextLayout>
#include <array>
#include <memory>

namespace fr {

namespace {

const QImage &referenceDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kRefDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

QString fontKey(const FontSpec &s)
{
    return s.family + QLatin1Char('|') + QString::number(s.size) + QLatin1Char('|')
        + QLatin1Char(s.bold ? 'b' : '-') + QLatin1Char(s.italic ? 'i' : '-')
        + QLatin1Char(s.underline ? 'u' : '-');
}

QFont shapingFont(const FontSpec &fontSpec)
{
    FontSpec plain = fontSpec;
    plain.underline = false;
    return referenceFont(plain, &referenceDevice());
}

// One font at the reference size: Qt's metrics for the fallback, the raw font and a per-character
// glyph cache for the direct path.
class ReferenceFont
{
public:
    explicit ReferenceFont(const FontSpec &fontSpec)
        : font(shapingFont(fontSpec))
        , metrics(referenceFont(fontSpec, &referenceDevice()), &referenceDevice())
        // Resolved for the reference device, the raw font shares the metrics' font engine;
        // for the screen it would make fontconfig match and open the face once more per font.
        , raw(QRawFont::fromFont(QFont(referenceFont(fontSpec, &referenceDevice()),
                                       &referenceDevice())))
        , underline(fontSpec.underline)
    {
        if (raw.isValid())
            raw.setPixelSize(fontSpec.size * kRefDpi / 72.0);
        // Qt looks the font engine up on every metrics call: rows ask thousands of times.
        height = metrics.height();
        ascent = metrics.ascent();
    }

    // Appends the glyphs placed from origin; on a missing glyph the lists are left as they were.
    bool append(const QString &text, QPointF origin, QList<quint32> &glyphs,
                QList<QPointF> &positions, double &width)
    {
        width = 0;
        if (!raw.isValid())
            return false;
        const qsizetype start = glyphs.size();
        glyphs.resize(start + text.size());
        positions.resize(start + text.size());
        quint32 *g = glyphs.data() + start;
        QPointF *p = positions.data() + start;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const Glyph *glyph = this->glyph(text[i].unicode());
            if (!glyph) {
                glyphs.resize(start);
                positions.resize(start);
                return false;
            }
            g[i] = glyph->index;
            p[i] = QPointF(origin.x() + width, origin.y());
            width += glyph->advance;
        }
        return true;
    }

    // The sum of the advances; false when a glyph is missing.
    bool measure(const QString &text, double &width)
    {
        width = 0;
        if (!raw.isValid())
            return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const Glyph *g = glyph(text[i].unicode());
            if (!g)
                return false;
            width += g->advance;
        }
        return true;
    }

    // Whether Qt takes none of the characters this font lacks from other fonts, for a line that
    // has such a character.
    bool lacksFallback(const QString &text);

    QFont font; // for shaping, without the underline
    QFontMetricsF metrics;
    QRawFont raw;
    bool underline;
    double height = 0, ascent = 0;

private:
    struct Glyph
    {
        quint32 index = 0;
        double advance = 0;
        bool known = false, present = false;
    };

    const Glyph *glyph(char16_t c)
    {
        Glyph &g = c < m_low.size() ? m_low[c] : m_high[c];
        if (!g.known) {
            g.known = true;
            // Surrogates, control characters and right-to-left letters (the glyph cache lays
            // everything out left to right) need Qt's shaping.
            const QChar::Direction direction = QChar::direction(c);
            if (QChar::isSurrogate(c) || c < 0x20 || direction == QChar::DirR
                || direction == QChar::DirAL)
                return nullptr;
            // The hyphen a break adds is drawn as the plain one.
            const QChar ch(c == kAddedHyphen.unicode() ? u'-' : c);
            int n = 1;
            quint32 index = 0;
            if (raw.glyphIndexesForChars(&ch, 1, &index, &n) && n == 1 && index != 0) {
                QPointF advance;
                raw.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::UseDesignMetrics);
                g.index = index;
                g.advance = advance.x();
                g.present = true;
            }
        }
        return g.present ? &g : nullptr;
    }

    std::array<Glyph, 0x500> m_low {}; // Latin and Cyrillic
    QHash<char16_t, Glyph> m_high;
    int m_fallsBack = -1; // unknown until a line lacks a character
};

double shapeWithOwnFallback(const ReferenceFont &f, const QString &text, QList<ShapedRun> &out,
                            const QString &spelling = {});

// The same font; the family's text is compared only when the two do not share it (the items of one
// template object do).
bool sameFont(const FontSpec &a, const FontSpec &b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic
        && a.underline == b.underline
        && (a.family.constData() == b.family.constData() || a.family == b.family);
}

ReferenceFont &fontFor(const FontSpec &fontSpec)
{
    // Rows ask for the same few fonts over and over, column after column: the last few answer
    // without a key. Fonts belong to the thread that made them.
    struct Recent
    {
        FontSpec asked;
        ReferenceFont *font = nullptr;
    };
    thread_local std::array<Recent, 8> recent;
    thread_local size_t next = 0;
    for (const Recent &r : recent)
        if (r.font && sameFont(r.asked, fontSpec))
            return *r.font;
    thread_local QHash<QString, std::shared_ptr<ReferenceFont>> cache;
    const QString key = fontKey(fontSpec);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<ReferenceFont>(fontSpec));
    recent[next] = { fontSpec, it->get() };
    next = (next + 1) % recent.size();
    return *it->get();
}

} // namespace

QFont referenceFont(const FontSpec &fontSpec, const QPaintDevice *device)
{
    // Qt makes a bold up for a face lighter than bold when it draws it small (the preview's
    // scaled pages), smeared into blobs there, but not at the size a PDF is written from: report
    // fonts are drawn as their faces are, on every device. Qt reads this as it makes each font,
    // and every report font is asked for here first.
    static const bool asTheyAre = qputenv("QT_NO_SYNTHESIZED_BOLD", "1");
    Q_UNUSED(asTheyAre);
    QFont font(fontSpec.family);
    double pt = fontSpec.size;
    if (device && device->logicalDpiY() > 0)
        pt = fontSpec.size * kRefDpi / device->logicalDpiY();
    font.setPointSizeF(pt);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    // Hinting would fit glyphs to each device's pixel grid and change advances per device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

const QFontMetricsF &referenceMetrics(const FontSpec &fontSpec)
{
    return fontFor(fontSpec).metrics;
}

double lineHeightPx(const FontSpec &fontSpec)
{
    return fontFor(fontSpec).height;
}

double ascentPx(const FontSpec &fontSpec)
{
    return fontFor(fontSpec).ascent;
}

double textWidthPx(const FontSpec &fontSpec, const QString &text)
{
    ReferenceFont &f = fontFor(fontSpec);
    double w = 0;
    if (f.measure(text, w))
        return w;
    QString shown = text;
    shown.replace(kAddedHyphen, QLatin1Char('-')); // as shapedLine draws it
    if (f.lacksFallback(shown)) {
        QList<ShapedRun> runs;
        return shapeWithOwnFallback(f, shown, runs);
    }
    return f.metrics.horizontalAdvance(shown);
}

bool appendGlyphLine(const FontSpec &fontSpec, const QString &text, QPointF origin,
                     QList<quint32> &glyphs, QList<QPointF> &positions, QRawFont &font,
                     double &widthPx)
{
    ReferenceFont &f = fontFor(fontSpec);
    if (!f.append(text, origin, glyphs, positions, widthPx))
        return false;
    font = f.raw;
    return true;
}

namespace {

// Qt's shaping of a piece of a line in one font, its runs appended with their glyphs placed from
// x on the baseline, each glyph with the characters it stands for (every character goes to the
// first glyph of its cluster, as spelling has them when given: the text with the characters
// shaping would not show replaced one for one); returns the piece's advance.
double shapePiece(const QFont &font, const QString &text, double x, QList<ShapedRun> &out,
                  const QString &spelling = {})
{
    QTextLayout layout(text, font, &referenceDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e7); // one line however long (the layout's widths stop near 3e7)
    layout.endLayout();
    if (!line.isValid())
        return 0;
    line.setPosition(QPointF(0, 0));
    const qsizetype first = out.size();
    for (const QGlyphRun &run : layout.glyphRuns())
        out.append({ run, QStringList(run.glyphIndexes().size()) });
    for (qsizetype i = 0; i < text.size();) {
        const int units
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                               : 1;
        const QList<QGlyphRun> parts = layout.glyphRuns(int(i), units);
        const QGlyphRun *part = nullptr;
        for (const QGlyphRun &p : parts)
            if (!p.glyphIndexes().isEmpty()) {
                part = &p;
                break;
            }
        for (qsizetype k = first; part && k < out.size(); ++k) {
            if (!(out[k].glyphs.rawFont() == part->rawFont()))
                continue;
            const QList<quint32> glyphs = out[k].glyphs.glyphIndexes();
            const QList<QPointF> positions = out[k].glyphs.positions();
            const QPointF at = part->positions().first();
            const qsizetype j = [&] {
                for (qsizetype n = 0; n < glyphs.size(); ++n)
                    if (glyphs[n] == part->glyphIndexes().first()
                        && qAbs(positions[n].x() - at.x()) < 0.01
                        && qAbs(positions[n].y() - at.y()) < 0.01)
                        return n;
                return qsizetype(-1);
            }();
            if (j >= 0) {
                out[k].spelled[j] += (spelling.isEmpty() ? text : spelling).mid(i, units);
                part = nullptr;
            }
        }
        i += units;
    }
    for (qsizetype k = first; k < out.size(); ++k) {
        QList<QPointF> positions = out[k].glyphs.positions();
        for (QPointF &p : positions)
            p += QPointF(x, -line.ascent());
        out[k].glyphs.setPositions(positions);
    }
    return line.horizontalAdvance();
}

// Qt takes no characters from other fonts for a symbol font (Standard Symbols PS has no
// Cyrillic, and its letters went missing): such a font's line is cut into pieces it has and
// pieces it lacks, and the latter are shaped in the ordinary sans serif, which falls back as
// every other font does.
bool ReferenceFont::lacksFallback(const QString &text)
{
    if (m_fallsBack >= 0 || !raw.isValid())
        return m_fallsBack == 0;
    const QList<uint> chars = text.toUcs4();
    for (uint c : chars) {
        if (c < 0x20 || raw.supportsCharacter(c))
            continue;
        QList<ShapedRun> runs;
        shapePiece(font, QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1), 0, runs);
        m_fallsBack = 1;
        for (const ShapedRun &r : runs)
            if (r.glyphs.glyphIndexes().contains(0)
                && r.glyphs.rawFont().familyName() == raw.familyName())
                m_fallsBack = 0;
        return m_fallsBack == 0;
    }
    return false;
}

// The pieces of a line as lacksFallback cuts it, shaped one after another.
double shapeWithOwnFallback(const ReferenceFont &f, const QString &text, QList<ShapedRun> &out,
                            const QString &spelling)
{
    QFont other = f.font;
    other.setFamilies({ QStringLiteral("Sans Serif") });
    double x = 0;
    qsizetype from = 0;
    bool has = true;
    const auto flush = [&](qsizetype to) {
        if (to > from)
            x += shapePiece(has ? f.font : other, text.mid(from, to - from), x, out,
                            spelling.isEmpty() ? QString() : spelling.mid(from, to - from));
        from = to;
    };
    for (qsizetype i = 0; i < text.size();) {
        const bool pair
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const bool present = c < 0x20 || f.raw.supportsCharacter(c);
        if (present != has) {
            flush(i);
            has = present;
        }
        i += pair ? 2 : 1;
    }
    flush(text.size());
    return x;
}

} // namespace

QList<ShapedRun> shapedLine(const FontSpec &fontSpec, const QString &text)
{
    ReferenceFont &f = fontFor(fontSpec);
    QList<ShapedRun> runs;
    // Shaping would hide a soft hyphen: the one a break adds is shown as '-' and spelled as
    // itself.
    QString shown = text;
    shown.replace(kAddedHyphen, QLatin1Char('-'));
    const QString spelling = shown == text ? QString() : text;
    if (f.lacksFallback(shown))
        shapeWithOwnFallback(f, shown, runs, spelling);
    else
        shapePiece(shapingFont(fontSpec), shown, 0, runs, spelling);
    return runs;
}

double underlineOffsetPx(const FontSpec &fontSpec)
{
    return fontFor(fontSpec).metrics.underlinePos();
}

double underlineThicknessPx(const FontSpec &fontSpec)
{
    return fontFor(fontSpec).metrics.lineWidth();
}

double lineHeightMm(const FontSpec &fontSpec)
{
    return lineHeightPx(fontSpec) / kRefPxPerMm;
}

double textWidthMm(const FontSpec &fontSpec, const QString &text)
{
    return textWidthPx(fontSpec, text) / kRefPxPerMm;
}

namespace {

// A text longer than this many lines is cut: no band can be taller than a page anyway, and a
// runaway value must not cost unbounded time or memory.
constexpr int kMaxLines = 1000;

double charWidthPx(const FontSpec &fontSpec, QChar c)
{
    return textWidthPx(fontSpec, QString(c));
}

// The last place in word[start, end] where the hyphenation patterns allow a break and the piece
// from start with its hyphen fits in maxPx; 0 when there is none.
int lastAllowedCut(const QString &word, const QVector<int> &points, int start, int end,
                   const FontSpec &fontSpec, double maxPx)
{
    for (qsizetype k = points.size() - 1; k >= 0; --k) {
        const int p = points[k];
        if (p > end)
            continue;
        if (p <= start)
            break;
        if (textWidthPx(fontSpec, word.mid(start, p - start) + QLatin1Char('-')) <= maxPx)
            return p;
    }
    return 0;
}

// Widths add up glyph by glyph (no kerning), so a line's width is the sum of its words and blanks.
void wrapParagraph(const QString &para, const FontSpec &fontSpec, double maxPx,
                   QVector<QString> &out)
{
    if (textWidthPx(fontSpec, para) <= maxPx) {
        out.append(para);
        return;
    }
    const double space = textWidthPx(fontSpec, QStringLiteral(" "));
    QString line;
    double lineW = 0;
    const QStringList words = para.split(QLatin1Char(' '));
    for (const QString &word : words) {
        if (out.size() >= kMaxLines)
            return;
        const double w = textWidthPx(fontSpec, word);
        if (!line.isEmpty() && lineW + space + w <= maxPx) {
            line += QLatin1Char(' ') + word;
            lineW += space + w;
            continue;
        }
        if (!line.isEmpty())
            out.append(line);
        if (w <= maxPx) {
            line = word;
            lineW = w;
            continue;
        }
        // A word wider than the line is cut after its last hyphen that fits, else at the last
        // place Russian hyphenation allows with a hyphen added, else between characters with a
        // hyphen added, with at least one character per line.
        const QVector<int> points = hyphenationPoints(word);
        int start = 0;
        double acc = 0;
        for (int i = 0; i < word.size() && out.size() < kMaxLines; ++i) {
            const double cw = charWidthPx(fontSpec, word[i]);
            if (i > start && acc + cw > maxPx) {
                const qsizetype hyphen = word.lastIndexOf(QLatin1Char('-'), i - 1);
                const int allowed
                    = hyphen > start ? 0 : lastAllowedCut(word, points, start, i, fontSpec, maxPx);
                int cut = hyphen > start ? int(hyphen) + 1 : (allowed > 0 ? allowed : i);
                QString piece = word.mid(start, cut - start);
                if (allowed > 0)
                    piece += kAddedHyphen;
                else if (hyphen <= start) {
                    const double hyphenW = charWidthPx(fontSpec, QLatin1Char('-'));
                    double pieceW = acc;
                    // No single letter is left to begin the next line.
                    const bool lastLetter = word.size() - cut == 1 && cut - start > 2;
                    while (cut - start > 1 && (pieceW + hyphenW > maxPx || lastLetter && cut == i))
                        pieceW -= charWidthPx(fontSpec, word[--cut]);
                    piece = word.mid(start, cut - start);
                    if (pieceW + hyphenW <= maxPx)
                        piece += kAddedHyphen;
                }
                out.append(piece);
                start = cut;
                acc = 0;
                for (int k = cut; k < i; ++k)
                    acc += charWidthPx(fontSpec, word[k]);
            }
            acc += cw;
        }
        line = word.mid(start);
        lineW = acc;
    }
    out.append(line);
}

double roomPx(double widthMm)
{
    return qMax(0.0, widthMm - 2 * kTextPadX) * kRefPxPerMm;
}

// Most cells are one short line: no splitting, one measurement at most.
bool staysOneLine(const QString &text, const FontSpec &fontSpec, double maxPx, bool wrap)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))
        && (!wrap || textWidthPx(fontSpec, text) <= maxPx);
}

} // namespace

qsizetype lineCount(const QString &text, const FontSpec &fontSpec, double widthMm, bool wrap)
{
    if (!text.contains(kAddedHyphen) && staysOneLine(text, fontSpec, roomPx(widthMm), wrap))
        return 1;
    return breakLines(text, fontSpec, widthMm, wrap).size();
}

QVector<QString> breakLines(const QString &text, const FontSpec &fontSpec, double widthMm,
                            bool wrap)
{
    const double maxPx = roomPx(widthMm);
    // A soft hyphen of the text's own would be drawn as a hyphen wherever it stands: the breaks
    // are the layout's to choose.
    if (text.contains(kAddedHyphen)) {
        QString plain = text;
        return breakLines(plain.remove(kAddedHyphen), fontSpec, widthMm, wrap);
    }
    if (staysOneLine(text, fontSpec, maxPx, wrap))
        return { text };
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    const QStringList paras = clean.split(QLatin1Char('\n'));
    QVector<QString> out;
    if (!wrap) {
        for (const QString &p : paras.mid(0, kMaxLines))
            out.append(p);
        return out;
    }
    for (const QString &p : paras) {
        if (out.size() >= kMaxLines)
            break;
        wrapParagraph(p, fontSpec, maxPx, out);
    }
    if (out.size() > kMaxLines)
        out.resize(kMaxLines);
    return out;
}

bool isBoxFont(const QRawFont &raw)
{
    return raw.isValid() && raw.fontTable("head").isEmpty() && raw.fontTable("CFF ").isEmpty()
        && raw.styleName().isEmpty();
}

} // namespace fr
