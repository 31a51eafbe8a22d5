// Font tables (QRawFont) -> hb-subset with the glyph numbers kept -> CIDFontType2 (or CFF-based
// CIDFontType0) with Identity-H encoding, widths, descriptor and ToUnicode CMap.
#include "engine/output/pdffonts.h"
#include "engine/layout/textmeasure.h"
#include "engine/model/engineerror.h"
#include "engine/output/pdfobjects.h"
#include "engine/output/type1font.h"
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <cmath>
#include <hb-subset.h>
#include <hb.h>
#include <map>

namespace fr {

// Gathers, while pages are drawn, which glyphs of each font are used and what characters they
// stand for, and embeds the fonts cut to those glyphs at the end. fontFor() turns a QRawFont into
// an index into m_fonts; use(), resourceOf(), codeFor() and outlineForm() then fill that entry,
// whose main vectors are sized once and indexed by glyph number. writeAll() reads them back,
// through writeType1() or writeFont(). Font object numbers are reserved early, so pages can refer
// to fonts that are written after them.
struct PdfFontSet::Font
{
    QRawFont raw;
    QString key; // fontKey(raw)
    int object = 0; // the Type0 font; 0 when the font is drawn as paths
    // By glyph number: the advance in thousandths of the size (negative until known), the
    // character it stands for (0 until known), whether a page uses it.
    std::vector<float> advances;
    std::vector<char32_t> unicode;
    std::vector<bool> used;
    QHash<quint32, QString> ligatures; // glyphs that stand for more than one character
    QStringList codes; // codeFor's texts, from the code after the last glyph
    QHash<QString, quint32> codeOf;
    double slant = 0;
    // A Type 1 font: its file, each glyph's slice and code (slice * 256 + code, -1 until given),
    // the glyphs of each slice by code and the slices' font objects.
    std::unique_ptr<Type1Font> type1;
    std::vector<qint32> simpleCode;
    std::vector<std::vector<quint32>> slices;
    std::vector<int> sliceObjects;
    // Glyphs drawn as outlines, by pixel size (hundredths) and glyph: their form objects.
    QHash<quint64, int> forms;
};

namespace {

// The size is left out of the key, so a face drawn at 10 and at 20 pixels shares one entry and is
// embedded once.
QString fontKey(const QRawFont &raw)
{
    // The box engine has no family to ask for (familyName() reads past an empty list).
    if (isBoxFont(raw))
        return QStringLiteral("|box");
    return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|')
        + QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
}

// Reads a big-endian number, or 0 past the table's end. A missing or short table therefore reads
// as zeros, and callers pick their defaults from that. The offset must not be negative.
quint16 be16(const QByteArray &t, int at)
{
    return at + 2 <= t.size() ? quint16((uchar(t[at]) << 8) | uchar(t[at + 1])) : 0;
}

qint16 sbe16(const QByteArray &t, int at)
{
    return qint16(be16(t, at));
}

// The PostScript name (name id 6), from the Windows Unicode or the Macintosh record.
QByteArray postScriptName(const QRawFont &raw)
{
    const QByteArray t = raw.fontTable("name");
    const int count = be16(t, 2), strings = be16(t, 4);
    for (int i = 0; i < count; ++i) {
        // Records start at byte 6 and take 12 bytes each; a record's string offset counts from the
        // start of the string storage, read above from byte 4.
        const int rec = 6 + i * 12;
        const int platform = be16(t, rec), id = be16(t, rec + 6);
        const int length = be16(t, rec + 8), offset = strings + be16(t, rec + 10);
        if (id != 6 || offset + length > t.size())
            continue;
        QByteArray name;
        // The Windows record holds big-endian UTF-16; a PostScript name is ASCII, so the low byte
        // of each unit is the character.
        if (platform == 3)
            for (int k = 0; k + 1 < length; k += 2)
                name.append(char(be16(t, offset + k)));
        else if (platform == 1)
            name = t.mid(offset, length);
        else
            continue;
        // Blanks, control characters and PDF delimiters are dropped because writeFont() puts the
        // name behind a '/' without escaping it.
        QByteArray clean;
        for (char c : name)
            if (c > 32 && c < 127 && !QByteArray("[](){}<>/%#").contains(c))
                clean.append(c);
        if (!clean.isEmpty())
            return clean;
    }
    QByteArray fallback = raw.familyName().toLatin1() + '-' + raw.styleName().toLatin1();
    fallback.replace(' ', "");
    return fallback;
}

// The font's tables as HarfBuzz asks for them. The subsetter keeps pointers into a table after
// it has let go of its blob, so every table read stays here until the face is gone.
struct FontTables
{
    const QRawFont *raw;
    std::map<hb_tag_t, QByteArray> read;
};

hb_blob_t *tableOf(hb_face_t *, hb_tag_t tag, void *userData)
{
    auto *tables = static_cast<FontTables *>(userData);
    // HarfBuzz passes tag 0 to ask for the whole font file; the empty blob makes it work from
    // single tables.
    if (tag == 0)
        return hb_blob_get_empty();
    auto found = tables->read.find(tag);
    if (found == tables->read.end()) {
        // The tag packs four letters, the first in the highest byte; fontTable() wants them as a
        // terminated string.
        const char name[5] = { char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0 };
        found = tables->read.emplace(tag, tables->raw->fontTable(name)).first;
    }
    const QByteArray &bytes = found->second;
    if (bytes.isEmpty())
        return hb_blob_get_empty();
    // The blob borrows the bytes and has no destroy callback, so FontTables stays their owner and
    // must outlive the face.
    return hb_blob_create(bytes.constData(), unsigned(bytes.size()), HB_MEMORY_MODE_READONLY,
                          nullptr, nullptr);
}

// The font cut to the used glyphs, their numbers kept; empty on failure.
QByteArray subset(const QRawFont &raw, const std::vector<bool> &used,
                  const std::vector<char32_t> &unicode)
{
    FontTables tables { &raw, {} };
    hb_face_t *face = hb_face_create_for_tables(tableOf, &tables, nullptr);
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    QByteArray out;
    if (input) {
        hb_set_t *glyphs = hb_subset_input_glyph_set(input);
        // Glyph 0 is the font's missing-glyph shape; it is kept even when no page shows it, and
        // use() falls back to it for numbers out of range.
        hb_set_add(glyphs, 0);
        for (size_t g = 0; g < used.size(); ++g)
            if (used[g])
                hb_set_add(glyphs, hb_codepoint_t(g));
        // Asking for the characters too keeps their cmap entries. HarfBuzz also brings in the
        // glyphs these characters map to, so the cut font can hold a few more than were marked.
        hb_set_t *unicodes = hb_subset_input_unicode_set(input);
        for (char32_t u : unicode)
            if (u)
                hb_set_add(unicodes, u);
        // Text in a PDF is placed glyph by glyph: no shaping tables, no hinting.
        hb_set_t *drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char *tag : { "GSUB", "GPOS", "GDEF", "kern", "BASE", "JSTF", "DSIG", "hdmx",
                                 "LTSH", "VDMX", "PCLT", "morx", "feat" })
            hb_set_add(drop, hb_tag_from_string(tag, 4));
        // The pages already written use the original glyph numbers as codes; without RETAIN_GIDS
        // the subset would be renumbered and the text would show other glyphs.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
        if (hb_face_t *cut = hb_subset_or_fail(face, input)) {
            hb_blob_t *blob = hb_face_reference_blob(cut);
            unsigned length = 0;
            const char *data = hb_blob_get_data(blob, &length);
            // This copies the data, so the blob and the cut face can be released right after.
            out = QByteArray(data, int(length));
            hb_blob_destroy(blob);
            hb_face_destroy(cut);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    return out;
}

// Writes the low 16 bits as four capital digits, filled from the right: 0x41 becomes 0041.
QByteArray hex4(uint v)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4)
        out[i] = hex[v & 0xF];
    return out;
}

// A character's or a text's UTF-16 code units, in hex.
QByteArray hexUtf16(const QString &text)
{
    QByteArray dst;
    // A character beyond the BMP gives its two surrogates in a row: U+1F600 becomes D83DDE00, as a
    // ToUnicode map expects.
    for (const QChar c : text)
        dst += hex4(c.unicode());
    return dst;
}

// The glyph's characters as the ToUnicode maps write them, empty when unknown.
QString charactersOf(size_t g, const std::vector<char32_t> &unicode,
                     const QHash<quint32, QString> &ligatures)
{
    // A glyph can be in both maps, since use() does not look at ligatures when a text is spelled
    // one character a glyph. The longer text wins, here as in toUnicodeCMap().
    const auto ligature = ligatures.constFind(quint32(g));
    if (ligature != ligatures.cend())
        return *ligature;
    if (g < unicode.size() && unicode[g]) {
        const char32_t u = unicode[g];
        return QString::fromUcs4(&u, 1);
    }
    return {};
}

// A subset's name begins with six capitals of its own.
QByteArray subsetTag(int index)
{
    // The last three letters count the font's index in base 26: index 0 gives VDMAAA+, index 27
    // gives VDMABB+. The tags repeat from index 17576 on.
    QByteArray tag = "VDMAAA+";
    tag[3] = char('A' + index / 676 % 26);
    tag[4] = char('A' + index / 26 % 26);
    tag[5] = char('A' + index % 26);
    return tag;
}

// A name object's characters: delimiters, '#' and bytes outside the printable ones as #XX.
QByteArray pdfName(const QByteArray &name)
{
    QByteArray out = "/";
    for (const char c : name) {
        // The byte is compared as unsigned because a plain char above 127 may be negative. Padding
        // keeps two digits, so a tab becomes #09 and a space #20.
        if (uchar(c) < 33 || uchar(c) > 126 || QByteArray("()<>[]{}/%#").contains(c))
            out += '#' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

// Maps codes back to text for copying and searching. A used glyph whose characters are unknown
// gets no entry.
QByteArray toUnicodeCMap(const std::vector<bool> &used, const std::vector<char32_t> &unicode,
                         const QHash<quint32, QString> &ligatures, const QStringList &codes)
{
    QList<QByteArray> entries;
    for (size_t g = 0; g < used.size(); ++g) {
        if (!used[g])
            continue;
        const auto ligature = ligatures.constFind(quint32(g));
        QByteArray dst;
        if (ligature != ligatures.cend()) {
            dst = hexUtf16(*ligature);
        } else if (g < unicode.size() && unicode[g]) {
            const char32_t u = unicode[g];
            dst = hexUtf16(QString::fromUcs4(&u, 1));
        } else {
            continue;
        }
        entries.append('<' + hex4(uint(g)) + "> <" + dst + '>');
    }
    // These codes must be numbered as codeFor() numbers them, from the glyph count on: in a font
    // of 500 glyphs the first text has code 500, written <01F4>.
    for (qsizetype k = 0; k < codes.size(); ++k)
        entries.append('<' + hex4(uint(used.size() + k)) + "> <" + hexUtf16(codes[k]) + '>');
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 entries go out as blocks of 100, 100 and
    // 50.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const qsizetype n = qMin<qsizetype>(100, entries.size() - i);
        out.append(QByteArray::number(n) + " beginbfchar\n");
        for (qsizetype k = i; k < i + n; ++k)
            out.append(entries[k] + '\n');
        out.append("endbfchar\n");
    }
    out.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    return out;
}

// Qt slants an upright face it is asked to show in italic by this much (FreeType's oblique).
constexpr double kMadeUpSlant = 0x366A / 65536.0;

// Tells whether the slant of an italic font was added by Qt: the style says italic, but the face's
// own data says upright. The result is the sideways shift per unit of height, about 0.2126. A face
// that is italic by itself gives 0, as slanting it again would tilt it twice.
double madeUpSlant(const QRawFont &raw)
{
    if (raw.style() == QFont::StyleNormal)
        return 0;
    const QByteArray os2 = raw.fontTable("OS/2"), head = raw.fontTable("head");
    const QByteArray post = raw.fontTable("post");
    bool slanted = false;
    if (!os2.isEmpty() || !head.isEmpty()) {
        // fsSelection's italic and oblique bits, macStyle's italic, the italic angle.
        slanted = (be16(os2, 62) & 0x201) || (be16(head, 44) & 2)
            || (post.size() >= 8 && (be16(post, 4) || be16(post, 6)));
    } else {
        // With neither table to ask, the style name is what is left to go by.
        const QString style = raw.styleName();
        slanted = style.contains(QLatin1String("italic"), Qt::CaseInsensitive)
            || style.contains(QLatin1String("oblique"), Qt::CaseInsensitive);
    }
    return slanted ? 0 : kMadeUpSlant;
}

} // namespace

PdfFontSet::PdfFontSet(PdfObjects &objects)
    : m_objects(objects)
{
}

PdfFontSet::~PdfFontSet() = default;

int PdfFontSet::fontFor(const QRawFont &raw)
{
    // Looking through the fonts asked for recently spares building the key and searching the whole
    // list for each run of text.
    for (const auto &[known, index] : m_recent)
        if (raw == known)
            return index;
    const QString key = fontKey(raw);
    int index = -1;
    for (size_t i = 0; i < m_fonts.size() && index < 0; ++i)
        if (m_fonts[i]->key == key)
            index = int(i);
    if (index < 0) {
        auto font = std::make_unique<Font>();
        font->raw = raw;
        font->key = key;
        // A font with neither outline table is tried as a Type 1 file. If that gives nothing, and
        // for the box font, both type1 and object stay unset and embeds() returns false.
        if (raw.fontTable("glyf").isEmpty() && raw.fontTable("CFF ").isEmpty() && !isBoxFont(raw))
            font->type1 = Type1Font::open(raw);
        // Every glyph the font has, from maxp's count.
        const size_t glyphs = font->type1 ? qMax<quint32>(1, font->type1->glyphCount())
                                          : qMax<size_t>(1, be16(raw.fontTable("maxp"), 4));
        // The count is at least 1 even when maxp is missing, because use() falls back to entry 0
        // of these vectors.
        font->advances.assign(glyphs, -1);
        font->unicode.assign(glyphs, 0);
        font->used.assign(glyphs, false);
        font->slant = madeUpSlant(raw);
        // The number is reserved now so that pages can refer to the font; writeFont() fills the
        // object in at the end.
        if (!raw.fontTable("glyf").isEmpty() || !raw.fontTable("CFF ").isEmpty())
            font->object = m_objects.reserve();
        m_fonts.push_back(std::move(font));
        index = int(m_fonts.size()) - 1;
    }
    // The oldest entry makes room. A hit above does not move its entry, so the list is first in,
    // first out.
    if (m_recent.size() == kRecent)
        m_recent.removeFirst();
    m_recent.append({ raw, index });
    return index;
}

// Gives the form object that draws a glyph's outline, writing it on first use, or 0 when the glyph
// has no outline, such as a space.
int PdfFontSet::outlineForm(int font, const QRawFont &raw, quint32 glyph)
{
    Font &f = *m_fonts[size_t(font)];
    // The size in hundredths of a pixel fills the upper half and the glyph the lower: 12.5 pixels
    // gives 1250 << 32 | glyph. The size belongs in the key because the path's coordinates are
    // already scaled to it.
    const quint64 key = quint64(std::llround(raw.pixelSize() * 100)) << 32 | glyph;
    const auto known = f.forms.constFind(key);
    if (known != f.forms.cend())
        return *known;
    const QPainterPath path = raw.pathForGlyph(glyph);
    int number = 0;
    if (!path.isEmpty()) {
        QByteArray ops;
        for (int k = 0; k < path.elementCount(); ++k) {
            const QPainterPath::Element e = path.elementAt(k);
            // Qt stores a cubic curve as three elements, two control points and the end point.
            // They become the six numbers of one "c" operator, and k then skips the two extra
            // elements.
            const bool curve
                = e.type == QPainterPath::CurveToElement && k + 2 < path.elementCount();
            for (int n = 0; n < (curve ? 3 : 1); ++n) {
                appendPdfNumber(ops, path.elementAt(k + n).x);
                ops.append(' ');
                appendPdfNumber(ops, path.elementAt(k + n).y);
                ops.append(' ');
            }
            ops.append(curve ? "c\n" : e.type == QPainterPath::MoveToElement ? "m\n" : "l\n");
            if (curve)
                k += 2;
        }
        // Glyph outlines wind the way TrueType and Type 1 fonts fill them: the nonzero rule.
        ops.append("f\n");
        // A form is clipped to its BBox, so a unit is added on each side to keep the outline's
        // edge from being cut.
        const QRectF box = path.boundingRect().adjusted(-1, -1, 1, 1);
        QByteArray dict = "/Type/XObject/Subtype/Form/BBox[";
        for (const double v : { box.left(), box.top(), box.right(), box.bottom() }) {
            appendPdfNumber(dict, v);
            dict.append(' ');
        }
        dict.append(']');
        number = m_objects.reserve();
        m_objects.writeStream(number, dict, ops, true);
    }
    // A 0 is stored as well, so an empty glyph does not have its path asked for again.
    f.forms.insert(key, number);
    return number;
}

// Undoes the packing of resourceOf(): the low 16 bits are the font's index, the rest is the Type 1
// slice. 0x10002 is slice 1 of font 2.
int PdfFontSet::objectOf(int resource) const
{
    const Font &f = *m_fonts[size_t(resource & 0xFFFF)];
    return f.type1 ? f.sliceObjects[size_t(resource >> 16)] : f.object;
}

// Both are checked because a Type 1 font leaves object at 0 and has its objects in sliceObjects.
bool PdfFontSet::embeds(int font) const
{
    const Font &f = *m_fonts[size_t(font)];
    return f.object != 0 || f.type1;
}

bool PdfFontSet::isSimple(int font) const
{
    return m_fonts[size_t(font)]->type1 != nullptr;
}

// Gives the font resource and the code that show a glyph. A Type 1 font has one-byte codes, so its
// glyphs are dealt out in order of first use to slices of 256, each a font object of its own. The
// 257th different glyph gets simpleCode 256, which is code 0 in slice 1, and the resource is font
// | 1 << 16. For other fonts the code is the glyph number itself.
int PdfFontSet::resourceOf(int font, quint32 glyph, quint32 &code)
{
    Font &f = *m_fonts[size_t(font)];
    if (!f.type1) {
        code = glyph;
        return font;
    }
    if (f.simpleCode.empty())
        f.simpleCode.assign(f.used.size(), -1);
    // A number out of range falls back to glyph 0, as in use(), so both speak of the same glyph.
    if (glyph >= f.simpleCode.size())
        glyph = 0;
    if (f.simpleCode[glyph] < 0) {
        if (f.slices.empty() || f.slices.back().size() == 256) {
            f.slices.emplace_back();
            f.sliceObjects.push_back(m_objects.reserve());
        }
        // The slice's size before the glyph is appended is the glyph's code, so this must come
        // before push_back().
        f.simpleCode[glyph] = qint32((f.slices.size() - 1) * 256 + f.slices.back().size());
        f.slices.back().push_back(glyph);
    }
    code = quint32(f.simpleCode[glyph] % 256);
    return font | (f.simpleCode[glyph] / 256) << 16;
}

QRawFont PdfFontSet::standIn(double pixelSize)
{
    if (!m_standIn.isValid())
        m_standIn = QRawFont::fromFont(QFont(QStringLiteral("DejaVu Sans")));
    // QRawFont is implicitly shared: setPixelSize() detaches this copy, and the kept font stays as
    // it was loaded.
    QRawFont sized = m_standIn;
    sized.setPixelSize(pixelSize);
    return sized;
}

quint32 PdfFontSet::glyphCount(int font) const
{
    return quint32(m_fonts[size_t(font)]->used.size());
}

// Marks the glyphs as used and notes their characters and advances. The result is indexed by glyph
// number, in thousandths of the size, and is filled in just for glyphs that have been used. It
// stays valid as long as the font set, since the vector is not resized after fontFor() makes it.
const float *PdfFontSet::use(int font, const QList<quint32> &glyphs, const QString &text,
                             const QList<int> &lengths)
{
    Font &f = *m_fonts[size_t(font)];
    const size_t count = f.used.size();
    // With no lengths and as many UTF-16 units as glyphs, each glyph is taken to stand for the
    // unit at its own place.
    const bool spelled = lengths.isEmpty() && text.size() == glyphs.size();
    qsizetype at = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const quint32 g = glyphs[i] < count ? glyphs[i] : 0;
        f.used[g] = true;
        // The first character noted for a glyph stays; later texts do not change it.
        if (spelled && !f.unicode[g]) {
            f.unicode[g] = text[i].unicode();
        } else if (i < lengths.size()) {
            const int n = lengths[i];
            // A glyph with length 3 for "ffi" goes into ligatures, while a surrogate pair has
            // length 2 but is one character and goes into unicode. A glyph with length 0 adds no
            // characters of its own.
            if (n > 0 && at + n <= text.size() && !f.unicode[g] && !f.ligatures.contains(g)) {
                const QString chars = text.mid(at, n);
                const QList<uint> ucs = chars.toUcs4();
                if (ucs.size() == 1)
                    f.unicode[g] = ucs[0];
                else
                    f.ligatures.insert(g, chars);
            }
            // The position moves on even when the glyph is already known, or the glyphs after it
            // would be given the wrong characters.
            at += n;
        }
        // A negative advance has not been asked for yet. Design metrics leave out hinting, and the
        // division makes the value independent of the size: 6 pixels at size 12 become 500.
        if (f.advances[g] < 0) {
            QPointF adv;
            f.raw.advancesForGlyphIndexes(&g, &adv, 1, QRawFont::UseDesignMetrics);
            f.advances[g] = float(adv.x() * 1000 / f.raw.pixelSize());
        }
    }
    if (spelled || !lengths.isEmpty())
        return f.advances.data();
    // Text not shared out: each character is given the glyph the font's own map names for it.
    const QList<uint> chars = text.toUcs4();
    for (uint c : chars) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        // Qt wants room for a glyph per UTF-16 unit, two for a character beyond the BMP.
        quint32 index[2] = {};
        int n = 2;
        // A character is accepted when the map gives exactly one glyph, not glyph 0, that this run
        // shows and that has no character yet.
        if (f.raw.glyphIndexesForChars(one.constData(), int(one.size()), index, &n) && n == 1
            && index[0] != 0 && index[0] < count && f.used[index[0]] && glyphs.contains(index[0])
            && !f.unicode[index[0]])
            f.unicode[index[0]] = c;
    }
    return f.advances.data();
}

