// Two list files' bytes -> a few numbers a row (where its record starts, a hash of its account
// and of its full name) -> the people matched between them -> the changes. Each key indexes the
// saved side once, as chains of row numbers in list order under the key's hash; a hash match is
// confirmed on the bytes, so two keys that share a hash never pair. The sides are read on two
// threads at once.
#include "list/listcompare.h"

#include "list/amountsyntax.h"
#include "list/controltotals.h"
#include "list/listfile.h"
#include "platform/codepage.h"
#include "platform/apperror.h"
#include "platform/filereader.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int Cols = PaymentList::ColCount;
// Must stay a power of two: the loops test row & (kReportEvery - 1), which is zero at rows 0,
// 65536, 131072 and so on.
constexpr qsizetype kReportEvery = 1 << 16; // rows between looks at the progress and cancel

// One record's fields as offsets from the start of the whole file's bytes, not of the record, and
// still untrimmed. A field the file ends before has the file's size as its start and length 0.
struct Spans
{
    qsizetype start[Cols];
    qsizetype len[Cols];
};

// The position of the first "|" or CR at or after e, or size when there is none. Sixteen bytes are
// tested at a time while that many remain, so no load passes the end; the plain loop takes the
// rest.
qsizetype fieldEnd(const char *d, qsizetype size, qsizetype e)
{
#ifdef __SSE2__
    const __m128i bar = _mm_set1_epi8('|'), cr = _mm_set1_epi8('\r');
    for (; e + 16 <= size; e += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + e));
        const unsigned delims = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, bar), _mm_cmpeq_epi8(v, cr))));
        // Bit k of the mask stands for byte e + k, so the lowest set bit is the nearest delimiter:
        // a mask of binary 101000 gives e + 3.
        if (delims)
            return e + std::countr_zero(delims);
    }
#endif
    while (e < size && d[e] != '|' && d[e] != '\r')
        ++e;
    return e;
}

// The record from pos by the field rule (a field ends at "|", at CR with the byte after it, or at
// the end); the position after it.
qsizetype readRecord(const char *d, qsizetype size, qsizetype pos, Spans &r)
{
    // A record is Cols fields, whichever delimiter ends each of them: a CR alone does not close
    // it. Callers rely on all the spans being filled, so the loop goes on past the end of the
    // bytes with empty fields.
    for (int c = 0; c < Cols; ++c) {
        if (pos >= size) {
            r.start[c] = size;
            r.len[c] = 0;
            continue;
        }
        const qsizetype s = pos;
        const qsizetype e = fieldEnd(d, size, s);
        r.start[c] = s;
        r.len[c] = e - s;
        if (e == size) {
            pos = size;
        } else {
            pos = e + 1;
            // The byte after CR is skipped unread. With "a", CR, LF, "b" the field ends at 1 and
            // the next one starts at 3; a CR that is the last byte has nothing after it to skip.
            if (d[e] == '\r' && pos < size)
                ++pos;
        }
    }
    return pos;
}

