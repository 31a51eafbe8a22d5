#pragma once
// The list file: six fields a record split by "|", records by CR LF, OEM bytes.
#include "list/paymentlist.h"
#include <QByteArray>
#include <QIODevice>

// Reads whole file first; on failure the list is untouched and EInOutError is thrown.
void LoadList(PaymentList &list, const QString &path);
// The same into a row store of its own, the list untouched.
void LoadListRows(RowStore &rows, const QString &path);
// Parses bytes into rows by the field rule (always at least one row).
QVector<PaymentList::Row> parseListBytes(const QByteArray &bytes);

// Replaces the file atomically; EInOutError on failure, previous file kept.
void SaveList(const PaymentList &list, const QString &path);
// The same, and the SHA-256 of the bytes written (lowercase hex), hashed while they are written,
// so that whoever records the file's digest need not read a large file back.
QString SaveListAndHash(const PaymentList &list, const QString &path);
// Written in parts of rowsPerPart rows (about a megabyte by default), made on threads.
constexpr int kListRowsPerPart = 16384;
void SaveList(const PaymentList &list, QIODevice &out, int rowsPerPart = kListRowsPerPart);
void SaveRows(const RowStore &rows, QIODevice &out);

// One field from a byte cursor: the text (converted from OEM) and whether the end is reached.
struct FieldRead
{
    QString text;
    bool eof;
};
class ByteCursor
{
public:
    explicit ByteCursor(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    bool next(char &c);
    const QByteArray &bytes() const { return m_bytes; }
    qsizetype pos() const { return m_pos; }
    void setPos(qsizetype p) { m_pos = p; }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};
FieldRead ReadField(ByteCursor &file);

// Leading and trailing characters of code 0 to 32 removed.
QString trimControl(const QString &text);
QStringView trimmedView(const QString &text);