// Gives a text a code that belongs to no glyph, numbered after the last one: with 500 glyphs the
// first text gets 500, the next 501, and a repeated text its earlier code. When the codes run out,
// the function calls itself once with U+FFFD, which either has a code already or gets 0xFFFF.
quint32 PdfFontSet::codeFor(int font, const QString &text)
{
    Font &f = *m_fonts[size_t(font)];
    const auto known = f.codeOf.constFind(text);
    if (known != f.codeOf.cend())
        return *known;
    // Two bytes a code: past that, characters share the replacement character's code.
    if (f.used.size() + size_t(f.codes.size()) >= 0xFFFF)
        return text == QStringLiteral("\uFFFD") ? 0xFFFF : codeFor(font, QStringLiteral("\uFFFD"));
    const quint32 code = quint32(f.used.size() + size_t(f.codes.size()));
    f.codes.append(text);
    f.codeOf.insert(text, code);
    return code;
}

double PdfFontSet::slantOf(int font) const
{
    return m_fonts[size_t(font)]->slant;
}

// Must run after the last page, when the used glyphs are final. A font with neither type1 nor
// object has nothing to embed and is passed over.
void PdfFontSet::writeAll()
{
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i]->type1)
            writeType1(*m_fonts[i], int(i));
        else if (m_fonts[i]->object)
            writeFont(*m_fonts[i], int(i));
}

