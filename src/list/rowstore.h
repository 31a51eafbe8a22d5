#pragma once
// The data rows of the payment list, compactly: a row is a 24-byte record that points at its six
// cells' OEM bytes (the loaded file's own buffer, or a chunk for edited rows) and keeps its amount
// read once. A cell's QString is made when someone asks for it. The rare cell longer than
// MaxCellBytes or holding a character with no OEM byte is kept aside as a QString.
#include "list/recordarray.h"
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

class RowStore
{
public:
    static constexpr int Cols = 6;
    static constexpr int AmountCol = 5;
    // The longest cell kept as bytes in place: a payment row's cells are names, numbers and an
    // amount, so a byte of length each keeps the record small; a longer cell goes aside.
    static constexpr qsizetype MaxCellBytes = 0xFF;

    // The amounts of all rows: the total of those that read, added in row order as one double
    // after another, the count of those that do not, and the first row (0-based) at which the
    // total stops being finite, or -1.
    struct Amounts
    {
        double total = 0;
        qsizetype faults = 0;
        qsizetype overflowRow = -1;
    };

    RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    qsizetype size() const { return qsizetype(m_rows.size()); }
    QString text(qsizetype row, int col) const;
    void setText(qsizetype row, int col, QStringView text);
    void setRow(qsizetype row, const std::array<QString, Cols> &texts);
    void clearRow(qsizetype row);
    void resize(qsizetype rows); // new rows empty
    void remove(qsizetype row);
    void insert(qsizetype row, const std::array<QString, Cols> &texts);
    void swap(qsizetype a, qsizetype b);
    void swap(RowStore &other) noexcept; // whole stores, in no time
    void clearAmounts();
    void clear(); // no rows, every buffer freed
    // Makes other a store of the same rows that shares these bytes and copies only the records
    // (24 bytes a row): a list to read on another thread, or to change apart, while this one
    // goes on. Bytes two stores share are never written again; each store's edits go to storage
    // of its own.
    void shareInto(RowStore &other) const;

    // Replaces every row by the fields of a list file's bytes (the field rule: a field ends at
    // "|", at CR with the byte after it, or at the end). The buffer becomes the rows' storage.
    // A large file is split into parts that threads read as they come (parts 0: by its size); the
    // rows come out the same for any number of parts.
    void loadFields(QByteArray oemBytes, int parts = 0);
    // The row as a list file record: trimmed cells as OEM bytes, joined by "|".
    void appendRecord(qsizetype row, QByteArray &out) const;
    // Rows from..to-1 as records, each but the file's first (row 0) after CR LF: the bytes of
    // that stretch of the file, so that stretches made apart join into the whole file.
    void appendRecords(qsizetype from, qsizetype to, QByteArray &out) const;

    // Cells holding "|", the file's field separator, which no field may hold. A loaded file
    // splits at every "|", so only edits bring one in; the count is kept with every change.
    qsizetype barCells() const { return m_barCells; }
    // The first row from from on with such a cell, size() when none.
    qsizetype nextWithBar(qsizetype from) const;
    bool cellHasBar(qsizetype row, int col) const;

    // The bytes held for the cells: the loaded file and the chunks of edited rows.
    qsizetype storageBytes() const { return m_stored; }

    // A cell's OEM bytes where the store keeps them so (size 0 for an empty cell); false for a
    // cell kept aside as a QString, which text() gives.
    bool oemBytes(qsizetype row, int col, const char *&bytes, qsizetype &size) const
    {
        const Rec &r = m_rows[std::size_t(row)];
        if (aside(r, col))
            return false;
        bytes = r.text ? r.text + offset(r, col) : nullptr;
        size = r.len[col];
        return true;
    }
    // The amount as read (NaN when it does not read).
    double amount(qsizetype row) const { return m_rows[std::size_t(row)].amount; }
    // Row i becomes the row that was at order[i]; order is a permutation of 0..size()-1.
    void reorder(const std::vector<quint32> &order);

    Amounts amounts() const;
    bool amountReads(qsizetype row) const;
    qsizetype nextFaulty(qsizetype from) const; // size() when none from there on

private:
    struct Rec
    {
        char *text = nullptr; // cell 0's first byte; each further cell follows the previous gap
        quint8 len[Cols] = {};
        quint16 layout = 0; // 2 bits of gap after each of cells 0..4, then one "aside" bit a cell
        double amount = 0;
    };
    static_assert(sizeof(Rec) == 24);

    static int gap(const Rec &r, int col) { return (r.layout >> (2 * col)) & 3; }
    static bool aside(const Rec &r, int col) { return (r.layout >> (10 + col)) & 1; }
    static qsizetype offset(const Rec &r, int col);
    void appendRec(const Rec &r, const bool *trimmed, QByteArray &out) const;
    quint32 slot(const Rec &r, int col) const;
    void freeAside(Rec &r);
    char *allocate(qsizetype bytes);
    void relayout(Rec &r, const std::array<QStringView, Cols> &texts, unsigned replace);
    void setAmount(Rec &r, qsizetype row, double value);
    double readCellAmount(const Rec &r) const;
    Rec emptyRec() const;
    void changedFrom(qsizetype row);
    void fixLongFields(qsizetype row, const qsizetype *start, const qsizetype *len);
    struct LongRow;
    qsizetype parseRows(qsizetype from, qsizetype to, qsizetype firstRow,
                        std::vector<LongRow> &longRows);
    static qsizetype span(const Rec &r);
    bool hasBar(const Rec &r, int col) const;
    int barsIn(const Rec &r) const;
    void abandon(const Rec &r);
    void compactIfWasteful();

    RecordArray<Rec> m_rows;
    QByteArray m_file; // the loaded file, decoded in place
    std::vector<std::shared_ptr<char[]>> m_chunks; // edited rows
    char *m_free = nullptr;
    qsizetype m_freeLeft = 0;
    qsizetype m_stored = 0; // m_file and the chunks
    qsizetype m_abandoned = 0; // of m_stored: bytes no row refers to any more
    // Held by every store that shares these bytes: while another holds it, none is written in
    // place.
    std::shared_ptr<const int> m_sharing = std::make_shared<const int>(0);
    bool bytesShared() const { return m_sharing.use_count() > 1; }
    std::vector<QString> m_aside;
    std::vector<quint32> m_freeSlots;
    qsizetype m_faults = 0;
    qsizetype m_barCells = 0;
    // Running totals at the end of each block of rows, and each block's faulty rows (the walk
    // over the faulty rows skips blocks without any); the first m_validBlocks still hold.
    mutable std::vector<double> m_blockSums;
    mutable std::vector<qsizetype> m_blockFaults;
    mutable qsizetype m_validBlocks = 0;
};
