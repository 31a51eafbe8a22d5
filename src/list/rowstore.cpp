// File bytes -> canonical OEM bytes in the same buffer -> row records that point into it; typing
// re-lays the one row into a chunk of its own. Each amount is read when its cell is set, and the
// total is kept as running sums per block of rows, so a check adds up only from the first block
// that changed.
#include "list/rowstore.h"
#include "platform/onthreads.h"

#include "list/amountsyntax.h"
#include "platform/codepage.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace {

// NaN stands for an amount that does not read. It is unequal even to itself, so it has to be
// tested with std::isnan, not with ==.
constexpr double kFault = std::numeric_limits<double>::quiet_NaN();
constexpr qsizetype kBlock = 4096;
constexpr qsizetype kChunk = 64 * 1024;
constexpr qsizetype kCompactFrom = 1 << 20; // abandoned bytes before the storage is compacted
// The low ten bits of a layout hold two bits for each of the five gaps, so five gaps of one byte
// are 01 01 01 01 01. The bits from 10 up mark cells kept aside, and here they must be zero.
constexpr quint16 kAllGapsOne = 0x155; // one "|" after each of cells 0..4, nothing aside

double orFault(std::optional<double> v)
{
    return v ? *v : kFault;
}

} // namespace

// A new store holds one empty row. The amount of an empty row does not read, so the fault count
// starts at 1, not 0.
RowStore::RowStore()
{
    m_rows.push_back(emptyRec());
    m_faults = 1;
}

RowStore::Rec RowStore::emptyRec() const
{
    Rec r;
    r.amount = kFault;
    return r;
}

// Cells have no stored positions: a cell's start is the sum of the lengths and gaps before it.
// With lengths 3 and 2 and gaps of 1, cell 2 starts at 3 + 1 + 2 + 1 = 7; in a row laid out back
// to back it starts at 5.
qsizetype RowStore::offset(const Rec &r, int col)
{
    qsizetype at = 0;
    for (int c = 0; c < col; ++c)
        at += r.len[c] + gap(r, c);
    return at;
}

// A cell kept aside has in its bytes the four-byte index of its text in m_aside. The index may lie
// at an unaligned address, hence memcpy instead of a cast.
quint32 RowStore::slot(const Rec &r, int col) const
{
    quint32 s;
    std::memcpy(&s, r.text + offset(r, col), sizeof s);
    return s;
}

void RowStore::freeAside(Rec &r)
{
    for (int c = 0; c < Cols; ++c) {
        if (aside(r, c)) {
            const quint32 s = slot(r, c);
            m_aside[s] = QString();
            m_freeSlots.push_back(s);
        }
    }
    // Clears the aside marks but leaves the gap bits, so span() still gives the right length when
    // the caller abandons the row next. The index bytes stay in the row, so the caller has to
    // replace or drop the record.
    r.layout &= 0x3FF;
}

// Takes bytes from the end of the newest chunk. When they do not fit, a new chunk is started and
// the rest of the old one is left unused; a request above 64 KB gets a chunk of exactly its size.
// Earlier chunks do not move, so pointers into them stay valid.
char *RowStore::allocate(qsizetype bytes)
{
    if (bytes > m_freeLeft) {
        const qsizetype size = std::max(bytes, kChunk);
        m_chunks.emplace_back(new char[size]);
        m_free = m_chunks.back().get();
        m_freeLeft = size;
        m_stored += size;
    }
    char *at = m_free;
    m_free += bytes;
    m_freeLeft -= bytes;
    return at;
}

// Bytes from the row's first cell to the end of its last, gaps between them included. A row
// without storage counts as 0.
qsizetype RowStore::span(const Rec &r)
{
    return r.text ? offset(r, Cols - 1) + r.len[Cols - 1] : 0;
}

void RowStore::abandon(const Rec &r)
{
    m_abandoned += span(r);
}