void PdfFontSet::writeFont(Font &f, int index)
{
    const QByteArray file = subset(f.raw, f.used, f.unicode);
    // Failing here stops the document, where going on would leave pages pointing to a font object
    // that was not written.
    if (file.isEmpty())
        throw EngineError(
            QStringLiteral("Не удалось встроить шрифт «%1» в PDF").arg(f.raw.familyName()));
    const QByteArray name = '/' + subsetTag(index) + postScriptName(f.raw);

    const QByteArray head = f.raw.fontTable("head"), hhea = f.raw.fontTable("hhea");
    const QByteArray os2 = f.raw.fontTable("OS/2"), post = f.raw.fontTable("post");
    // PDF font metrics are in thousandths of the em, so the font's units are scaled: with 2048
    // units an ascent of 1900 becomes 928. A missing head table counts as 1000 units.
    const double upem = be16(head, 18) > 0 ? be16(head, 18) : 1000;
    const auto em = [upem](int v) { return std::lround(v * 1000.0 / upem); };
    const long ascent = em(sbe16(hhea, 4)), descent = em(sbe16(hhea, 6));
    // The OS/2 table has a cap height from version 2 on; for older ones the ascent takes its
    // place.
    const long capHeight = be16(os2, 0) >= 2 ? em(sbe16(os2, 88)) : ascent;
    // The angle is 16.16 fixed point, a signed whole part and an unsigned fraction: FFF3 8000 is
    // -13 + 0.5 = -12.5 degrees.
    const double italic = post.size() >= 8 ? sbe16(post, 4) + be16(post, 6) / 65536.0 : 0;
    const bool cff = !f.raw.fontTable("CFF ").isEmpty();

    const int descendant = m_objects.reserve(), descriptor = m_objects.reserve();
    const int fontFile = m_objects.reserve(), toUnicode = m_objects.reserve();

    QByteArray type0 = "<</Type/Font/Subtype/Type0/BaseFont" + name
        + "/Encoding/Identity-H/DescendantFonts[" + QByteArray::number(descendant)
        + " 0 R]/ToUnicode " + QByteArray::number(toUnicode) + " 0 R>>";
    m_objects.write(f.object, type0);

    QByteArray widths = "[";
    // Each run of neighbouring used glyphs becomes one "first [widths]" group: glyphs 3, 4 and 7
    // give 3[w3 w4 ]7[w7 ]. The inner loop moves g past the run, so the outer one has no step.
    // use() has set the advance of each glyph it marked.
    for (size_t g = 0; g < f.used.size();) {
        if (!f.used[g]) {
            ++g;
            continue;
        }
        widths.append(QByteArray::number(qulonglong(g)) + '[');
        for (; g < f.used.size() && f.used[g]; ++g) {
            appendPdfNumber(widths, f.advances[g]);
            widths.append(' ');
        }
        widths.append(']');
    }
    // The codes from codeFor() follow the last glyph number, so they form one more group; without
    // it they would take the default width of 1000.
    if (!f.codes.isEmpty()) {
        widths.append(QByteArray::number(qulonglong(f.used.size())) + '[');
        for (qsizetype k = 0; k < f.codes.size(); ++k)
            widths.append(QByteArray::number(kCodeWidth) + ' ');
        widths.append(']');
    }
    widths.append(']');
    // The codes are glyph numbers and the subset keeps those, so the identity map fits.
    // CIDToGIDMap belongs to TrueType-based CID fonts and is left out for CFF.
    QByteArray cid = QByteArray("<</Type/Font/Subtype/") + (cff ? "CIDFontType0" : "CIDFontType2")
        + "/BaseFont" + name
        + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor "
        + QByteArray::number(descriptor) + " 0 R/DW 1000/W" + widths
        + (cff ? "" : "/CIDToGIDMap/Identity") + ">>";
    m_objects.write(descendant, cid);

    QByteArray desc = "<</Type/FontDescriptor/FontName" + name + "/Flags "
        + QByteArray(f.raw.style() == QFont::StyleNormal ? "32" : "96") + "/FontBBox["
        + QByteArray::number(em(sbe16(head, 36))) + ' ' + QByteArray::number(em(sbe16(head, 38)))
        + ' ' + QByteArray::number(em(sbe16(head, 40))) + ' '
        + QByteArray::number(em(sbe16(head, 42))) + "]/ItalicAngle ";
    appendPdfNumber(desc, italic);
    desc += "/Ascent " + QByteArray::number(qlonglong(ascent)) + "/Descent "
        + QByteArray::number(qlonglong(descent)) + "/CapHeight "
        + QByteArray::number(qlonglong(capHeight)) + "/StemV 80"
        + (cff ? "/FontFile3 " : "/FontFile2 ") + QByteArray::number(fontFile) + " 0 R>>";
    m_objects.write(descriptor, desc);

    // A CFF subset is still a whole OpenType file and not a bare CFF table, so its stream says so;
    // a TrueType file gives its length instead.
    m_objects.writeStream(fontFile,
                          cff ? QByteArray("/Subtype/OpenType")
                              : "/Length1 " + QByteArray::number(file.size()),
                          file, true);
    m_objects.writeStream(toUnicode, {}, toUnicodeCMap(f.used, f.unicode, f.ligatures, f.codes),
                          true);
}

} // namespace fr

