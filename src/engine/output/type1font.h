#pragma once
// A Type 1 font as a PDF embeds it. Qt draws such a font through FreeType but hands out no tables
// and no file: fontconfig finds the file of the face, FreeType names its glyphs (the glyph
// numbers are FreeType's, as Qt's are), and the program is cut to the glyphs a PDF uses.
#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <QSet>
#include <memory>

namespace fr {

class Type1Font
{
public:
    // The face raw draws, or nullptr when no Type 1 file of it is found.
    static std::unique_ptr<Type1Font> open(const QRawFont &raw);
    ~Type1Font();

    quint32 glyphCount() const { return m_glyphCount; }
    QByteArray glyphName(quint32 glyph) const; // ".notdef" for a glyph without a name
    QByteArray postScriptName() const { return m_name; }
    // In thousandths of the em.
    QRectF box() const { return m_box; }
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    double italicAngle() const { return m_italicAngle; }

    // The font program with only the named glyphs' outlines (and .notdef) as a PDF's FontFile
    // holds it: its clear part, its encrypted part and its trailer, each length given; empty
    // when the file is not a font program it can read.
    QByteArray program(const QSet<QByteArray> &glyphs, int &clear, int &encrypted,
                       int &trailer) const;

private:
    Type1Font() = default;

    QByteArray m_clear, m_plain; // the clear part, the encrypted part decrypted
    QByteArray m_name;
    QList<QByteArray> m_names; // by glyph number
    quint32 m_glyphCount = 0;
    QRectF m_box;
    int m_ascent = 0, m_descent = 0;
    double m_italicAngle = 0;
};

} // namespace fr