// Every edit lays its row out afresh and leaves the old bytes behind; once they are more than
// half of what is held, the rows still in use are copied together and the rest is freed. The
// cost is that of the live rows, paid after at least as many bytes of edits.
void RowStore::compactIfWasteful()
{
    if (m_abandoned < kCompactFrom || m_abandoned * 2 < m_stored)
        return;
    // The old storage is held in locals until the function returns, because every r.text still
    // points into it while the rows are being copied.
    const std::vector<std::shared_ptr<char[]>> oldChunks = std::move(m_chunks);
    const QByteArray oldFile = std::move(m_file);
    m_chunks.clear();
    m_file = QByteArray();
    m_free = nullptr;
    m_freeLeft = 0;
    m_stored = 0;
    m_abandoned = 0;
    for (Rec &r : m_rows) {
        const qsizetype n = span(r);
        if (n == 0) {
            r.text = nullptr;
            continue;
        }
        char *to = allocate(n);
        // The gaps and the index bytes of cells kept aside are copied along, so neither the layout
        // nor the slots need any change.
        std::memcpy(to, r.text, std::size_t(n));
        r.text = to;
    }
    m_sharing = std::make_shared<const int>(0); // every byte is new
}

// Block sums are running totals, so a change spoils its own block and all later ones. A change in
// row 10000 leaves 10000 / 4096 = 2 blocks valid, those of rows 0 to 8191.
void RowStore::changedFrom(qsizetype row)
{
    m_validBlocks = std::min(m_validBlocks, row / kBlock);
}

// Keeps the fault count by the difference between the new and the old value, so r.amount must
// still hold the old one on entry. Going from 5 to NaN adds 1, from NaN to 5 takes 1 away, and NaN
// to NaN changes nothing.
void RowStore::setAmount(Rec &r, qsizetype row, double value)
{
    m_faults += qsizetype(std::isnan(value)) - qsizetype(std::isnan(r.amount));
    r.amount = value;
    changedFrom(row);
}

double RowStore::readCellAmount(const Rec &r) const
{
    if (aside(r, AmountCol))
        return orFault(readAmount(m_aside[slot(r, AmountCol)]));
    return orFault(readAmountOem(r.text + offset(r, AmountCol), r.len[AmountCol]));
}

bool RowStore::hasBar(const Rec &r, int col) const
{
    // The text has to be searched here, not the row's bytes: those hold the slot index, and index
    // 124 contains the byte 0x7C, which is a bar.
    if (aside(r, col))
        return m_aside[slot(r, col)].contains(QLatin1Char('|'));
    // The length is tested first because an empty row has a null text, which memchr must not be
    // given.
    return r.len[col] && std::memchr(r.text + offset(r, col), '|', r.len[col]);
}

int RowStore::barsIn(const Rec &r) const
{
    int n = 0;
    for (int c = 0; c < Cols; ++c)
        n += hasBar(r, c);
    return n;
}

bool RowStore::cellHasBar(qsizetype row, int col) const
{
    return m_barCells && hasBar(m_rows[std::size_t(row)], col);
}

// The count of cells with bars spares the scan when there are none. Without a match the result is
// size(), which is one past the last row.
qsizetype RowStore::nextWithBar(qsizetype from) const
{
    if (m_barCells == 0)
        return size();
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i)
        if (barsIn(m_rows[std::size_t(i)]))
            return i;
    return size();
}

QString RowStore::text(qsizetype row, int col) const
{
    const Rec &r = m_rows[std::size_t(row)];
    if (aside(r, col))
        return m_aside[slot(r, col)];
    if (r.len[col] == 0)
        return QString();
    return fromOemBytes(r.text + offset(r, col), r.len[col]);
}

