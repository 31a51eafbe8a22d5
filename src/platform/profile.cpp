// vedom.ini as bytes: one pass over the lines finds the wanted section and key by name (any
// case), and a write splices the new value into the bytes between "=" and the line
// end, so every other byte stays where it was. Names and values cross to QString through the
// ANSI table.
#include "platform/profile.h"

#include "platform/apperror.h"
#include "platform/codepage.h"
#include "platform/einouterror.h"
#include "platform/filereader.h"
#include "platform/filewriter.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr qsizetype kMaxValue = 2047; // what a 2048-character buffer brings back

struct Line
{
    qsizetype begin; // first byte
    qsizetype end; // end of the text, before CR LF or LF
    qsizetype next; // first byte of the following line
};

// Every search stays inside its line, so a pass over the file is linear in its size.
qsizetype indexIn(const QByteArray &file, char c, qsizetype from, qsizetype to)
{
    if (from >= to)
        return -1;
    const void *hit = std::memchr(file.constData() + from, c, size_t(to - from));
    return hit ? static_cast<const char *>(hit) - file.constData() : -1;
}

Line lineAt(const QByteArray &file, qsizetype pos)
{
    const qsizetype nl = indexIn(file, '\n', pos, file.size());
    const qsizetype next = nl < 0 ? file.size() : nl + 1;
    qsizetype end = nl < 0 ? file.size() : nl;
    if (end > pos && file.at(end - 1) == '\r')
        --end;
    return { pos, end, next };
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isBlankRange(const QByteArray &file, qsizetype b, qsizetype e)
{
    for (; b < e; ++b)
        if (!isBlank(file.at(b)))
            return false;
    return true;
}

// A name as the file spells it, matched in any case. Bytes and characters are one to one in the
// ANSI table, so only a name of the right length is converted.
struct Name
{
    explicit Name(const QString &text)
        : text(text)
        , ansiSize(toAnsi(text).size())
    {
    }
    bool matches(const QByteArray &file, qsizetype b, qsizetype e) const
    {
        while (b < e && isBlank(file.at(b)))
            ++b;
        while (e > b && isBlank(file.at(e - 1)))
            --e;
        return e - b == ansiSize
            && fromAnsi(file.mid(b, e - b)).compare(text, Qt::CaseInsensitive) == 0;
    }
    const QString &text;
    qsizetype ansiSize;
};

// Where the name of a section header stands; nullopt when the line is not a header. A header
// whose "]" is missing ("[FirmData") names the section by the rest of its line: hand-edited
// files rely on it, and the profile functions always read it so.
std::optional<std::pair<qsizetype, qsizetype>> sectionOf(const QByteArray &file, const Line &l)
{
    qsizetype b = l.begin;
    while (b < l.end && isBlank(file.at(b)))
        ++b;
    if (b >= l.end || file.at(b) != '[')
        return std::nullopt;
    const qsizetype close = indexIn(file, ']', b + 1, l.end);
    return std::make_pair(b + 1, close < 0 ? l.end : close);
}

// Position just after "=" when the line holds the key.
std::optional<qsizetype> valueStartOf(const QByteArray &file, const Line &l, const Name &key)
{
    const qsizetype eq = indexIn(file, '=', l.begin, l.end);
    if (eq < 0 || !key.matches(file, l.begin, eq))
        return std::nullopt;
    return eq + 1;
}

struct Found
{
    bool section = false;
    Line lastContent {}; // last non-blank line of the section, its header when none
    bool key = false;
    Line keyLine {};
    qsizetype valueStart = -1;
};

Found find(const QByteArray &file, const QString &section, const QString &key)
{
    const Name sectionName(section), keyName(key);
    Found f;
    for (qsizetype pos = 0; pos < file.size();) {
        const Line l = lineAt(file, pos);
        pos = l.next;
        const auto header = sectionOf(file, l);
        if (f.section) {
            if (header)
                break; // the next section begins
            if (const auto v = valueStartOf(file, l, keyName)) {
                f.key = true;
                f.keyLine = l;
                f.valueStart = *v;
                return f;
            }
            if (!isBlankRange(file, l.begin, l.end))
                f.lastContent = l;
        } else if (header && sectionName.matches(file, header->first, header->second)) {
            f.section = true;
            f.lastContent = l;
        }
    }
    return f;
}

QByteArray lineEndOf(const QByteArray &file)
{
    const qsizetype nl = file.indexOf('\n');
    if (nl > 0 && file.at(nl - 1) != '\r')
        return QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

// What must follow the line that stops at pos before another line can start there. Only LF ends
// a line; a last line that stops at a bare CR gets the LF, or the CR would join the next text.
QByteArray lineEndToAdd(const QByteArray &file, qsizetype pos, const QByteArray &eol)
{
    if (pos == 0 || file.at(pos - 1) == '\n')
        return {};
    return file.at(pos - 1) == '\r' ? QByteArrayLiteral("\n") : eol;
}

QByteArray valueBytes(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return toAnsi(value);
}

QString fullPath(const QString &path)
{
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

} // namespace

QString profileRead(const QByteArray &file, const QString &section, const QString &key,
                    const QString &def)
{
    const Found f = find(file, section, key);
    if (!f.key)
        return def;
    return fromAnsi(file.mid(f.valueStart, qMin(f.keyLine.end - f.valueStart, kMaxValue)));
}

QByteArray profileWrite(const QByteArray &file, const QString &section, const QString &key,
                        const QString &value)
{
    const Found f = find(file, section, key);
    const QByteArray eol = lineEndOf(file);
    QByteArray out = file;
    if (f.key) {
        out.replace(f.valueStart, f.keyLine.end - f.valueStart, valueBytes(value));
        return out;
    }
    const QByteArray keyLine = toAnsi(key) + '=' + valueBytes(value) + eol;
    if (f.section) {
        const Line &after = f.lastContent;
        out.insert(after.next, lineEndToAdd(file, after.next, eol) + keyLine);
        return out;
    }
    out += lineEndToAdd(out, out.size(), eol);
    out += '[' + toAnsi(section) + ']' + eol + keyLine;
    return out;
}

QByteArray readProfile(const QString &path)
{
    try {
        return readWholeFile(path);
    } catch (const EInOutError &) {
        return QByteArray();
    }
}

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &def,
                                const QString &path)
{
    return profileRead(readProfile(path), section, key, def);
}

void WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &path)
{
    writePrivateProfileStrings({ { section, key, value } }, path);
}

void writePrivateProfileStrings(const QVector<ProfileEntry> &entries, const QString &path)
{
    try {
        QByteArray file;
        try {
            file = readWholeFile(path);
        } catch (const EInOutError &e) {
            if (e.errorCode() != reFileNotFound)
                throw;
        }
        for (const ProfileEntry &e : entries)
            file = profileWrite(file, e.section, e.key, e.value);
        AtomicFileWriter writer(path);
        writer.write(file);
        writer.commit();
    } catch (const EInOutError &e) {
        // Where an in-place write could not put the old bytes back, the user learns where they are.
        const qsizetype kept = e.text().indexOf(QStringLiteral(". Прежнее содержимое"));
        throw AppError(QStringLiteral("Unable to write to %1").arg(fullPath(path))
                       + (kept >= 0 ? e.text().mid(kept) : QString()));
    }
}
