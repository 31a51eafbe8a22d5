/*
 * Text and bytes are converted in runs: stretches without escapes go through Qt's UTF-8 conversion
 * whole, and each byte utf8Length rejects travels as one code unit that isEscape recognises on the
 * way back. Recovering a name Qt has already damaged cannot be done from the text alone, so that
 * path lists the folder and compares decoded entries.
 */
#include "platform/nativepath.h"

#include <dirent.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

bool isEscape(char16_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// Length of the well-formed UTF-8 sequence at p (1..4), or 0 when it is not one.
int utf8Length(const unsigned char *p, qsizetype left)
{
    const unsigned char c = p[0];
    int len = 0;
    char32_t min = 0;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        len = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        len = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        len = 4, min = 0x10000;
    else
        return 0;
    // Tested before the continuation bytes are read, so a sequence cut short by the end of the
    // name is not read past.
    if (left < len)
        return 0;
    // The mask keeps the lead byte's payload: for C3 A9, 0xC3 & 0x1F is 3, and the loop makes (3
    // << 6) | 0x29 = 0xE9.
    char32_t v = c & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

QByteArray nativePath(const QString &path)
{
    bool escaped = false;
    for (const QChar c : path)
        escaped = escaped || isEscape(c.unicode());
    if (!escaped)
        return path.toUtf8();
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscape(path.at(i).unicode()))
            continue;
        out += QStringView(path).mid(from, i - from).toUtf8();
        out += char(path.at(i).unicode() - kEscapeBase);
        from = i + 1;
    }
    return out + QStringView(path).mid(from).toUtf8();
}

QString pathFromNative(const QByteArray &native)
{
    const auto *p = reinterpret_cast<const unsigned char *>(native.constData());
    const qsizetype n = native.size();
    QString out;
    qsizetype from = 0, i = 0;
    while (i < n) {
        const int len = utf8Length(p + i, n - i);
        if (len > 0) {
            i += len;
            continue;
        }
        // For 61 E9 62 this flushes "a", adds U+DCE9 and leaves "b" for the tail after the loop.
        out += QString::fromUtf8(native.constData() + from, i - from);
        out += QChar(char16_t(kEscapeBase + p[i]));
        from = ++i;
    }
    if (from == 0)
        return QString::fromUtf8(native);
    return out + QString::fromUtf8(native.constData() + from, n - from);
}

QString recoverNativePath(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(qMax<qsizetype>(slash, 1));
    // Each recursion drops the last component, so it ends at the root or at a path without a
    // slash.
    const QString name = path.mid(slash + 1);
    // The folder may itself have come through Qt.
    const QString realFolder = slash <= 0 ? folder : recoverNativePath(folder);
    DIR *dir = ::opendir(nativePath(realFolder).constData());
    if (!dir)
        return path;
    QString found;
    int matches = 0;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray entry(e->d_name);
        if (QString::fromUtf8(entry) == name) {
            found = pathFromNative(entry);
            ++matches;
        }
    }
    ::closedir(dir);
    // Names differing only in a bad byte, such as 61 E8 and 61 E9, decode alike; choosing one
    // could open the wrong file.
    if (matches != 1)
        return path;
    return (slash < 0                              ? QString()
                : realFolder == QLatin1String("/") ? realFolder
                                                   : realFolder + '/')
        + found;
}