// Writes the row's cells afresh into new storage, the replaced ones from their texts, the others
// copied as they are; the cells lie back to back.
void RowStore::relayout(Rec &r, const std::array<QStringView, Cols> &texts, unsigned replace)
{
    const auto replaced = [replace](int c) { return (replace >> c) & 1; };
    std::array<QByteArray, Cols> bytes;
    std::array<bool, Cols> toAside {};
    std::array<quint32, Cols> slots {};
    qsizetype total = 0;
    for (int c = 0; c < Cols; ++c) {
        if (replaced(c)) {
            const QStringView t = texts[std::size_t(c)];
            // A cell's length is stored as a quint8, so a longer text goes aside whatever its
            // characters are. One byte is reserved per UTF-16 unit.
            if (t.size() <= MaxCellBytes) {
                bytes[c].resize(t.size());
                // A text the code page cannot hold exactly goes aside as a QString, so no
                // character is lost.
                toAside[c] = !toOemExact(t, bytes[c].data());
            } else {
                toAside[c] = true;
            }
            if (toAside[c]) {
                if (aside(r, c)) {
                    slots[c] = slot(r, c); // the slot is reused for the new text
                } else if (!m_freeSlots.empty()) {
                    slots[c] = m_freeSlots.back();
                    m_freeSlots.pop_back();
                } else {
                    slots[c] = quint32(m_aside.size());
                    m_aside.emplace_back();
                }
                m_aside[slots[c]] = t.toString();
                bytes[c] = QByteArray(reinterpret_cast<const char *>(&slots[c]), sizeof(quint32));
            } else if (aside(r, c)) {
                // The new text fits in the row, so the old slot is emptied and put on the free
                // list for a later cell.
                const quint32 s = slot(r, c);
                m_aside[s] = QString();
                m_freeSlots.push_back(s);
            }
        } else {
            toAside[c] = aside(r, c);
            // Refers to the old bytes without copying them. They outlive the call to allocate(),
            // which adds chunks and frees none, and r is overwritten only after the copy below.
            bytes[c] = QByteArray::fromRawData(r.text + offset(r, c), r.len[c]);
        }
        total += bytes[c].size();
    }
    char *out = total ? allocate(total) : nullptr;
    abandon(r);
    Rec n;
    n.text = out;
    // The old amount is carried over even if its cell was replaced, since setAmount() compares
    // against it when the caller sets the new one.
    n.amount = r.amount;
    for (int c = 0; c < Cols; ++c) {
        if (!bytes[c].isEmpty())
            std::memcpy(out, bytes[c].constData(), std::size_t(bytes[c].size()));
        out += bytes[c].size();
        n.len[c] = quint8(bytes[c].size());
        if (toAside[c])
            n.layout |= quint16(1u << (10 + c));
    }
    r = n;
}

void RowStore::setText(qsizetype row, int col, QStringView text)
{
    Rec &r = m_rows[std::size_t(row)];
    // Has to come before the cell changes, as hasBar() reads the old contents.
    m_barCells += qsizetype(text.contains(QLatin1Char('|'))) - qsizetype(hasBar(r, col));
    // Typing in the amount, the last cell, mostly fits where its bytes already are.
    if (col == AmountCol && !aside(r, col) && text.size() <= r.len[col] && !bytesShared()) {
        // Converted in a buffer of its own first: if a character does not fit the code page, the
        // row is still untouched and the full relayout below takes over. No cell follows the
        // amount, so a shorter one shifts nothing.
        QVarLengthArray<char, 256> bytes(text.size());
        if (toOemExact(text, bytes.data())) {
            char *at = r.text + offset(r, col);
            if (!bytes.isEmpty())
                std::memcpy(at, bytes.constData(), std::size_t(bytes.size()));
            r.len[col] = quint8(bytes.size());
            setAmount(r, row, readCellAmount(r));
            return;
        }
    }
    std::array<QStringView, Cols> texts;
    texts[std::size_t(col)] = text;
    relayout(r, texts, 1u << col);
    if (col == AmountCol)
        setAmount(r, row, readCellAmount(r));
    compactIfWasteful();
}

void RowStore::setRow(qsizetype row, const std::array<QString, Cols> &texts)
{
    Rec &r = m_rows[std::size_t(row)];
    const std::array<QStringView, Cols> views
        = { texts[0], texts[1], texts[2], texts[3], texts[4], texts[5] };
    m_barCells -= barsIn(r);
    // 0x3F sets the bits of all six cells, so nothing of the old row is copied.
    relayout(r, views, 0x3F);
    m_barCells += barsIn(r);
    setAmount(r, row, readCellAmount(r));
    compactIfWasteful();
}