namespace fr {

// Writes one font object per slice, all sharing one descriptor and one font program that holds the
// glyphs of every slice. A font that was given no codes has no slices, and nothing is written for
// it.
void PdfFontSet::writeType1(Font &f, int index)
{
    if (f.slices.empty())
        return;
    QSet<QByteArray> names;
    for (const std::vector<quint32> &slice : f.slices)
        for (quint32 g : slice)
            names.insert(f.type1->glyphName(g));
    // program() fills in the lengths of the file's three parts, which the font stream must state
    // as Length1 to Length3.
    int clear = 0, encrypted = 0, trailer = 0;
    const QByteArray program = f.type1->program(names, clear, encrypted, trailer);
    if (program.isEmpty())
        throw EngineError(
            QStringLiteral("Не удалось встроить шрифт «%1» в PDF").arg(f.raw.familyName()));
    const QByteArray name = pdfName(subsetTag(index) + f.type1->postScriptName());
    const int descriptor = m_objects.reserve(), fontFile = m_objects.reserve();
    for (size_t k = 0; k < f.slices.size(); ++k) {
        const std::vector<quint32> &slice = f.slices[k];
        const int toUnicode = m_objects.reserve();
        QByteArray widths, differences, entries;
        int mapped = 0;
        // Widths, Differences and the ToUnicode entries all follow the slice's codes from 0 up.
        // resourceOf() puts a glyph into each slice it opens, so LastChar, the size less one, does
        // not wrap. The advances come from use(), which must have seen the same glyphs.
        for (size_t code = 0; code < slice.size(); ++code) {
            appendPdfNumber(widths, f.advances[slice[code]]);
            widths.append(' ');
            differences.append(pdfName(f.type1->glyphName(slice[code])));
            const QString chars = charactersOf(slice[code], f.unicode, f.ligatures);
            if (!chars.isEmpty()) {
                // Codes are one byte here, so the last two digits are enough: code 65 is <41>.
                entries += '<' + hex4(uint(code)).right(2) + "> <" + hexUtf16(chars) + ">\n";
                ++mapped;
            }
        }
        m_objects.write(f.sliceObjects[k],
                        "<</Type/Font/Subtype/Type1/BaseFont" + name + "/FirstChar 0/LastChar "
                            + QByteArray::number(qulonglong(slice.size() - 1)) + "/Widths[" + widths
                            + "]/Encoding<</Type/Encoding/Differences[0" + differences
                            + "]>>/FontDescriptor " + QByteArray::number(descriptor)
                            + " 0 R/ToUnicode " + QByteArray::number(toUnicode) + " 0 R>>");
        // At most 256 codes, within the 100 entries a bfchar block may hold only in pieces.
        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
        // The text ends with a line break, so the split gives one empty piece too many; the loop
        // counts by mapped and does not reach it.
        const QList<QByteArray> lines = entries.split('\n');
        for (int i = 0; i < mapped; i += 100) {
            const int n = qMin(100, mapped - i);
            cmap += QByteArray::number(n) + " beginbfchar\n";
            for (int j = i; j < i + n; ++j)
                cmap += lines[j] + '\n';
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        m_objects.writeStream(toUnicode, {}, cmap, true);
    }
    const QRectF box = f.type1->box();
    QByteArray desc = "<</Type/FontDescriptor/FontName" + name + "/Flags "
        + QByteArray(f.type1->italicAngle() != 0 ? "68" : "4") + "/FontBBox[";
    for (const double v : { box.left(), box.top(), box.right(), box.bottom() }) {
        appendPdfNumber(desc, std::round(v));
        desc.append(' ');
    }
    desc += "]/ItalicAngle ";
    appendPdfNumber(desc, f.type1->italicAngle());
    desc += "/Ascent " + QByteArray::number(f.type1->ascent()) + "/Descent "
        + QByteArray::number(f.type1->descent()) + "/CapHeight "
        + QByteArray::number(f.type1->ascent()) + "/StemV 80/FontFile "
        + QByteArray::number(fontFile) + " 0 R>>";
    // The slices already refer to the descriptor and the font file by their reserved numbers, so
    // these can be written last.
    m_objects.write(descriptor, desc);
    m_objects.writeStream(fontFile,
                          "/Length1 " + QByteArray::number(clear) + "/Length2 "
                              + QByteArray::number(encrypted) + "/Length3 "
                              + QByteArray::number(trailer),
                          program, true);
}

} // namespace fr
