// List file bytes <-> PaymentList rows. Loading reads the whole file first, then splits it into
// fields by the field rule and only then replaces the list; saving encodes the trimmed cells into
// blocks that go to an atomic writer.
#include "list/listfile.h"

#include "platform/codepage.h"
#include "platform/filereader.h"
#include "platform/filewriter.h"
#include "platform/hugepages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The number of bars, four characters at a time: it sizes the row vector before the parse.
qsizetype countBars(const char16_t *p, qsizetype n)
{
    constexpr std::uint64_t ones = 0x0001000100010001ull;
    constexpr std::uint64_t low15 = 0x7FFF7FFF7FFF7FFFull;
    constexpr std::uint64_t bars = ones * std::uint64_t(u'|');
    qsizetype count = 0, i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        w ^= bars; // a zero unit where a bar stood
        const std::uint64_t zeros = ~(((w & low15) + low15) | w | low15);
        count += qsizetype(((zeros >> 15) * ones) >> 48);
    }
    for (; i < n; ++i)
        count += p[i] == u'|';
    return count;
}

// Splits the decoded text of a list file into rows by the field rule. The text is taken apart
// in place: every delimiter becomes the NUL that ends the cell before it, and each cell is a
// QString that refers to its part of the one shared buffer. A load then costs one allocation for
// all the text instead of one per cell, and a cell takes no more than its characters and a NUL.
// The cells are ordinary implicitly shared strings: changing one copies it out.
QVector<PaymentList::Row> splitFields(QString text)
{
    QString::DataPointer &buffer = text.data_ptr();
    char16_t *const data = buffer.data(); // text is detached: we own every character
    const qsizetype size = text.size();
    QVector<PaymentList::Row> rows;
    rows.reserve(countBars(data, size) / 5 + 1);
    adviseHugePages(rows.constData(), rows.capacity() * qsizetype(sizeof(PaymentList::Row)));
    PaymentList::Row *row = &rows.emplaceBack();
    int col = 0;
    qsizetype pos = 0;
    for (;;) {
        if (pos < size) {
            const qsizetype start = pos;
            qsizetype end = start;
            while (end < size && data[end] != u'|' && data[end] != u'\r')
                ++end;
            if (end == size) {
                pos = size;
            } else {
                pos = end + 1;
                if (data[end] == u'\r' && pos < size)
                    ++pos; // the byte after a CR goes with it
            }
            if (end > start) {
                data[end] = u'\0'; // a delimiter, or the terminator QString keeps after size
                buffer.d_ptr()->ref();
                (*row)[col]
                    = QString(QString::DataPointer(buffer.d_ptr(), data + start, end - start));
            }
        }
        if (pos >= size)
            break;
        if (++col == PaymentList::ColCount) {
            row = &rows.emplaceBack();
            col = 0;
        }
    }
    return rows;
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
    // Only "|" and CR decode to "|" and CR (a test holds the tables to that), so splitting the
    // decoded text is splitting the bytes.
    return splitFields(fromOem(bytes));
}

void LoadList(PaymentList &list, const QString &path)
{
    // Nothing is touched until the file has been read in full: a name that does not open leaves
    // the user's list as it was.
    list.ReplaceDataRows(splitFields(readWholeOemFileReadWrite(path)));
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