void RowStore::clearRow(qsizetype row)
{
    Rec &r = m_rows[std::size_t(row)];
    m_barCells -= barsIn(r);
    freeAside(r);
    abandon(r);
    // emptyRec() sets the amount to NaN. The old value is put back so that setAmount() sees the
    // change and counts a fault if the row had none before.
    const double amount = r.amount;
    r = emptyRec();
    r.amount = amount;
    setAmount(r, row, kFault);
}

void RowStore::resize(qsizetype rows)
{
    const qsizetype now = size();
    if (rows < now) {
        for (qsizetype i = rows; i < now; ++i) {
            m_barCells -= barsIn(m_rows[std::size_t(i)]);
            freeAside(m_rows[std::size_t(i)]);
            abandon(m_rows[std::size_t(i)]);
            // Everything counted for a row has to be taken off before the record goes: bars,
            // slots, bytes and its fault.
            m_faults -= std::isnan(m_rows[std::size_t(i)].amount);
        }
        m_rows.resize(std::size_t(rows));
    } else if (rows > now) {
        m_rows.resize(std::size_t(rows), emptyRec());
        m_faults += rows - now;
    }
    changedFrom(std::min(rows, now));
}

void RowStore::remove(qsizetype row)
{
    Rec &r = m_rows[std::size_t(row)];
    m_barCells -= barsIn(r);
    freeAside(r);
    abandon(r);
    m_faults -= std::isnan(r.amount);
    m_rows.erase(std::size_t(row));
    changedFrom(row);
    compactIfWasteful();
}

void RowStore::insert(qsizetype row, const std::array<QString, Cols> &texts)
{
    m_rows.insert(std::size_t(row), emptyRec());
    // The inserted record starts as a fault, so it is counted before setRow() replaces it. With an
    // amount of 5, setAmount() then takes 1 off again and the count ends where it was.
    ++m_faults;
    changedFrom(row);
    setRow(row, texts);
}

void RowStore::swap(qsizetype a, qsizetype b)
{
    std::swap(m_rows[std::size_t(a)], m_rows[std::size_t(b)]);
    // Only the records change places, not the bytes they point to. The running sums differ from
    // the lower of the two rows on.
    changedFrom(std::min(a, b));
}

// Requires a permutation of all the rows: a shorter order would leave records at the end unfilled,
// and a repeated row would make two records share one slot. The counts of faults and bars are
// totals over the rows, so they stay as they are.
void RowStore::reorder(const std::vector<quint32> &order)
{
    RecordArray<Rec> moved;
    moved.resizeForOverwrite(m_rows.size());
    // A gather of a million records is memory-bound: on threads, a stretch each.
    const std::size_t n = order.size();
    const std::size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    onThreads(parts, parts, [&](std::size_t part) {
        for (std::size_t i = n * part / parts; i < n * (part + 1) / parts; ++i)
            moved[i] = m_rows[order[i]];
    });
    m_rows.swap(moved);
    changedFrom(0);
}

void RowStore::clearAmounts()
{
    for (Rec &r : m_rows) {
        // Done before the slot and the length are cleared, since hasBar() needs both.
        if (m_barCells)
            m_barCells -= hasBar(r, AmountCol);
        if (aside(r, AmountCol)) {
            const quint32 s = slot(r, AmountCol);
            m_aside[s] = QString();
            m_freeSlots.push_back(s);
            r.layout &= quint16(~(1u << (10 + AmountCol)));
        }
        // The amount is the last cell, so setting its length to zero moves no other cell and
        // writes no byte of the storage, which another store may share.
        r.len[AmountCol] = 0;
        r.amount = kFault;
    }
    m_faults = size();
    m_validBlocks = 0;
}

// Leaves the store without any row, unlike the constructor, which makes one.
void RowStore::clear()
{
    m_rows.release();
    m_file = QByteArray();
    m_chunks.clear();
    m_free = nullptr;
    m_freeLeft = 0;
    std::vector<QString>().swap(m_aside);
    m_freeSlots.clear();
    m_stored = 0;
    m_abandoned = 0;
    m_faults = 0;
    m_barCells = 0;
    m_blockSums.clear();
    m_blockFaults.clear();
    m_validBlocks = 0;
    // A new token, as this store no longer holds bytes in common with others; those keep the old
    // token among themselves.
    m_sharing = std::make_shared<const int>(0);
}

