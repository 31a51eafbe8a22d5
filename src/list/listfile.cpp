// List file bytes <-> PaymentList rows. Loading reads the whole file first, then splits it into
// fields by the field rule and only then replaces the list; saving encodes the trimmed cells into
// blocks that go to an atomic writer.
#include "list/listfile.h"

#include "platform/codepage.h"
#include "platform/filereader.h"
#include "platform/filewriter.h"
#include "platform/inorderonthreads.h"
#include "platform/onthreads.h"
#include "platform/sha256.h"

namespace {

constexpr char kBar = '|';
constexpr char kCr = '\r';

bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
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
    PaymentList list;
    list.loadFileBytes(bytes);
    return list.dataRows();
}

void LoadList(PaymentList &list, const QString &path)
{
    // Nothing is touched until the file has been read in full: a name that does not open leaves
    // the user's list as it was. Only "|" and CR decode to "|" and CR (a test holds the tables
    // to that), so the fields are split on the bytes.
    list.loadFileBytes(readWholeFileReadWrite(path));
}

void LoadListRows(RowStore &rows, const QString &path)
{
    rows.loadFields(readWholeFileReadWrite(path));
}

namespace {

// Threads make the parts while this one writes them: the disk need not wait for the text; with
// sha, a thread of its own hashes each part once it is written.
// append(from, to, part): the records of data rows from..to-1 (0-based), that stretch of the file.
template<class Append>
void saveRecords(qsizetype rows, QIODevice &out, int rowsPerPart, const Append &append,
                 Sha256Thread *sha = nullptr)
{
    const qsizetype per = qMax(rowsPerPart, 1);
    const std::size_t parts = std::size_t((rows + per - 1) / per);
    const std::size_t threads = threadsAtMost(4);
    inOrderOnThreads<QByteArray>(
        parts, threads, 2 * threads,
        [&](std::size_t i) {
            QByteArray part;
            const qsizetype from = qsizetype(i) * per;
            append(from, qMin(from + per, rows), part);
            return part;
        },
        [&](const QByteArray &part) {
            writeChecked(out, part);
            if (sha)
                sha->add(part);
        });
}

} // namespace

namespace {

void saveListRecords(const PaymentList &list, QIODevice &out, int rowsPerPart, Sha256Thread *sha)
{
    saveRecords(
        list.RowCount() - 1, out, rowsPerPart,
        [&list](qsizetype from, qsizetype to, QByteArray &part) {
            list.appendFileRecords(int(from) + 1, int(to) + 1, part);
        },
        sha);
}

} // namespace

void SaveList(const PaymentList &list, QIODevice &out, int rowsPerPart)
{
    saveListRecords(list, out, rowsPerPart, nullptr);
}

void SaveRows(const RowStore &rows, QIODevice &out)
{
    saveRecords(rows.size(), out, 16384, [&rows](qsizetype from, qsizetype to, QByteArray &part) {
        rows.appendRecords(from, to, part);
    });
}

void SaveList(const PaymentList &list, const QString &path)
{
    writeFileAtomically(path, [&list](QIODevice &out) { SaveList(list, out); });
}

QString SaveListAndHash(const PaymentList &list, const QString &path)
{
    Sha256Thread sha;
    writeFileAtomically(path, [&](QIODevice &out) { saveListRecords(list, out, kListRowsPerPart, &sha); });
    return sha.hex();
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

QString trimControl(const QString &text)
{
    const QStringView v = trimmedView(text);
    return v.size() == text.size() ? text : v.toString();
}
