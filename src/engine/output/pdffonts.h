#pragma once
// The fonts of a PDF being written: each font file the pages use, which of its glyphs they use and
// what characters those glyphs stand for. At the end every font goes into the file once, cut to
// those glyphs (HarfBuzz's subsetter keeps their numbers, so pages written earlier stay right),
// with a ToUnicode map that gives text extraction the characters back.
#include <QList>
#include <QRawFont>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace fr {

class PdfObjects;

class PdfFontSet
{
public:
    explicit PdfFontSet(PdfObjects &objects);
    ~PdfFontSet();
    // The font's index, and the number of the font object of a resource (see resourceOf).
    int fontFor(const QRawFont &raw);
    int objectOf(int resource) const;
    // False for a font with nothing to embed (neither TrueType nor CFF outlines, nor a Type 1
    // file found): its glyphs are drawn as paths instead, and it gets no font object.
    bool embeds(int font) const;
    // Whether the font goes in as a Type 1 font: one byte a glyph, in font objects of 256 codes
    // each, given out as the pages use the glyphs.
    bool isSimple(int font) const;
    // The page resource (/F<resource>) that shows the glyph, and its code there: the font itself
    // for a CID font (the code is the glyph number), the font's slice holding the glyph for a
    // Type 1 font.
    int resourceOf(int font, quint32 glyph, quint32 &code);
    // The object number of a form that fills the glyph's outline at raw's size, from the glyph's
    // origin, written to the file on first use; 0 for a glyph with no outline (a blank).
    int outlineForm(int font, const QRawFont &raw, quint32 glyph);
    // The font whose glyphs carry, unseen, the text of a font drawn as paths.
    QRawFont standIn(double pixelSize);
    // Records glyphs as used, with the characters they spell (shared out by lengths as
    // ItemCanvas::drawGlyphs says), and returns every glyph's advance in thousandths of the font
    // size as the font's widths say it (by glyph number; those of the glyphs given are known). A
    // glyph number the font does not have stands for 0, its missing glyph (see glyphCount).
    const float *use(int font, const QList<quint32> &glyphs, const QString &text,
                     const QList<int> &lengths);
    // A code past the font's glyphs that stands for text in its ToUnicode map, for characters no
    // glyph shows; it is kCodeWidth wide. The same text gets the same code.
    quint32 codeFor(int font, const QString &text);
    static constexpr int kCodeWidth = 500;
    // The slant Qt gives a face it shows as italic that is upright (0 for any other): the
    // horizontal shift per unit of height.
    double slantOf(int font) const;
    quint32 glyphCount(int font) const;
    void writeAll(); // throws EngineError when a font cannot be embedded

private:
    struct Font;
    void writeFont(Font &font, int index);
    void writeType1(Font &font, int index);

    PdfObjects &m_objects;
    std::vector<std::unique_ptr<Font>> m_fonts;
    // A page's text comes in reading order, its few fonts by turns: they answer without a key.
    static constexpr qsizetype kRecent = 8;
    QList<std::pair<QRawFont, int>> m_recent;
    QRawFont m_standIn;
};

} // namespace fr