// The records' pointers stay valid because the chunks and the file's bytes change owner without
// moving.
void RowStore::swap(RowStore &other) noexcept
{
    m_rows.swap(other.m_rows);
    m_file.swap(other.m_file);
    m_chunks.swap(other.m_chunks);
    std::swap(m_free, other.m_free);
    std::swap(m_freeLeft, other.m_freeLeft);
    std::swap(m_stored, other.m_stored);
    std::swap(m_abandoned, other.m_abandoned);
    m_aside.swap(other.m_aside);
    m_freeSlots.swap(other.m_freeSlots);
    std::swap(m_faults, other.m_faults);
    std::swap(m_barCells, other.m_barCells);
    m_blockSums.swap(other.m_blockSums);
    m_blockFaults.swap(other.m_blockFaults);
    std::swap(m_validBlocks, other.m_validBlocks);
    m_sharing.swap(other.m_sharing);
}

void RowStore::shareInto(RowStore &other) const
{
    other.clear();
    other.m_rows.assign(m_rows);
    other.m_file = m_file;
    // The records copied above point into the same bytes. Sharing ownership of the chunks and the
    // file keeps those bytes alive for whichever store lasts longer.
    other.m_chunks = m_chunks;
    other.m_stored = m_stored;
    other.m_abandoned = m_abandoned;
    other.m_aside = m_aside;
    other.m_freeSlots = m_freeSlots;
    other.m_faults = m_faults;
    other.m_blockSums = m_blockSums;
    other.m_blockFaults = m_blockFaults;
    other.m_validBlocks = m_validBlocks;
    other.m_sharing = m_sharing;
    // The free end of the last chunk stays this store's: the other allocates its own.
}

void RowStore::appendRecord(qsizetype row, QByteArray &out) const
{
    appendRec(m_rows[std::size_t(row)], trimmedOemTable(), out);
}

void RowStore::appendRecords(qsizetype from, qsizetype to, QByteArray &out) const
{
    const bool *trimmed = trimmedOemTable();
    // Room for the rows as they stand (bars and line ends included), so that a part of a megabyte
    // is not copied again at each doubling; a cell kept aside or trimmed only changes the guess.
    qsizetype room = out.size();
    for (qsizetype row = from; row < to; ++row) {
        const Rec &r = m_rows[std::size_t(row)];
        room += 2 + Cols - 1;
        for (int c = 0; c < Cols; ++c)
            room += r.len[c];
    }
    out.reserve(room);
    for (qsizetype row = from; row < to; ++row) {
        // The line end goes before each row except row 0, not after it, so ranges written
        // separately join up: rows 0 and 1 give "a\r\nb", rows 2 and 3 give "\r\nc\r\nd". No line
        // end follows the last row.
        if (row > 0)
            out.append("\r\n", 2);
        appendRec(m_rows[std::size_t(row)], trimmed, out);
    }
}

