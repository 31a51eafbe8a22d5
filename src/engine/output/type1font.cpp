// Fontconfig -> the Type 1 file of a face (checked against Qt's glyph numbers) -> FreeType for
// glyph names and metrics; the program's eexec part decrypted, its CharStrings cut, encrypted
// again.
#include "engine/output/type1font.h"
#include <QFile>
#include <QRegularExpression>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TYPE1_TABLES_H
#include FT_FONT_FORMATS_H

namespace fr {

namespace {

constexpr quint16 kEexecKey = 55665;

FT_Library freeType()
{
    struct Library
    {
        Library() { FT_Init_FreeType(&library); }
        ~Library() { FT_Done_FreeType(library); }
        FT_Library library = nullptr;
    };
    // FreeType's library is not to be shared between threads.
    thread_local Library library;
    return library.library;
}

// The Type 1 files fontconfig lists for the face: Qt names a family found with several foundries
// "Family [foundry]".
QStringList typeOneFiles(const QRawFont &raw, bool withFoundry)
{
    QString family = raw.familyName(), foundry;
    static const QRegularExpression suffix(QStringLiteral(" \\[([^\\]]*)\\]$"));
    const QRegularExpressionMatch m = suffix.match(family);
    if (m.hasMatch()) {
        foundry = m.captured(1).trimmed();
        family.chop(m.capturedLength());
    }
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    if (!raw.styleName().isEmpty())
        FcPatternAddString(pattern, FC_STYLE,
                           reinterpret_cast<const FcChar8 *>(raw.styleName().toUtf8().constData()));
    if (withFoundry && !foundry.isEmpty())
        FcPatternAddString(pattern, FC_FOUNDRY,
                           reinterpret_cast<const FcChar8 *>(foundry.toUtf8().constData()));
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8 *>("Type 1"));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    QStringList files;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.append(QString::fromUtf8(reinterpret_cast<const char *>(file)));
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

// Whether FreeType's face has the glyphs Qt's has, by number: their advances agree (a symbol
// font's characters map through a charmap of its own, so glyphs are compared, not characters).
bool sameGlyphs(FT_Face face, const QRawFont &raw)
{
    if (face->units_per_EM == 0 || face->num_glyphs < 2)
        return false;
    const double scale = raw.pixelSize() / face->units_per_EM;
    for (FT_Long g = 1; g < qMin<FT_Long>(face->num_glyphs, 40); ++g) {
        if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE))
            return false;
        quint32 glyph = quint32(g);
        QPointF advance;
        raw.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
        if (qAbs(face->glyph->metrics.horiAdvance * scale - advance.x()) > 0.01 * raw.pixelSize())
            return false;
    }
    return true;
}

void crypt(QByteArray &bytes, bool decrypt)
{
    quint16 r = kEexecKey;
    for (char &b : bytes) {
        const uchar in = uchar(b), out = uchar(in ^ (r >> 8));
        r = quint16((uint(decrypt ? in : out) + r) * 52845u + 22719u);
        b = char(out);
    }
}

// The clear part (through "eexec" and its blank) and the encrypted part, from a PFB's segments
// or a PFA's text (its encrypted part binary or in hex).
bool split(const QByteArray &file, QByteArray &clear, QByteArray &cipher)
{
    if (file.size() > 6 && uchar(file[0]) == 0x80) {
        for (qsizetype at = 0; at + 6 <= file.size() && uchar(file[at]) == 0x80;) {
            const int type = file[at + 1];
            if (type == 3)
                break;
            const quint32 length = uchar(file[at + 2]) | uchar(file[at + 3]) << 8
                | uchar(file[at + 4]) << 16 | quint32(uchar(file[at + 5])) << 24;
            const QByteArray segment = file.mid(at + 6, qsizetype(length));
            if (type == 1 && clear.isEmpty())
                clear = segment;
            else if (type == 2)
                cipher += segment;
            else if (type == 1)
                break; // the trailer
            at += 6 + qsizetype(length);
        }
        return !clear.isEmpty() && !cipher.isEmpty();
    }
    qsizetype at = file.indexOf("eexec");
    if (at < 0)
        return false;
    at += 5;
    if (file.mid(at, 2) == "\r\n")
        at += 2;
    else if (at < file.size() && QByteArray(" \t\r\n").contains(file[at]))
        ++at;
    clear = file.left(at);
    qsizetype end = file.lastIndexOf("cleartomark");
    if (end < at)
        end = file.size();
    while (end > at && QByteArray("0\r\n\t ").contains(file[end - 1]))
        --end;
    cipher = file.mid(at, end - at);
    const auto isHex = [](char c) { return std::isxdigit(uchar(c)) != 0; };
    if (cipher.size() >= 4 && isHex(cipher[0]) && isHex(cipher[1]) && isHex(cipher[2])
        && isHex(cipher[3])) {
        QByteArray digits;
        for (char c : cipher)
            if (isHex(c))
                digits.append(c);
        cipher = QByteArray::fromHex(digits);
    }
    return !cipher.isEmpty();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether a charstring builds its glyph from two others by their standard codes (seac): such
// a glyph needs glyphs the page may not name, so the font is not cut. lenIV junk bytes lead it.
bool buildsFromOthers(QByteArray charstring, int lenIV)
{
    if (lenIV >= 0) {
        quint16 r = 4330;
        for (char &b : charstring) {
            const uchar in = uchar(b);
            b = char(in ^ (r >> 8));
            r = quint16((uint(in) + r) * 52845u + 22719u);
        }
        charstring.remove(0, lenIV);
    }
    for (qsizetype i = 0; i < charstring.size(); ++i) {
        const uchar v = uchar(charstring[i]);
        if (v == 12 && i + 1 < charstring.size() && uchar(charstring[i + 1]) == 6)
            return true;
        if (v == 12 || (v >= 247 && v <= 254))
            ++i; // an escaped operator, a two-byte number
        else if (v == 255)
            i += 4; // a four-byte number
    }
    return false;
}

} // namespace

