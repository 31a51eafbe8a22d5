// Loading a list file into the row store. Reading the amounts is most of a large load, so the file
// is cut into parts at field starts: one pass counts each part's fields (on threads), which tells
// where every part's first row begins; a second pass builds each stretch of whole rows on a
// thread of its own, straight into its place in the row array.
#include "list/amountsyntax.h"
#include "list/rowstore.h"
#include "platform/codepage.h"
#include "platform/onthreads.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype kThreadBytes = 1 << 20; // below this much a thread costs what it saves
constexpr qsizetype kPartBytes = 256 << 10; // parts a few times the threads, taken as they go
constexpr qsizetype kMaxParts = 64;
constexpr std::size_t kMaxThreads = 8;

// Where the field after the first delimiter at or after p begins, or size. Every "|" ends a field
// or is the byte a CR takes with it, so a field starts after it either way; of a run of CRs, every
// other one from the run's start ends a field and takes the next byte.
qsizetype fieldStartFrom(const char *data, qsizetype size, qsizetype p)
{
    for (qsizetype j = p; j < size; ++j) {
        if (data[j] == '|')
            return j + 1;
        if (data[j] == '\r') {
            qsizetype run = j;
            while (run > 0 && data[run - 1] == '\r')
                --run;
            return std::min(size, (j - run) % 2 ? j + 1 : j + 2);
        }
    }
    return size;
}

struct Part
{
    qsizetype from = 0, to = 0;
    qsizetype fields = 0;
    qsizetype starts[RowStore::Cols] = {}; // its first fields' starts
};

// Bits set in each byte value (std::popcount is a library call without a POPCNT target).
constexpr auto kBits = [] {
    std::array<quint8, 256> bits {};
    for (int i = 0; i < 256; ++i)
        bits[std::size_t(i)] = quint8((i & 1) + bits[std::size_t(i / 2)]);
    return bits;
}();

// The fields that start in [pos, to), pos being a field start: one for pos and one for each
// delimiter whose field starts before to. A CR takes the byte after it, which is then no delimiter.
qsizetype fieldsFrom(const char *data, qsizetype pos, qsizetype to)
{
    if (pos >= to)
        return 0;
    qsizetype fields = 1;
    bool taken = false; // the byte at e goes with the CR before it
    qsizetype e = pos;
#ifdef __SSE2__
    // 16 bytes at a time while every field they end starts before to. Only a CR followed by a
    // delimiter (a run of CRs, "\r|") needs the bytes one by one.
    const __m128i bar = _mm_set1_epi8('|'), cr = _mm_set1_epi8('\r');
    for (; e + 18 <= to; e += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + e));
        unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        unsigned delims = crs | unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, bar)));
        if (taken) {
            crs &= ~1u;
            delims &= ~1u;
        }
        if (((crs << 1) & delims) == 0) {
            fields += kBits[delims & 0xFF] + kBits[delims >> 8];
            taken = (crs >> 15) & 1;
            continue;
        }
        for (qsizetype j = e; j < e + 16; ++j) {
            if (taken)
                taken = false;
            else if (data[j] == '|')
                ++fields;
            else if (data[j] == '\r')
                ++fields, taken = true;
        }
    }
#endif
    for (; e < to; ++e) {
        if (taken)
            taken = false;
        else if (data[e] == '|')
            fields += e + 1 < to;
        else if (data[e] == '\r')
            fields += e + 2 < to, taken = true;
    }
    return fields;
}

void countFields(const char *data, qsizetype size, Part &part)
{
    qsizetype pos = part.from;
    while (pos < part.to && part.fields < RowStore::Cols) {
        part.starts[part.fields++] = pos;
        qsizetype e = pos;
        while (e < size && data[e] != '|' && data[e] != '\r')
            ++e;
        if (e == size)
            return;
        pos = e + 1;
        if (data[e] == '\r' && pos < size)
            ++pos;
    }
    part.fields += fieldsFrom(data, pos, part.to);
}

// Where the field from s ends (its "|" or CR, or size), its bytes made canonical on the way. The
// bytes from to on are another thread's: they are read one at a time, and only when the field
// goes on past to, which no field does but the last one of the file.
qsizetype fieldEnd(char *data, qsizetype size, qsizetype s, qsizetype to, const char *canon,
                   bool asciiKept)
{
    qsizetype e = s;
#ifdef __SSE2__
    const __m128i bar = _mm_set1_epi8('|'), cr = _mm_set1_epi8('\r');
    while (e + 16 <= to) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + e));
        const unsigned delims = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, bar), _mm_cmpeq_epi8(v, cr))));
        const int n = delims ? std::countr_zero(delims) : 16;
        // Bytes above 127 (and all, where ASCII itself is not canonical) go through the table.
        if (!asciiKept || (unsigned(_mm_movemask_epi8(v)) & ((1u << n) - 1)))
            for (qsizetype j = e; j < e + n; ++j)
                data[j] = canon[uchar(data[j])];
        e += n;
        if (delims)
            return e;
    }
#endif
    for (; e < size && data[e] != '|' && data[e] != '\r'; ++e)
        data[e] = canon[uchar(data[e])];
    return e;
}

} // namespace

struct RowStore::LongRow
{
    qsizetype row;
    qsizetype start[Cols];
    qsizetype len[Cols];
};