void RowStore::appendRec(const Rec &r, const bool *trimmed, QByteArray &out) const
{
    const auto isTrimmedOem = [trimmed](char c) { return trimmed[uchar(c)]; };
    if (r.layout == kAllGapsOne) {
        // A row as it came from the file goes out in one piece when its delimiters are bars and
        // no cell has anything to trim.
        bool whole = true;
        qsizetype at = 0;
        for (int c = 0; c < Cols && whole; ++c) {
            const qsizetype n = r.len[c];
            if (n)
                whole = !isTrimmedOem(r.text[at]) && !isTrimmedOem(r.text[at + n - 1]);
            at += n;
            if (c + 1 < Cols) {
                // The layout records only the width of a gap, so the byte itself is checked. Cells
                // 1, 2, three empty ones and 5 pass as "1|2||||5", with at ending on 8, the row's
                // whole length.
                whole = whole && r.text[at] == '|';
                ++at;
            }
        }
        if (whole) {
            out.append(r.text, at);
            return;
        }
    }
    for (int c = 0; c < Cols; ++c) {
        if (c > 0)
            out.append('|');
        if (aside(r, c)) {
            const QString &t = m_aside[slot(r, c)];
            qsizetype b = 0, e = t.size();
            // Blanks and control characters are trimmed from both ends here by their Unicode
            // value, as the OEM table applies to bytes only.
            while (b < e && t.at(b).unicode() <= 32)
                ++b;
            while (e > b && t.at(e - 1).unicode() <= 32)
                --e;
            appendOem(out, QStringView(t).mid(b, e - b));
            continue;
        }
        const char *p = r.len[c] ? r.text + offset(r, c) : nullptr;
        qsizetype b = 0, e = r.len[c];
        while (b < e && isTrimmedOem(p[b]))
            ++b;
        while (e > b && isTrimmedOem(p[e - 1]))
            --e;
        if (e > b)
            out.append(p + b, e - b);
    }
}

// Entry b of m_blockSums is the total of all rows up to the end of block b, so only blocks from
// m_validBlocks on are added again. For 10000 rows there are 2 full blocks; after a change in row
// 5000 the sum resumes from entry 0 at row 4096, and rows 8192 to 9999 are added on every call.
// Amounts that do not read are left out of the total.
RowStore::Amounts RowStore::amounts() const
{
    const qsizetype n = size();
    const qsizetype full = n / kBlock;
    m_blockSums.resize(std::size_t(full));
    m_blockFaults.resize(std::size_t(full));
    m_validBlocks = std::min(m_validBlocks, full);
    qsizetype faults = 0;
    const auto sumRows = [this, &faults](double s, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const double a = m_rows[std::size_t(i)].amount;
            if (!std::isnan(a))
                s += a;
            else
                ++faults;
        }
        return s;
    };
    double s = m_validBlocks ? m_blockSums[std::size_t(m_validBlocks - 1)] : 0.0;
    for (qsizetype b = m_validBlocks; b < full; ++b) {
        faults = 0;
        s = sumRows(s, b * kBlock, (b + 1) * kBlock);
        m_blockSums[std::size_t(b)] = s;
        m_blockFaults[std::size_t(b)] = faults;
    }
    m_validBlocks = full;
    Amounts a;
    a.total = sumRows(s, full * kBlock, n);
    // The store's own count is used, as the local one is reset for each block.
    a.faults = m_faults;
    if (!std::isfinite(a.total)) {
        // The total never comes back once it is infinite: find the block where it went, then
        // the row.
        const auto it = std::find_if(m_blockSums.begin(), m_blockSums.end(),
                                     [](double v) { return !std::isfinite(v); });
        // If every full block is finite, b equals their number and the search runs through the
        // rows after the last full block.
        const qsizetype b = qsizetype(it - m_blockSums.begin());
        double t = b ? m_blockSums[std::size_t(b - 1)] : 0.0;
        for (qsizetype i = b * kBlock; i < n; ++i) {
            const double v = m_rows[std::size_t(i)].amount;
            if (!std::isnan(v))
                t += v;
            if (!std::isfinite(t)) {
                a.overflowRow = i;
                break;
            }
        }
    }
    return a;
}

bool RowStore::amountReads(qsizetype row) const
{
    return !std::isnan(m_rows[std::size_t(row)].amount);
}

qsizetype RowStore::nextFaulty(qsizetype from) const
{
    if (m_faults == 0)
        return size();
    for (qsizetype i = from; i < size(); ++i) {
        const qsizetype b = i / kBlock;
        if (b < m_validBlocks && m_blockFaults[std::size_t(b)] == 0) {
            // Jumps to the block's last row, and the loop's increment then enters the next block:
            // from row 100 in a block without faults, i becomes 4095, then 4096. Blocks past
            // m_validBlocks have outdated counts and are searched row by row.
            i = (b + 1) * kBlock - 1;
            continue;
        }
        if (std::isnan(m_rows[std::size_t(i)].amount))
            return i;
    }
    return size();
}