Type1Font::~Type1Font() = default;

std::unique_ptr<Type1Font> Type1Font::open(const QRawFont &raw)
{
    QStringList files = typeOneFiles(raw, true);
    if (files.isEmpty())
        files = typeOneFiles(raw, false);
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(freeType(), reinterpret_cast<const FT_Byte *>(bytes.constData()),
                               FT_Long(bytes.size()), 0, &face))
            continue;
        std::unique_ptr<Type1Font> font;
        const char *format = FT_Get_Font_Format(face);
        QByteArray cipher;
        std::unique_ptr<Type1Font> made(new Type1Font);
        if (format && qstrcmp(format, "Type 1") == 0 && FT_HAS_GLYPH_NAMES(face)
            && sameGlyphs(face, raw) && split(bytes, made->m_clear, cipher)) {
            crypt(cipher, true);
            made->m_plain = cipher;
            made->m_glyphCount = quint32(face->num_glyphs);
            for (FT_Long g = 0; g < face->num_glyphs; ++g) {
                char name[128] = {};
                FT_Get_Glyph_Name(face, FT_UInt(g), name, sizeof name);
                made->m_names.append(name[0] ? QByteArray(name) : QByteArray(".notdef"));
            }
            const char *ps = FT_Get_Postscript_Name(face);
            made->m_name = ps ? QByteArray(ps) : raw.familyName().toLatin1();
            const double em = face->units_per_EM > 0 ? 1000.0 / face->units_per_EM : 1;
            made->m_box = QRectF(QPointF(face->bbox.xMin * em, face->bbox.yMin * em),
                                 QPointF(face->bbox.xMax * em, face->bbox.yMax * em));
            made->m_ascent = int(std::lround(face->ascender * em));
            made->m_descent = int(std::lround(face->descender * em));
            PS_FontInfoRec info;
            if (FT_Get_PS_Font_Info(face, &info) == 0)
                made->m_italicAngle = info.italic_angle;
            if (made->m_plain.contains("/CharStrings"))
                font = std::move(made);
        }
        FT_Done_Face(face);
        if (font)
            return font;
    }
    return nullptr;
}

QByteArray Type1Font::glyphName(quint32 glyph) const
{
    return glyph < quint32(m_names.size()) ? m_names[glyph] : QByteArray(".notdef");
}

QByteArray Type1Font::program(const QSet<QByteArray> &glyphs, int &clear, int &encrypted,
                              int &trailer) const
{
    // "/name length RD <length bytes> ND" after the CharStrings' "begin", up to their "end".
    const QByteArray &p = m_plain;
    qsizetype at = p.indexOf("begin", p.indexOf("/CharStrings"));
    if (at < 0)
        return {};
    at += 5;
    int lenIV = 4;
    const qsizetype iv = p.indexOf("/lenIV");
    if (iv >= 0)
        lenIV = p.mid(iv + 6, 8).trimmed().split(' ').value(0).toInt();
    QByteArray plain = p.left(at);
    bool whole = false; // a kept glyph is built from others
    while (true) {
        qsizetype start = at;
        while (at < p.size() && isBlank(p[at]))
            ++at;
        if (at >= p.size() || p[at] != '/') {
            plain += p.mid(start); // "end" and all after it
            break;
        }
        qsizetype nameEnd = at + 1;
        while (nameEnd < p.size() && !isBlank(p[nameEnd]))
            ++nameEnd;
        const QByteArray name = p.mid(at + 1, nameEnd - at - 1);
        qsizetype k = nameEnd;
        while (k < p.size() && isBlank(p[k]))
            ++k;
        qsizetype digits = k;
        while (digits < p.size() && std::isdigit(uchar(p[digits])))
            ++digits;
        bool ok = false;
        const qsizetype length = p.mid(k, digits - k).toLongLong(&ok);
        if (!ok)
            return {};
        k = digits;
        while (k < p.size() && isBlank(p[k]))
            ++k;
        while (k < p.size() && !isBlank(p[k]))
            ++k; // RD, or -|
        k += 1 + length; // one blank, then the charstring
        // Past "ND" (or "|-", "noaccess def") to the next entry or the end.
        qsizetype next = k;
        while (next < p.size() && p[next] != '/' && !p.mid(next, 3).startsWith("end"))
            ++next;
        if (k > p.size() || next >= p.size())
            return {};
        if (name == ".notdef" || glyphs.contains(name)) {
            plain += p.mid(start, next - start);
            whole = whole || buildsFromOthers(p.mid(k - length, length), lenIV);
        }
        at = next;
    }
    if (whole)
        plain = p;
    crypt(plain, false);
    QByteArray tail = "\n";
    for (int line = 0; line < 8; ++line)
        tail += QByteArray(64, '0') + '\n';
    tail += "cleartomark\n";
    clear = int(m_clear.size());
    encrypted = int(plain.size());
    trailer = int(tail.size());
    return m_clear + plain + tail;
}

} // namespace fr