// Builds the rows whose fields start in [from, to) (whole rows, the last part excepted) into the
// records from firstRow on; returns how many of them do not read as an amount.
qsizetype RowStore::parseRows(qsizetype from, qsizetype to, qsizetype firstRow,
                              std::vector<LongRow> &longRows)
{
    char *const data = m_file.data();
    const qsizetype size = m_file.size();
    const char *const canon = canonicalOemTable();
    bool asciiKept = true;
    for (int c = 0; c < 0x80; ++c)
        asciiKept &= canon[c] == char(c);
    qsizetype faults = 0;
    qsizetype row = firstRow;
    qsizetype start[Cols] = {}, len[Cols] = {};
    int read = 0; // the fields of the current row read so far
    const auto finishRow = [&] {
        for (int c = read; c < Cols; ++c) {
            start[c] = c ? start[c - 1] + len[c - 1] : size;
            len[c] = 0;
        }
        Rec r;
        bool tooLong = false;
        for (int c = 0; c < Cols; ++c)
            tooLong |= len[c] > MaxCellBytes;
        if (tooLong) {
            LongRow l { row, {}, {} };
            std::copy(start, start + Cols, l.start);
            std::copy(len, len + Cols, l.len);
            longRows.push_back(l);
            r = emptyRec();
        } else {
            r.text = data + start[0];
            for (int c = 0; c < Cols; ++c) {
                r.len[c] = quint8(len[c]);
                if (c + 1 < Cols)
                    r.layout |= quint16((start[c + 1] - start[c] - len[c]) << (2 * c));
            }
            const std::optional<double> a = readAmountOem(data + start[AmountCol], len[AmountCol]);
            r.amount = a ? *a : std::numeric_limits<double>::quiet_NaN();
        }
        faults += std::isnan(r.amount);
        if (std::size_t(row) < m_rows.size())
            m_rows[std::size_t(row)] = r;
        else
            m_rows.push_back(r); // one part: the rows were not counted first
        ++row;
        read = 0;
    };
    qsizetype pos = from;
    for (;;) {
        if (pos < to) {
            const qsizetype s = pos;
            const qsizetype e = fieldEnd(data, size, s, to, canon, asciiKept);
            if (e == size) {
                pos = size;
            } else {
                pos = e + 1;
                if (data[e] == '\r' && pos < size)
                    ++pos; // the byte after a CR goes with it
            }
            start[read] = s;
            len[read] = e - s;
            ++read;
        }
        if (pos >= to)
            break;
        if (read == Cols)
            finishRow();
    }
    finishRow();
    return faults;
}

void RowStore::loadFields(QByteArray oemBytes, int parts)
{
    clear();
    m_file = std::move(oemBytes);
    char *const data = m_file.data(); // detached: the bytes are ours to decode in place
    const qsizetype size = m_file.size();
    m_stored = size;
    std::size_t threads = threadsAtMost(kMaxThreads);
    if (parts <= 0) {
        threads = std::min(threads, std::size_t(size / kThreadBytes));
        parts = threads > 1 ? int(std::clamp<qsizetype>(size / kPartBytes, 1, kMaxParts)) : 1;
    }

    std::vector<Part> cut(1);
    for (int i = 1; i < parts; ++i) {
        const qsizetype at
            = fieldStartFrom(data, size, std::max(cut.back().from, size * i / parts));
        if (at <= cut.back().from || at >= size)
            break;
        cut.back().to = at;
        cut.emplace_back().from = at;
    }
    cut.back().to = size;
    // A payment row takes some 60 bytes of the file: room for one every 24 bytes holds the whole
    // list and the rows added later without moving it (the pages of the reservation that stay
    // unused are never touched), and stays a small multiple of the file for a large one.
    m_rows.reserve(std::size_t(size / 24 + 1024));
    struct Stretch
    {
        qsizetype from, to, firstRow;
    };
    std::vector<Stretch> stretches;
    if (cut.size() == 1) {
        stretches.push_back({ 0, size, 0 });
    } else {
        onThreads(cut.size(), threads, [&](std::size_t i) { countFields(data, size, cut[i]); });
        // Where each part's first row begins, and the row number it gets.
        qsizetype fieldsBefore = 0;
        for (const Part &p : cut) {
            const qsizetype k = (Cols - fieldsBefore % Cols) % Cols;
            if (k < p.fields) {
                if (!stretches.empty())
                    stretches.back().to = p.starts[k];
                stretches.push_back({ p.starts[k], size, (fieldsBefore + k) / Cols });
            }
            fieldsBefore += p.fields;
        }
        const qsizetype rows = std::max<qsizetype>(1, (fieldsBefore + Cols - 1) / Cols);
        m_rows.reserve(std::size_t(std::max(rows, size / 24 + 1024)));
        m_rows.resizeForOverwrite(std::size_t(rows)); // each stretch writes its rows
    }
    std::vector<std::vector<LongRow>> longRows(stretches.size());
    std::vector<qsizetype> faults(stretches.size());
    onThreads(stretches.size(), threads, [&](std::size_t i) {
        const Stretch &s = stretches[i];
        faults[i] = parseRows(s.from, s.to, s.firstRow, longRows[i]);
    });
    for (const qsizetype f : faults)
        m_faults += f;
    for (const std::vector<LongRow> &part : longRows)
        for (const LongRow &l : part)
            fixLongFields(l.row, l.start, l.len);
}

void RowStore::fixLongFields(qsizetype row, const qsizetype *start, const qsizetype *len)
{
    std::array<QString, Cols> texts;
    for (int c = 0; c < Cols; ++c)
        texts[c] = fromOemBytes(m_file.constData() + start[c], len[c]);
    setRow(row, texts);
}
