// Any settings file, then a write of the six stored keys: every line that is not one of those
// keys stays byte for byte and in order, and each of the six reads back as written.
#include "platform/codepage.h"
#include "platform/profile.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Key
{
    const char *section;
    const char *name;
};
const Key kKeys[]
    = { { "FirmData", "Name" }, { "FirmData", "NOtd" },        { "FirmData", "NFil" },
        { "FirmData", "NCon" }, { "Settings", "SingCommand" }, { "Settings", "flop" } };

[[noreturn]] void fail(const char *what, const QByteArray &detail = {})
{
    std::fprintf(stderr, "profile: %s %s\n", what, detail.constData());
    std::abort();
}

// A line that names one of the six keys in any section, judged loosely so that the check never
// blames the editor for a line it may rightly change.
bool mentionsKey(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    const QByteArray name = line.left(eq).trimmed().toLower();
    for (const Key &k : kKeys)
        if (name == QByteArray(k.name).toLower())
            return true;
    return false;
}

bool isHeaderOrBlank(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.isEmpty() || t.compare("[FirmData]", Qt::CaseInsensitive) == 0
        || t.compare("[Settings]", Qt::CaseInsensitive) == 0;
}

QList<QByteArray> otherLines(const QByteArray &file)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : file.split('\n'))
        if (!mentionsKey(line))
            kept.append(line);
    return kept;
}

// A value as it can be stored: windows-1251 text without NUL; CR and LF may be in it. Its length
// is the next byte of the input, modulo 65.
QString makeValue(QByteArray &in)
{
    const qsizetype length = in.isEmpty() ? 0 : qsizetype(uchar(in.front()) % 65);
    QByteArray bytes = in.mid(1, length);
    in.remove(0, qMin(in.size(), length + 1));
    bytes.replace('\0', 'x');
    bytes.replace(char(0x98), 'x'); // the one byte windows-1251 leaves undefined
    return fromAnsi(bytes);
}

QString expectedBack(QString value)
{
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    return value.left(2047);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    QString values[6];
    for (QString &v : values)
        v = makeValue(in);
    const QByteArray before = in;

    QByteArray after = before;
    for (int i = 0; i < 6; ++i)
        after = profileWrite(after, QString::fromLatin1(kKeys[i].section),
                             QString::fromLatin1(kKeys[i].name), values[i]);

    for (int i = 0; i < 6; ++i) {
        const QString got = profileRead(after, QString::fromLatin1(kKeys[i].section),
                                        QString::fromLatin1(kKeys[i].name), QStringLiteral("\x01"));
        if (got != expectedBack(values[i]))
            fail("value not read back:", got.toUtf8() + " != " + values[i].toUtf8());
    }

    // The old lines must appear, in order, among the new ones; anything else that is new may
    // only be an added section header or a blank line.
    const QList<QByteArray> old = otherLines(before);
    const QList<QByteArray> now = otherLines(after);
    qsizetype j = 0;
    // A last line without a line end may get one; CR LF leaves a CR at the end of its text.
    const bool openEnd = !before.endsWith('\n');
    for (qsizetype i = 0; i < old.size(); ++i) {
        const QByteArray &line = old[i];
        const bool last = openEnd && i == old.size() - 1;
        while (j < now.size() && now[j] != line && !(last && now[j] == line + '\r')) {
            if (!isHeaderOrBlank(now[j]))
                fail("line appeared:", now[j]);
            ++j;
        }
        if (j == now.size())
            fail("line lost:", line);
        ++j;
    }
    for (; j < now.size(); ++j)
        if (!isHeaderOrBlank(now[j]))
            fail("line appeared:", now[j]);
    return 0;
}