struct Tables
{
    const bool *trimmed = trimmedOemTable();
    char fold[256];
    Tables()
    {
        // A canonical byte's character case-folded, as the byte that stands for the folded one.
        const char *canon = canonicalOemTable();
        for (int b = 0; b < 256; ++b) {
            fold[b] = char(b);
            const QChar c = oemToUnicode(char(b));
            const QString folded = QString(c).toCaseFolded();
            // A byte keeps its own value when folding leaves the character alone or makes more
            // than one of it, and also when no canonical byte stands for the folded one. One byte
            // thus always gives one byte, which nameKey() needs for its buffer size.
            if (folded.size() != 1 || folded.at(0) == c)
                continue;
            for (int o = 0; o < 256; ++o)
                if (canon[o] == char(o) && oemToUnicode(char(o)) == folded.at(0)) {
                    fold[b] = char(o);
                    break;
                }
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// A view into a file's bytes that owns nothing: it holds only while that byte array lives and is
// not changed. Equality is on length and exact bytes, with case told apart.
struct Cell
{
    const char *p;
    qsizetype n;
    bool operator==(const Cell &o) const { return n == o.n && std::memcmp(p, o.p, n) == 0; }
};

// An empty or all-trimmed field gives n = 0 with p still inside the bytes or at their end, so
// read() can take an offset from it all the same.
Cell trimmed(const char *d, const Spans &r, int col)
{
    const bool *t = tables().trimmed;
    qsizetype b = r.start[col], e = b + r.len[col];
    while (b < e && t[uchar(d[b])])
        ++b;
    while (e > b && t[uchar(d[e - 1])])
        --e;
    return { d + b, e - b };
}

// The full name's parts, trimmed, case-folded and joined by blanks.
void nameKey(const char *d, const Spans &r, std::string &key)
{
    const char *fold = tables().fold;
    // Room for the worst case, the three untrimmed fields and two blanks; the key is cut to what
    // was written at the end.
    key.resize(std::size_t(r.len[PaymentList::ColSurname] + r.len[PaymentList::ColFirstName]
                           + r.len[PaymentList::ColPatronymic] + 2));
    char *out = key.data(), *const begin = out;
    for (int c : { PaymentList::ColSurname, PaymentList::ColFirstName, PaymentList::ColPatronymic }) {
        const Cell part = trimmed(d, r, c);
        if (!part.n)
            continue;
        // A blank goes in only between parts that are there, so a missing middle part leaves no
        // double blank. Where the parts divide is not kept: "a b" in one column and "a", "b" in
        // two give the same key.
        if (out != begin)
            *out++ = ' ';
        for (qsizetype i = 0; i < part.n; ++i)
            *out++ = fold[uchar(part.p[i])];
    }
    key.resize(std::size_t(out - begin));
}

// Never 0: 0 is the empty key.
quint32 hashOf(const char *p, qsizetype n)
{
    if (!n)
        return 0;
    // The length goes into the seed, as the last bytes are padded with zeros below and would
    // otherwise hash like a key that really ends in zero bytes.
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    quint64 w = 0;
    std::memcpy(&w, p, std::size_t(n));
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 32;
    const quint32 v = quint32(h);
    // A real key that comes out as 0 shares 1 with others. That costs at most an extra byte
    // comparison, while a 0 would drop the row from matching as if its key were empty.
    return v ? v : 1;
}

// One file and its arrays, all indexed by row from 0; read() adds one entry to each of them for
// every record. A 0 in account or name means that key is empty. After a cancel the arrays hold
// only the first rows.
struct Side
{
    QByteArray bytes;
    std::vector<quint32> at; // where each row's record starts: files under 4 GiB
    std::vector<quint32> account, name;
    // The trimmed account within its record, where it fits 16 bits (or kFar: read it again).
    std::vector<quint16> accountFrom, accountSize;
    static constexpr quint16 kFar = 0xFFFF;
    double total = 0;
    bool cancelled = false;

    // Row count first, so that the arrays are made once.
    void read(std::atomic<int> *done, const std::atomic<bool> *cancel)
    {
        const char *d = bytes.constData();
        const qsizetype size = bytes.size();
        qsizetype rows = 0;
        // This only sizes the arrays. The records are found by readRecord(), so a count that is
        // off costs memory or a reallocation, not a wrong row.
        for (qsizetype i = 0; i + 1 < size; ++i)
            rows += d[i] == '\r';
        at.reserve(std::size_t(rows + 1));
        account.reserve(std::size_t(rows + 1));
        name.reserve(std::size_t(rows + 1));
        accountFrom.reserve(std::size_t(rows + 1));
        accountSize.reserve(std::size_t(rows + 1));
        Spans r;
        std::string key;
        qsizetype pos = 0;
        // The body runs once even for an empty file, which gives one row with both hashes 0. The
        // comparison lists such a row as nobody, though it is in the row count.
        do {
            if ((at.size() & (kReportEvery - 1)) == 0) {
                if (cancel && cancel->load(std::memory_order_relaxed)) {
                    cancelled = true;
                    return;
                }
                if (done)
                    done->store(int(pos * 1000 / std::max<qsizetype>(size, 1)));
            }
            const qsizetype start = pos;
            at.push_back(quint32(pos));
            pos = readRecord(d, size, pos, r);
            const Cell a = trimmed(d, r, PaymentList::ColAccount);
            account.push_back(hashOf(a.p, a.n));
            const qsizetype from = a.p - d - start;
            // Both numbers must stay below kFar, as that value is the mark itself. An account
            // 70000 bytes into its record gets kFar in both arrays, and accountOf() then reads the
            // record again.
            const bool near = from < kFar && a.n < kFar;
            accountFrom.push_back(near ? quint16(from) : kFar);
            accountSize.push_back(near ? quint16(a.n) : kFar);
            nameKey(d, r, key);
            name.push_back(hashOf(key.data(), qsizetype(key.size())));
            const std::optional<double> v = readAmountOem(d + r.start[PaymentList::ColAmount],
                                                          r.len[PaymentList::ColAmount]);
            if (v)
                total += *v;
        } while (pos < size);
    }
    qsizetype rows() const { return qsizetype(at.size()); }
    // Only the record's start is kept for each row, so the other fields are found by reading the
    // record once more.
    Spans spans(qsizetype row) const
    {
        Spans r;
        readRecord(bytes.constData(), bytes.size(), at[std::size_t(row)], r);
        return r;
    }
    Cell cell(qsizetype row, int col) const { return trimmed(bytes.constData(), spans(row), col); }
    Cell accountOf(qsizetype row) const
    {
        const std::size_t i = std::size_t(row);
        if (accountFrom[i] == kFar)
            return cell(row, PaymentList::ColAccount);
        return { bytes.constData() + at[i] + accountFrom[i], accountSize[i] };
    }
    void prefetchAccount(qsizetype row) const
    {
        const std::size_t i = std::size_t(row);
        __builtin_prefetch(bytes.constData() + at[i] + accountFrom[i]);
    }
};

// The saved side's rows under each hash of one key, first row first: a table of chain heads
// and next[row] until -1.
class Chains
{
public:
    Chains(const std::vector<quint32> &hashes, const std::vector<bool> &taken)
        : m_next(hashes.size(), -1)
    {
        std::size_t slots = 16;
        // Keeps the table at most three quarters full: 12 rows fit in 16 slots, 13 take 32. The
        // probing loops stop only at their hash or at an empty slot, so one must always be left.
        while (slots * 3 < hashes.size() * 4)
            slots *= 2;
        m_slots.assign(slots, Slot {});
        m_mask = slots - 1;
        // Going from the last row to the first and putting each row at the head leaves the chain
        // in list order, so that of several equal keys the earliest saved row is taken first.
        for (qsizetype i = qsizetype(hashes.size()) - 1; i >= 0; --i) {
            const quint32 h = hashes[std::size_t(i)];
            if (!h || taken[std::size_t(i)])
                continue;
            Slot &s = slot(h);
            if (s.hash)
                m_next[std::size_t(i)] = s.head;
            s.hash = h;
            s.head = int(i);
        }
    }
    // The first row under the hash not taken yet whose key equals, taken; or -1.
    template<typename Equal> int take(quint32 h, std::vector<bool> &taken, const Equal &equal)
    {
        Slot &s = slot(h);
        if (!s.hash)
            return -1;
        // Taken rows at the head are dropped for good, so many rows with one key don't walk the
        // same taken ones each time. The slot keeps its hash even when the chain runs out, or
        // probes for other hashes would stop here too early.
        while (s.head >= 0 && taken[std::size_t(s.head)])
            s.head = m_next[std::size_t(s.head)];
        for (int i = s.head; i >= 0; i = m_next[std::size_t(i)]) {
            if (taken[std::size_t(i)] || !equal(i))
                continue;
            taken[std::size_t(i)] = true;
            return i;
        }
        return -1;
    }

    void prefetch(quint32 h) const { __builtin_prefetch(&m_slots[(h * 0x9E3779B1u) & m_mask]); }
    // The first row of the hash's chain, taken or not; -1 when none.
    int peek(quint32 h) const
    {
        std::size_t i = (h * 0x9E3779B1u) & m_mask;
        while (m_slots[i].hash && m_slots[i].hash != h)
            i = (i + 1) & m_mask;
        return m_slots[i].hash ? m_slots[i].head : -1;
    }

private:
    struct Slot
    {
        quint32 hash = 0;
        int head = -1;
    };
    // The hash's slot, or the empty one where it would go; the caller tells them apart by the
    // slot's hash. Collisions move on to the next slot, wrapping round by the mask.
    Slot &slot(quint32 h)
    {
        std::size_t i = (h * 0x9E3779B1u) & m_mask;
        while (m_slots[i].hash && m_slots[i].hash != h)
            i = (i + 1) & m_mask;
        return m_slots[i];
    }
    std::vector<Slot> m_slots;
    std::vector<int> m_next;
    std::size_t m_mask = 0;
};

// The limit is a share of the saved amount and is itself still no change: with 5 percent and 1000
// saved, 1050 passes and 1051 differs. From a saved 0 there is no share to take, so any other
// amount differs. If either side can't be read as an amount, the trimmed bytes decide.
bool amountDiffers(Cell now, Cell saved, double percent)
{
    const std::optional<double> a = readAmountOem(now.p, now.n);
    const std::optional<double> b = readAmountOem(saved.p, saved.n);
    if (!a || !b)
        return !(now == saved);
    if (*b == 0)
        return *a != 0;
    return std::fabs(*a - *b) * 100 > percent * std::fabs(*b);
}

QString text(const QByteArray &bytes, qsizetype at, int col)
{
    if (at < 0)
        return {};
    Spans r;
    readRecord(bytes.constData(), bytes.size(), at, r);
    const Cell c = trimmed(bytes.constData(), r, col);
    return fromOemBytes(c.p, c.n);
}

} // namespace

// The name as the list has it, or as the saved side has it for a person with no place in the list.
// Unlike nameKey() it keeps the letters' case.
QString ListComparison::name(const ComparedPerson &p) const
{
    const QByteArray &bytes = p.at >= 0 ? list : saved;
    Spans r;
    readRecord(bytes.constData(), bytes.size(), p.at >= 0 ? p.at : p.otherAt, r);
    QString out;
    for (int c : { PaymentList::ColSurname, PaymentList::ColFirstName, PaymentList::ColPatronymic }) {
        const Cell part = trimmed(bytes.constData(), r, c);
        if (!part.n)
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += fromOemBytes(part.p, part.n);
    }
    return out;
}

QString ListComparison::account(const ComparedPerson &p) const
{
    return text(list, p.at, PaymentList::ColAccount);
}

QString ListComparison::otherAccount(const ComparedPerson &p) const
{
    return text(saved, p.otherAt, PaymentList::ColAccount);
}

QString ListComparison::amount(const ComparedPerson &p) const
{
    return text(list, p.at, PaymentList::ColAmount);
}

QString ListComparison::otherAmount(const ComparedPerson &p) const
{
    return text(saved, p.otherAt, PaymentList::ColAmount);
}

// Returns false when cancelled, with out left as it was: the result is built aside and moved there
// only at the end. The bytes are expected in canonical form, as readListBytes() gives them.
bool compareListBytes(QByteArray list, QByteArray saved, double percent, ListComparison &out,
                      CompareProgress *progress)
{
    // Builds the shared tables before the second thread starts, so neither reader waits for the
    // other to make them.
    tables();
    // Four bytes a row say where it starts: a list of 4 GiB would hold some 70 million rows.
    if (quint64(list.size()) > 0xFFFFFFFFu || quint64(saved.size()) > 0xFFFFFFFFu)
        throw AppError(QStringLiteral("Список больше 4 ГБ: такой не сравнить."));
    std::atomic<bool> noCancel { false };
    const std::atomic<bool> &cancel = progress ? progress->cancel : noCancel;
    const auto report = [progress](int permille) {
        if (progress)
            progress->permille.store(permille);
    };
    Side mine, theirs;
    mine.bytes = std::move(list);
    theirs.bytes = std::move(saved);
    std::atomic<int> readDone { 0 };
    {
        std::thread other([&] { theirs.read(nullptr, &cancel); });
        mine.read(&readDone, &cancel);
        // The join comes before any look at theirs, whose arrays and cancelled flag belong to the
        // other thread until then.
        other.join();
    }
    if (mine.cancelled || theirs.cancelled)
        return false;
    report(500);

    const qsizetype n = mine.rows(), m = theirs.rows();
    ListComparison result;
    result.count = int(n);
    result.otherCount = int(m);
    result.total = formatTotal(mine.total);
    result.otherTotal = formatTotal(theirs.total);

    std::vector<int> match(std::size_t(n), -1);
    std::vector<bool> taken(std::size_t(m), false);
    {
        // Accounts go first and settle their pairs. If an account stands twice in the list and
        // once in the saved side, the first row takes it and the second is left to the name pass.
        Chains byAccount(theirs.account, taken);
        for (qsizetype i = 0; i < n; ++i) {
            if ((i & (kReportEvery - 1)) == 0) {
                if (cancel.load(std::memory_order_relaxed))
                    return false;
                report(int(500 + 200 * i / std::max<qsizetype>(n, 1)));
            }
            const quint32 h = mine.account[std::size_t(i)];
            if (!h)
                continue;
            // The saved rows a few rows on are asked for ahead: their slots, then their bytes.
            if (i + 16 < n)
                byAccount.prefetch(mine.account[std::size_t(i + 16)]);
            // The slot asked for eight rows ago is now read to find the row's bytes. The row may
            // be taken by the time its turn comes; this is only a hint, and take() decides.
            if (i + 8 < n)
                if (const int j = byAccount.peek(mine.account[std::size_t(i + 8)]); j >= 0)
                    theirs.prefetchAccount(j);
            const Cell key = mine.accountOf(i);
            match[std::size_t(i)] = byAccount.take(
                h, taken, [&](int j) { return theirs.accountOf(j) == key; });
        }
    }
    {
        // Built after the account pass, so the rows paired there are not in the chains. This pass
        // finds people whose account changed or is empty.
        Chains byName(theirs.name, taken);
        std::string key, other;
        for (qsizetype i = 0; i < n; ++i) {
            if ((i & (kReportEvery - 1)) == 0) {
                if (cancel.load(std::memory_order_relaxed))
                    return false;
                report(int(700 + 200 * i / std::max<qsizetype>(n, 1)));
            }
            const quint32 h = mine.name[std::size_t(i)];
            if (match[std::size_t(i)] >= 0 || !h)
                continue;
            nameKey(mine.bytes.constData(), mine.spans(i), key);
            match[std::size_t(i)] = byName.take(h, taken, [&](int j) {
                nameKey(theirs.bytes.constData(), theirs.spans(j), other);
                return other == key;
            });
        }
    }
    report(900);

    for (qsizetype i = 0; i < n; ++i) {
        const int j = match[std::size_t(i)];
        ComparedPerson p;
        p.row = int(i) + 1;
        p.at = mine.at[std::size_t(i)];
        if (j < 0) {
            if (!mine.account[std::size_t(i)] && !mine.name[std::size_t(i)])
                continue; // an empty row is nobody
            p.kind = ComparedPerson::New;
            result.people.append(p);
            ++result.newCount;
            continue;
        }
        const Spans a = mine.spans(i), b = theirs.spans(j);
        const char *da = mine.bytes.constData(), *db = theirs.bytes.constData();
        // Always false for a pair made by account. For one made by name it is false only when both
        // accounts are empty, as an equal one still free would have been taken in the first pass.
        const bool account = !(mine.accountOf(i) == theirs.accountOf(j));
        const bool amount = amountDiffers(trimmed(da, a, PaymentList::ColAmount),
                                          trimmed(db, b, PaymentList::ColAmount), percent);
        if (!account && !amount)
            continue;
        p.otherRow = j + 1;
        p.otherAt = theirs.at[std::size_t(j)];
        p.accountChanged = account;
        p.amountChanged = amount;
        result.people.append(p);
        // A person with both changes is one entry in people but adds to both counts, so the counts
        // may sum to more than the entries.
        result.accountCount += account;
        result.amountCount += amount;
    }
    // Saved rows nobody took follow after the list's own people, in the saved order.
    for (qsizetype j = 0; j < m; ++j) {
        if (taken[std::size_t(j)] || (!theirs.account[std::size_t(j)] && !theirs.name[std::size_t(j)]))
            continue;
        ComparedPerson p;
        p.kind = ComparedPerson::Gone;
        p.otherRow = int(j) + 1;
        p.otherAt = theirs.at[std::size_t(j)];
        result.people.append(p);
        ++result.goneCount;
    }
    // The people hold only offsets into these bytes, so both arrays go along with the result;
    // name(), account() and the others read the text from them on demand.
    result.list = std::move(mine.bytes);
    result.saved = std::move(theirs.bytes);
    report(1000);
    out = std::move(result);
    return true;
}

// Turns the rows into file records so that both ways of comparing share one reader and one set of
// rules. With no progress given nothing can cancel, so the returned flag is not looked at.
ListComparison compareLists(const QVector<PaymentList::Row> &list,
                            const QVector<PaymentList::Row> &saved, double percent)
{
    const auto bytes = [](const QVector<PaymentList::Row> &rows) {
        PaymentList l;
        l.replaceDataRows(rows);
        QByteArray out;
        l.appendFileRecords(1, l.RowCount(), out);
        return out;
    };
    ListComparison result;
    compareListBytes(bytes(list), bytes(saved), percent, result);
    return result;
}

// Without this step one character written as two different bytes would compare as different, and
// the fold table, which looks only for canonical bytes, would not bring them together.
QByteArray readListBytes(const QString &path)
{
    // The bytes become the canonical ones the row store keeps, as loading makes them.
    QByteArray bytes = readWholeFile(path);
    const char *canon = canonicalOemTable();
    char *d = bytes.data();
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        d[i] = canon[uchar(d[i])];
    return bytes;
}

QVector<PaymentList::Row> readListRows(const QString &path)
{
    return parseListBytes(readWholeFile(path));
}
