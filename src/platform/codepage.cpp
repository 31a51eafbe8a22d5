// Text <-> bytes at the file boundary. Qt's ICU codecs are asked once per byte value; from then
// on every conversion is a table lookup. Memory text reaches OEM through its ANSI byte, as the
// program always did: a character windows-1251 lacks becomes "?", and so does an ANSI character
// IBM866 lacks.
#include "platform/codepage.h"

#include "platform/filewriter.h"

#include <QStringDecoder>
#include <array>
#include <vector>

namespace {

struct Tables
{
    std::array<char16_t, 256> ansiToUni {};
    std::array<char, 256> ansiToOem {};
    std::array<char, 256> oemToAnsi {};
    std::array<char16_t, 256> oemToUniViaAnsi {};
    std::array<char, 256> oemCanonical {};
    std::array<bool, 256> oemTrimmed {};
    std::vector<char> uniToAnsi = std::vector<char>(0x10000, '?');
    std::vector<char> uniToOemViaAnsi = std::vector<char>(0x10000, '?');

    Tables()
    {
        std::array<char16_t, 256> oemToUni {};
        decodeAll("windows-1251", ansiToUni);
        decodeAll("IBM866", oemToUni);

        std::vector<char> uniToOem(0x10000, '?');
        // Highest byte first, so that the lowest byte wins where two decode alike.
        for (int b = 255; b >= 0; --b) {
            if (ansiToUni[b] != u'\xFFFD')
                uniToAnsi[ansiToUni[b]] = char(b);
            if (oemToUni[b] != u'\xFFFD')
                uniToOem[oemToUni[b]] = char(b);
        }
        for (int b = 0; b < 256; ++b) {
            ansiToOem[b] = uniToOem[ansiToUni[b]];
            oemToAnsi[b] = uniToAnsi[oemToUni[b]];
        }
        for (int b = 0; b < 256; ++b)
            oemToUniViaAnsi[b] = ansiToUni[uchar(oemToAnsi[b])];
        for (int u = 0; u < 0x10000; ++u)
            uniToOemViaAnsi[u] = ansiToOem[uchar(uniToAnsi[u])];
        // NUL stays NUL; "?" stays "?".
        uniToAnsi[0] = 0;
        uniToOemViaAnsi[0] = 0;
        for (int b = 0; b < 256; ++b) {
            oemCanonical[b] = uniToOemViaAnsi[oemToUniViaAnsi[b]];
            oemTrimmed[b] = oemToUniViaAnsi[b] <= 32;
        }
    }

    static void decodeAll(const char *name, std::array<char16_t, 256> &out)
    {
        QStringDecoder dec(name, QStringConverter::Flag::Stateless);
        if (!dec.isValid())
            qFatal("The text codec %s is missing from this Qt build", name);
        // Both code pages give one character a byte, and U+FFFD where a byte has none: one pass
        // over all 256 bytes reads the whole table.
        std::array<char, 256> bytes;
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        const QString s = dec.decode(QByteArrayView(bytes.data(), bytes.size()));
        if (s.size() != 256)
            qFatal("The text codec %s is not one byte a character", name);
        for (int b = 0; b < 256; ++b)
            out[b] = s.at(b).unicode();
        // Control codes are themselves in both code pages; ICU's IBM866 table swaps 0x1A, 0x1C
        // and 0x7F as the PC's screen font drew them.
        for (int b = 0; b < 0x20; ++b)
            out[b] = char16_t(b);
        out[0x7F] = u'\x7F';
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// One byte a character: a pair of surrogates is one character beyond the 65,536 the tables
// hold, and becomes one "?".
void appendNarrowed(QByteArray &out, QStringView text, const char *table)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *const start = out.data() + at;
    char *dst = start;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            *dst++ = '?';
            ++i;
            continue;
        }
        *dst++ = table[c.unicode()];
    }
    out.truncate(at + (dst - start));
}

} // namespace

char AnsiCharToOem(char ansi)
{
    return tables().ansiToOem[uchar(ansi)];
}

char OemCharToAnsi(char oem)
{
    return tables().oemToAnsi[uchar(oem)];
}

char unicodeToAnsi(QChar c)
{
    return tables().uniToAnsi[c.unicode()];
}

QChar ansiToUnicode(char ansi)
{
    return QChar(tables().ansiToUni[uchar(ansi)]);
}

bool reachesOem(QChar c)
{
    return c == u'?' || tables().uniToOemViaAnsi[c.unicode()] != '?';
}

bool allReachOem(QStringView text)
{
    const char *toOem = tables().uniToOemViaAnsi.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && toOem[u] == '?')
            return false;
    }
    return true;
}

QByteArray toOem(const QString &text)
{
    QByteArray out;
    appendOem(out, text);
    return out;
}

void appendOem(QByteArray &out, QStringView text)
{
    appendNarrowed(out, text, tables().uniToOemViaAnsi.data());
}

QString fromOem(const QByteArray &bytes)
{
    const Tables &t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (const char b : bytes)
        *dst++ = t.oemToUniViaAnsi[uchar(b)];
    return out;
}

void widenOemInPlace(char16_t *text, qsizetype size)
{
    // From the end backwards: character i lands on bytes 2i and 2i+1, which no byte still to be
    // read occupies.
    const Tables &t = tables();
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    for (qsizetype i = size - 1; i >= 0; --i) {
        const char16_t c = t.oemToUniViaAnsi[bytes[i]];
        text[i] = c;
    }
}

char canonicalOem(char oem)
{
    return tables().oemCanonical[uchar(oem)];
}

const char *canonicalOemTable()
{
    return tables().oemCanonical.data();
}

QChar oemToUnicode(char oem)
{
    return QChar(tables().oemToUniViaAnsi[uchar(oem)]);
}

bool toOemExact(QStringView text, char *out)
{
    const Tables &t = tables();
    bool exact = true;
    for (const QChar c : text) {
        const char b = t.uniToOemViaAnsi[c.unicode()];
        exact &= t.oemToUniViaAnsi[uchar(b)] == c.unicode();
        *out++ = b;
    }
    return exact;
}

QString fromOemBytes(const char *bytes, qsizetype size)
{
    const Tables &t = tables();
    QString out(size, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = t.oemToUniViaAnsi[uchar(bytes[i])];
    return out;
}

bool isTrimmedOem(char oem)
{
    return tables().oemTrimmed[uchar(oem)];
}

const bool *trimmedOemTable()
{
    return tables().oemTrimmed.data();
}

QByteArray toAnsi(const QString &text)
{
    QByteArray out;
    appendNarrowed(out, text, tables().uniToAnsi.data());
    return out;
}

QString fromAnsi(const QByteArray &bytes)
{
    const Tables &t = tables();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (const char b : bytes)
        *dst++ = t.ansiToUni[uchar(b)];
    return out;
}

void WriteOemText(QIODevice &file, const QString &text)
{
    writeChecked(file, toOem(text));
}
