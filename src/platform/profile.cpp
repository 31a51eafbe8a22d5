// vedom.ini as bytes: the file is split into lines, the wanted section and key are found by
// name (any case), and a write splices the new value into the bytes between "=" and the line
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
#include <optional>

namespace {

constexpr qsizetype kMaxValue = 2047; // what a 2048-character buffer brings back

struct Line
{
    qsizetype begin; // first byte
    qsizetype end; // end of the text, before CR LF or LF
    qsizetype next; // first byte of the following line
};

QVector<Line> splitLines(const QByteArray &file)
{
    QVector<Line> lines;
    qsizetype pos = 0;
    while (pos < file.size()) {
        qsizetype nl = file.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? file.size() : nl + 1;
        qsizetype end = nl < 0 ? file.size() : nl;
        if (end > pos && file.at(end - 1) == '\r')
            --end;
        lines.append({ pos, end, next });
        pos = next;
    }
    return lines;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString trimmedName(const QByteArray &file, qsizetype b, qsizetype e)
{
    while (b < e && isBlank(file.at(b)))
        ++b;
    while (e > b && isBlank(file.at(e - 1)))
        --e;
    return fromAnsi(file.mid(b, e - b));
}

// The section name when the line is a section header.
std::optional<QString> sectionOf(const QByteArray &file, const Line &l)
{
    qsizetype b = l.begin;
    while (b < l.end && isBlank(file.at(b)))
        ++b;
    if (b >= l.end || file.at(b) != '[')
        return std::nullopt;
    qsizetype close = file.indexOf(']', b + 1);
    if (close < 0 || close > l.end)
        close = l.end;
    return trimmedName(file, b + 1, close);
}

// Position just after "=" when the line holds the key.
std::optional<qsizetype> valueStartOf(const QByteArray &file, const Line &l, const QString &key)
{
    const qsizetype eq = file.indexOf('=', l.begin);
    if (eq < 0 || eq >= l.end)
        return std::nullopt;
    if (trimmedName(file, l.begin, eq).compare(key, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return eq + 1;
}

struct Found
{
    int sectionLine = -1; // header line of the section, -1 when missing
    int lastContentLine = -1; // last non-blank line of the section
    int keyLine = -1;
    qsizetype valueStart = -1;
};

Found find(const QByteArray &file, const QVector<Line> &lines, const QString &section,
           const QString &key)
{
    Found f;
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionOf(file, lines[i]);
        if (f.sectionLine >= 0) {
            if (name)
                break; // the next section begins
            if (const auto v = valueStartOf(file, lines[i], key)) {
                f.keyLine = i;
                f.valueStart = *v;
                return f;
            }
            if (!trimmedName(file, lines[i].begin, lines[i].end).isEmpty())
                f.lastContentLine = i;
        } else if (name && name->compare(section, Qt::CaseInsensitive) == 0) {
            f.sectionLine = i;
            f.lastContentLine = i;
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
    const QVector<Line> lines = splitLines(file);
    const Found f = find(file, lines, section, key);
    if (f.keyLine < 0)
        return def;
    const Line &l = lines[f.keyLine];
    return fromAnsi(file.mid(f.valueStart, qMin(l.end - f.valueStart, kMaxValue)));
}

QByteArray profileWrite(const QByteArray &file, const QString &section, const QString &key,
                        const QString &value)
{
    const QVector<Line> lines = splitLines(file);
    const Found f = find(file, lines, section, key);
    const QByteArray eol = lineEndOf(file);
    QByteArray out = file;
    if (f.keyLine >= 0) {
        const Line &l = lines[f.keyLine];
        out.replace(f.valueStart, l.end - f.valueStart, valueBytes(value));
        return out;
    }
    const QByteArray keyLine = toAnsi(key) + '=' + valueBytes(value) + eol;
    if (f.sectionLine >= 0) {
        const Line &after = lines[f.lastContentLine];
        out.insert(after.next, lineEndToAdd(file, after.next, eol) + keyLine);
        return out;
    }
    out += lineEndToAdd(out, out.size(), eol);
    out += '[' + toAnsi(section) + ']' + eol + keyLine;
    return out;
}

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &def,
                                const QString &path)
{
    try {
        return profileRead(readWholeFile(path), section, key, def);
    } catch (const EInOutError &) {
        return def;
    }
}

void WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &path)
{
    WritePrivateProfileStrings({ { section, key, value } }, path);
}

void WritePrivateProfileStrings(const QVector<ProfileEntry> &entries, const QString &path)
{
    try {
        QByteArray file;
        try {
            file = readWholeFile(path);
        } catch (const EInOutError &e) {
            if (e.ErrorCode() != reFileNotFound)
                throw;
        }
        for (const ProfileEntry &e : entries)
            file = profileWrite(file, e.section, e.key, e.value);
        AtomicFileWriter writer(path);
        writer.write(file);
        writer.commit();
    } catch (const EInOutError &) {
        throw AppError(QStringLiteral("Unable to write to %1").arg(fullPath(path)));
    }
}
