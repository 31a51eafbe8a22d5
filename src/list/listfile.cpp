// List file bytes <-> PaymentList rows. Loading reads the whole file first, then splits it into
// fields by the field rule and only then replaces the list; saving encodes the trimmed cells into
// blocks that go to an atomic writer.
#include "list/listfile.h"

#include "platform/codepage.h"
#include "platform/filereader.h"
#include "platform/filewriter.h"

#include <algorithm>

namespace {

constexpr char kBar = '|';
constexpr char kCr = '\r';

bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

QStringView trimmedView(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isTrimmed(text.at(b)))
        ++b;
    while (e > b && isTrimmed(text.at(e - 1)))
        --e;
    return QStringView(text).mid(b, e - b);
}

} // namespace

bool ByteCursor::next(char &c)
{
    if (atEnd())
        return false;
    c = m_bytes.at(m_pos++);
    return true;
}

FieldRead ReadField(ByteCursor &file)
{
    QString text;
    char c;
    if (!file.next(c))
        return { text, true };
    bool endedOnCr = false;
    for (;;) {
        if (c == kBar)
            break;
        if (c == kCr) {
            endedOnCr = true;
            break;
        }
        text += ansiToUnicode(OemCharToAnsi(c));
        if (!file.next(c))
            break;
    }
    if (endedOnCr) {
        char dropped;
        file.next(dropped);
    }
    return { text, file.atEnd() };
}

QVector<PaymentList::Row> parseListBytes(const QByteArray &bytes)
{
    // The same walk as ReadField over the bytes, without a character-by-character append: a field
    // is the run up to the next "|" or CR, decoded in one go.
    const char *const data = bytes.constData();
    const qsizetype size = bytes.size();
    QVector<PaymentList::Row> rows;
    rows.reserve(std::count(data, data + size, kBar) / 5 + 1);
    rows.append(PaymentList::Row());
    int col = 0;
    qsizetype pos = 0;
    for (;;) {
        QString text;
        if (pos < size) {
            const qsizetype start = pos;
            qsizetype end = start;
            while (end < size && data[end] != kBar && data[end] != kCr)
                ++end;
            if (end > start)
                text = fromOem(QByteArray::fromRawData(data + start, end - start));
            if (end == size) {
                pos = size;
            } else {
                pos = end + 1;
                if (data[end] == kCr && pos < size)
                    ++pos; // the byte after a CR goes with it
            }
        }
        rows.last()[col] = std::move(text);
        if (pos >= size)
            break;
        if (++col == PaymentList::ColCount) {
            rows.append(PaymentList::Row());
            col = 0;
        }
    }
    return rows;
}

void LoadList(PaymentList &list, const QString &path)
{
    // Nothing is touched until the file has been read in full: a name that does not open leaves
    // the user's list as it was.
    const QByteArray bytes = readWholeFileReadWrite(path);
    list.ReplaceDataRows(parseListBytes(bytes));
}

void SaveList(const PaymentList &list, QIODevice &out)
{
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray block;
    block.reserve(kBlock + 4096);
    const QVector<PaymentList::Row> &rows = list.dataRows();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0)
            block.append("\r\n", 2);
        for (int c = 0; c < PaymentList::ColCount; ++c) {
            if (c > 0)
                block.append(kBar);
            appendOem(block, trimmedView(rows[r][c]));
        }
        if (block.size() >= kBlock) {
            writeChecked(out, block);
            block.resize(0); // keeps the capacity
        }
    }
    writeChecked(out, block);
}

void SaveList(const PaymentList &list, const QString &path)
{
    writeFileAtomically(path, [&list](QIODevice &out) { SaveList(list, out); });
}

QString trimControl(const QString &text)
{
    const QStringView v = trimmedView(text);
    return v.size() == text.size() ? text : v.toString();
}
