// Each row gets a group (ordinary, after, empty) and a 128-bit key that orders the first sixteen
// ranks of its text, its number's value or its amount in cents. The keys are spread into buckets
// by the top bits of their spread in one stable pass on threads; each bucket is then put in order
// on its own, and only runs of equal keys whose texts go on past the key are compared in full.
// Amounts, 64-bit keys that vary in every bit, are radix-sorted a part a thread and merged.
#include "list/rowsort.h"

#include "list/paymentlist.h"
#include "platform/codepage.h"
#include "platform/hugepages.h"
#include "platform/onthreads.h"

#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kKeyRanks = 16;

enum Group : quint8 { Ordinary, After, Empty };

using Key = unsigned __int128;

struct Item
{
    quint64 hi, lo; // the key, its first half the more significant
    quint32 row;
    quint32 more; // 1: the cell's order goes on past its key
    Key key() const { return Key(hi) << 64 | lo; }
};

struct Span
{
    Item *begin, *end;
    size_t size() const { return size_t(end - begin); }
};

// Room for items that threads fill themselves: untouched until then (no page is zeroed on this
// thread) and in huge pages where the system has them, since faulting in tens of megabytes page
// by page costs more than the sort.
std::unique_ptr<Item[]> itemRoom(size_t n)
{
    std::unique_ptr<Item[]> room(new Item[n]);
    adviseHugePages(room.get(), qsizetype(n * sizeof(Item)));
    return room;
}

// Blanks, then punctuation and signs in byte order, digits, the Cyrillic alphabet with Ё after
// Е, the Latin one; upper and lower case share a rank.
std::array<quint8, 256> makeRanks()
{
    static const char16_t cyrillic[] = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    std::array<int, 256> weight {};
    for (int b = 0; b < 256; ++b) {
        const QChar c = oemToUnicode(char(b)).toLower();
        const char16_t u = c.unicode();
        int w;
        if (b <= 32)
            w = 0;
        else if (u >= u'0' && u <= u'9')
            w = 1000 + (u - u'0');
        else if (const char16_t *at = std::char_traits<char16_t>::find(cyrillic, 33, u))
            w = 2000 + int(at - cyrillic);
        else if (u >= u'a' && u <= u'z')
            w = 3000 + (u - u'a');
        else
            w = 100 + int(u); // everything else before the digits, by its code
        weight[b] = w;
    }
    std::array<int, 256> distinct = weight;
    std::sort(distinct.begin(), distinct.end());
    const auto end = std::unique(distinct.begin(), distinct.end());
    std::array<quint8, 256> ranks {};
    for (int b = 0; b < 256; ++b)
        ranks[b] = quint8(std::lower_bound(distinct.begin(), end, weight[b]) - distinct.begin());
    return ranks;
}

const std::array<quint8, 256> &ranks()
{
    static const std::array<quint8, 256> table = makeRanks();
    return table;
}

// A cell's ranks, blanks at its ends left out; a character the code page lacks ranks last.
void cellRanks(const RowStore &rows, qsizetype row, int col, std::vector<quint8> &out)
{
    out.clear();
    const char *bytes;
    qsizetype size;
    if (rows.oemBytes(row, col, bytes, size)) {
        for (qsizetype i = 0; i < size; ++i)
            out.push_back(ranks()[quint8(bytes[i])]);
    } else {
        for (const QChar c : rows.text(row, col)) {
            char b;
            out.push_back(toOemExact(QStringView(&c, 1), &b) ? ranks()[quint8(b)] : 255);
        }
    }
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    const auto first = std::find_if(out.begin(), out.end(), [](quint8 r) { return r != 0; });
    out.erase(out.begin(), first);
}

quint8 digitRank(int d)
{
    return ranks()[quint8('0' + d)];
}

// A number column's cell as what orders it: its digits without leading zeros, preceded by their
// count, so that a longer number is the greater; not all digits: group After.
Group numberRanks(std::vector<quint8> &ranksOfCell)
{
    if (ranksOfCell.empty())
        return Empty;
    for (const quint8 r : ranksOfCell)
        if (r < digitRank(0) || r > digitRank(9))
            return After;
    const auto first = std::find_if(ranksOfCell.begin(), ranksOfCell.end(),
                                    [](quint8 r) { return r != digitRank(0); });
    ranksOfCell.erase(ranksOfCell.begin(), first);
    ranksOfCell.insert(ranksOfCell.begin(), quint8(std::min<size_t>(ranksOfCell.size(), 255)));
    return Ordinary;
}

// A cell's key from its ranks (rank(i) of i < n, blanks at the ends already left out): the
// first sixteen for a text, the value for a number column's digits (a longer number the greater,
// leading zeros aside), the group, and whether the order goes on past the key.
template<typename RankAt>
Group keyOf(qsizetype n, bool number, const RankAt &rankAt, Item &item)
{
    item.hi = item.lo = 0;
    item.more = 0;
    if (n == 0)
        return Empty;
    if (number) {
        const quint8 zero = digitRank(0), nine = digitRank(9);
        bool digits = true;
        for (qsizetype i = 0; i < n && digits; ++i)
            digits = rankAt(i) >= zero && rankAt(i) <= nine;
        if (digits) {
            qsizetype i = 0;
            while (i < n && rankAt(i) == zero)
                ++i;
            if (n - i > 38) { // past the key's reach: after all shorter ones, then in full
                item.hi = item.lo = ~quint64(0);
                item.more = 1;
                return Ordinary;
            }
            // Up to nineteen digits at a time in 64 bits; a 128-bit product only per such piece.
            Key v = 0;
            while (i < n) {
                quint64 piece = 0, scale = 1;
                for (int k = 0; k < 19 && i < n; ++k, ++i) {
                    piece = piece * 10 + quint64(rankAt(i) - zero);
                    scale *= 10;
                }
                v = v * scale + piece;
            }
            item.hi = quint64(v >> 64);
            item.lo = quint64(v);
            return Ordinary;
        }
    }
    for (int k = 0; k < 8; ++k)
        item.hi = item.hi << 8 | (k < n ? rankAt(k) : 0);
    for (int k = 8; k < kKeyRanks; ++k)
        item.lo = item.lo << 8 | (k < n ? rankAt(k) : 0);
    item.more = n > kKeyRanks;
    return number ? After : Ordinary;
}

// Whether the eight bytes (the first in the lowest) are all ASCII digits, and their value.
bool eightDigits(quint64 bytes)
{
    return ((bytes & 0xF0F0F0F0F0F0F0F0) | (((bytes + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4))
        == 0x3333333333333333;
}

quint64 eightDigitsValue(quint64 bytes)
{
    bytes = ((bytes & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    bytes = ((bytes & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    return ((bytes & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
}

// A number column's cell of digits only, read from its bytes eight at a time (an account is
// twenty of them): its value as keyOf gives it; false for anything else, which keyOf reads.
bool digitsKey(const quint8 *p, const quint8 *end, Item &item)
{
    while (p < end && *p == '0')
        ++p;
    if (end - p > 38)
        return false;
    Key v = 0;
    for (; end - p >= 8; p += 8) {
        quint64 bytes;
        std::memcpy(&bytes, p, 8);
        if (!eightDigits(bytes))
            return false;
        v = v * 100000000 + eightDigitsValue(bytes);
    }
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
    }
    item.hi = quint64(v >> 64);
    item.lo = quint64(v);
    item.more = 0;
    return true;
}

class CellKeys
{
public:
    CellKeys(const RowStore &rows, int col)
        : m_rows(rows)
        , m_col(col)
        , m_number(col == PaymentList::ColBranch || col == PaymentList::ColAccount)
    {
    }

    Group key(quint32 row, Item &item) const
    {
        item.row = row;
        const char *bytes;
        qsizetype size;
        if (!m_rows.oemBytes(row, m_col, bytes, size)) {
            // A cell kept aside: its ranks one by one.
            std::vector<quint8> r;
            cellRanks(m_rows, row, m_col, r);
            return keyOf(qsizetype(r.size()), m_number, [&](qsizetype i) { return r[size_t(i)]; },
                         item);
        }
        const quint8 *rank = ranks().data();
        const quint8 *p = reinterpret_cast<const quint8 *>(bytes);
        const quint8 *end = p + size;
        while (p < end && rank[*p] == 0)
            ++p;
        while (end > p && rank[end[-1]] == 0)
            --end;
        if (m_number && p < end && digitsKey(p, end, item))
            return Ordinary;
        return keyOf(end - p, m_number, [&](qsizetype i) { return rank[p[i]]; }, item);
    }

    // The whole of what orders a cell, for the rare runs its key leaves equal.
    std::vector<quint8> fullRanks(quint32 row, Group group) const
    {
        std::vector<quint8> r;
        cellRanks(m_rows, row, m_col, r);
        if (m_number && group == Ordinary)
            numberRanks(r);
        return r;
    }

private:
    const RowStore &m_rows;
    int m_col;
    bool m_number;
};

// An amount's key: its cents where every amount of the column is a whole number of them (the
// values then differ by far more than the spacing of doubles), else the bits of the double.
bool centsKey(double v, quint64 &key)
{
    if (!(std::fabs(v) < 1e13))
        return false;
    const double cents = std::nearbyint(v * 100);
    if (cents / 100 != v)
        return false;
    key = quint64(qint64(cents)) ^ (quint64(1) << 63);
    return true;
}

quint64 doubleKey(double v)
{
    const quint64 bits = std::bit_cast<quint64>(v + 0.0);
    return (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
}

bool byKey(const Item &a, const Item &b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

bool sameKey(const Item &a, const Item &b)
{
    return a.hi == b.hi && a.lo == b.lo;
}

constexpr int kMaxDigitBits = 16;

// One group's items, as the parts found them (each in row order, the parts in row order), put in
// order, their rows written to order[0 .. total).
class GroupSort
{
public:
    GroupSort(const std::vector<Span> &parts, const CellKeys &keys, Group group,
              bool descending, quint32 *order)
        : m_parts(parts)
        , m_keys(keys)
        , m_group(group)
        , m_descending(descending)
        , m_order(order)
    {
    }

    void run()
    {
        size_t total = 0;
        for (const Span &p : m_parts)
            total += p.size();
        if (total == 0)
            return;
        if (m_group == Empty) {
            // The empty cells stay in row order.
            std::vector<size_t> from(m_parts.size() + 1, 0);
            for (size_t p = 0; p < m_parts.size(); ++p)
                from[p + 1] = from[p] + m_parts[p].size();
            onThreads(m_parts.size(), m_parts.size(), [&](size_t p) {
                quint32 *to = m_order + from[p];
                for (const Item *i = m_parts[p].begin; i < m_parts[p].end; ++i)
                    *to++ = i->row;
            });
            return;
        }
        Key least = ~Key(0), most = 0;
        for (size_t p = 0; p < m_parts.size(); ++p) {
            least = std::min(least, m_least[p]);
            most = std::max(most, m_most[p]);
        }
        const int width = 128 - int(countLeadingZeros(most - least));
        // About eight items a bucket, and no more buckets than the keys' spread needs: a small
        // group (or a list of a hundred thousand) pays for no 65,536 counts a part.
        const int bits = std::clamp(std::min(width, int(std::bit_width(total)) - 3), 1,
                                    kMaxDigitBits);
        const size_t digits = size_t(1) << bits;
        const int shift = std::max(0, width - bits);
        const size_t nParts = m_parts.size();
        const size_t threads = total < 65536 ? 1 : nParts;
        // Each part's counts zeroed by its own thread: two megabytes of new pages at eight parts.
        const std::unique_ptr<quint32[]> counts(new quint32[nParts * digits]);
        const auto digit = [least, shift](const Item &i) {
            return size_t((i.key() - least) >> shift);
        };
        onThreads(nParts, threads, [&](size_t p) {
            quint32 *c = counts.get() + p * digits;
            std::fill(c, c + digits, 0);
            for (const Item *i = m_parts[p].begin; i < m_parts[p].end; ++i)
                ++c[digit(*i)];
        });
        // Bucket d of part p starts after all smaller digits and after d's items of earlier parts.
        std::vector<quint32> starts(digits + 1, 0);
        quint32 sum = 0;
        for (size_t d = 0; d < digits; ++d) {
            starts[d] = sum;
            for (size_t p = 0; p < nParts; ++p)
                sum += std::exchange(counts[p * digits + d], sum);
        }
        starts[digits] = sum;
        const std::unique_ptr<Item[]> out = itemRoom(total);
        onThreads(nParts, threads, [&](size_t p) {
            quint32 *c = counts.get() + p * digits;
            for (const Item *i = m_parts[p].begin; i < m_parts[p].end; ++i)
                out[c[digit(*i)]++] = *i;
        });
        // The buckets in stretches of about equal size, each put in order on a thread.
        const size_t stretches = std::min<size_t>(64, std::max<size_t>(1, total / 4096));
        std::vector<size_t> cut(stretches + 1, digits);
        cut[0] = 0;
        for (size_t s = 1, d = 0; s < stretches; ++s) {
            while (d < digits && starts[d] < total * s / stretches)
                ++d;
            cut[s] = d;
        }
        onThreads(stretches, threads == 1 ? 1 : threadsAtMost(8), [&](size_t s) {
            for (size_t d = cut[s]; d < cut[s + 1]; ++d)
                sortBucket(out.get() + starts[d], out.get() + starts[d + 1]);
            for (size_t i = starts[cut[s]]; i < starts[cut[s + 1]]; ++i)
                m_order[i] = out[i].row;
        });
    }

    std::vector<Key> m_least, m_most; // a part's least and greatest key

private:
    static int countLeadingZeros(Key v)
    {
        const quint64 high = quint64(v >> 64);
        return high ? std::countl_zero(high) : 64 + std::countl_zero(quint64(v));
    }

    void sortBucket(Item *begin, Item *end, int depth = 0) const
    {
        const size_t n = size_t(end - begin);
        if (n < 2)
            return;
        // The spreading kept row order: equal keys are in it already, so the row decides ties.
        if (!std::is_sorted(begin, end, byKey)) {
            if (n > 4096 && depth < 8) {
                spreadAgain(begin, end, depth);
                return;
            }
            std::sort(begin, end, [](const Item &a, const Item &b) {
                return a.hi != b.hi ? a.hi < b.hi : a.lo != b.lo ? a.lo < b.lo : a.row < b.row;
            });
        }
        for (Item *a = begin; a < end;) {
            Item *b = a + 1;
            bool more = a->more;
            while (b < end && sameKey(*b, *a)) {
                more = more || b->more;
                ++b;
            }
            if (more && b - a > 1)
                sortInFull(a, b);
            a = b;
        }
    }

    // A large bucket the first spreading left whole (one far key widened the spread: an account
    // "1" among twenty-digit ones) spread again by its own least and greatest key, stably.
    void spreadAgain(Item *begin, Item *end, int depth) const
    {
        const size_t n = size_t(end - begin);
        Key least = ~Key(0), most = 0;
        for (const Item *i = begin; i < end; ++i) {
            least = std::min(least, i->key());
            most = std::max(most, i->key());
        }
        const int width = 128 - countLeadingZeros(most - least);
        const int bits = std::clamp(std::min(width, int(std::bit_width(n)) - 3), 1, kMaxDigitBits);
        const int shift = std::max(0, width - bits);
        const size_t digits = size_t(1) << bits;
        const auto digit = [least, shift](const Item &i) {
            return size_t((i.key() - least) >> shift);
        };
        std::vector<size_t> starts(digits + 1, 0);
        for (const Item *i = begin; i < end; ++i)
            ++starts[digit(*i) + 1];
        for (size_t d = 0; d < digits; ++d)
            starts[d + 1] += starts[d];
        std::vector<size_t> next(starts.begin(), starts.end() - 1);
        const std::unique_ptr<Item[]> spread(new Item[n]);
        for (const Item *i = begin; i < end; ++i)
            spread[next[digit(*i)]++] = *i;
        std::copy(spread.get(), spread.get() + n, begin);
        for (size_t d = 0; d < digits; ++d)
            sortBucket(begin + starts[d], begin + starts[d + 1], depth + 1);
    }

    // A run of equal keys in row order, put in the order of the cells' whole ranks.
    void sortInFull(Item *begin, Item *end) const
    {
        std::vector<std::pair<std::vector<quint8>, Item>> run;
        run.reserve(size_t(end - begin));
        for (Item *i = begin; i < end; ++i)
            run.emplace_back(m_keys.fullRanks(i->row, m_group), *i);
        const bool descending = m_descending;
        std::stable_sort(run.begin(), run.end(), [descending](const auto &a, const auto &b) {
            return descending ? b.first < a.first : a.first < b.first;
        });
        for (size_t k = 0; k < run.size(); ++k)
            begin[k] = run[k].second;
    }

    const std::vector<Span> &m_parts;
    const CellKeys &m_keys;
    Group m_group;
    bool m_descending;
    quint32 *m_order;
};

// The amount column's keys: 64 bits, the row's four bytes beside them.
struct Keyed
{
    quint64 key;
    quint32 row;
};
// Stable LSD radix sort by key, 16 bits a pass; a pass in which every key has the same digit is
// skipped.
void radixSort(std::vector<Keyed> &items)
{
    std::vector<Keyed> other(items.size());
    std::vector<quint32> counts(4 * 65536, 0);
    for (const Keyed &k : items)
        for (int p = 0; p < 4; ++p)
            ++counts[size_t(p) * 65536 + ((k.key >> (16 * p)) & 0xFFFF)];
    for (int p = 0; p < 4; ++p) {
        quint32 *c = counts.data() + size_t(p) * 65536;
        if (items.empty() || c[(items[0].key >> (16 * p)) & 0xFFFF] == items.size())
            continue;
        quint32 sum = 0;
        for (int d = 0; d < 65536; ++d)
            sum += std::exchange(c[d], sum);
        for (const Keyed &k : items)
            other[c[(k.key >> (16 * p)) & 0xFFFF]++] = k;
        items.swap(other);
    }
}


bool byAmountKey(const Keyed &a, const Keyed &b)
{
    return a.key < b.key;
}

// Sorted runs (of rows in row order, the runs in row order) merged into one, stable: the key
// range is cut at sampled keys into as many stretches as runs, and each stretch of the output is
// merged from the runs' pieces in it on a thread of its own. Equal keys never straddle a cut.
std::vector<Keyed> mergeRuns(std::vector<std::vector<Keyed>> &runs)
{
    const size_t nRuns = runs.size();
    size_t total = 0;
    for (const std::vector<Keyed> &r : runs)
        total += r.size();
    if (nRuns == 1)
        return std::move(runs[0]);
    std::vector<quint64> samples;
    for (const std::vector<Keyed> &r : runs)
        for (size_t i = 1; i < nRuns && !r.empty(); ++i)
            samples.push_back(r[r.size() * i / nRuns].key);
    std::sort(samples.begin(), samples.end());
    std::vector<quint64> cuts; // stretch s holds the keys in [cuts[s - 1], cuts[s])
    for (size_t i = 1; i < nRuns && !samples.empty(); ++i)
        cuts.push_back(samples[samples.size() * i / nRuns]);
    const size_t stretches = cuts.size() + 1;
    // pieces[s * nRuns + r]: the bounds of run r's keys in stretch s.
    std::vector<std::pair<size_t, size_t>> pieces(stretches * nRuns);
    std::vector<size_t> offsets(stretches + 1, 0);
    for (size_t s = 0; s < stretches; ++s) {
        for (size_t r = 0; r < nRuns; ++r) {
            const auto bound = [&](size_t c) {
                return size_t(std::lower_bound(runs[r].begin(), runs[r].end(), Keyed { cuts[c], 0 },
                                               byAmountKey)
                              - runs[r].begin());
            };
            const size_t lo = s == 0 ? 0 : bound(s - 1);
            const size_t hi = s + 1 == stretches ? runs[r].size() : bound(s);
            pieces[s * nRuns + r] = { lo, std::max(lo, hi) };
            offsets[s + 1] += std::max(lo, hi) - lo;
        }
        offsets[s + 1] += offsets[s];
    }
    std::vector<Keyed> out(total);
    onThreads(stretches, threadsAtMost(8), [&](size_t s) {
        // The pieces merged pairwise, earlier runs first among equals.
        std::vector<Keyed> acc, next;
        for (size_t r = 0; r < nRuns; ++r) {
            const auto [lo, hi] = pieces[s * nRuns + r];
            next.resize(acc.size() + (hi - lo));
            std::merge(acc.begin(), acc.end(), runs[r].begin() + qsizetype(lo),
                       runs[r].begin() + qsizetype(hi), next.begin(), byAmountKey);
            acc.swap(next);
        }
        std::copy(acc.begin(), acc.end(), out.begin() + qsizetype(offsets[s]));
    });
    return out;
}


// The amount column: each part's keys sorted by a radix pass per 16 bits that vary (two for
// amounts in cents), on threads and in the cache, then the parts merged; the unreadable after them
// in row order.
std::vector<quint32> amountOrder(const RowStore &rows, bool descending)
{
    const qsizetype n = rows.size();
    const size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    std::vector<std::vector<Keyed>> ordinary(parts), after(parts);
    std::atomic<bool> notCents { false };
    const auto keyParts = [&](bool cents) {
        onThreads(parts, parts, [&](size_t part) {
            const qsizetype from = n * qsizetype(part) / qsizetype(parts);
            const qsizetype to = n * qsizetype(part + 1) / qsizetype(parts);
            std::vector<Keyed> &keys = ordinary[part];
            keys.clear();
            keys.reserve(size_t(to - from));
            after[part].clear();
            for (qsizetype i = from; i < to; ++i) {
                const double v = rows.amount(i);
                if (std::isnan(v)) {
                    after[part].push_back({ 0, quint32(i) });
                    continue;
                }
                quint64 key;
                if (!cents) {
                    key = doubleKey(v);
                } else if (!centsKey(v, key)) {
                    notCents.store(true, std::memory_order_relaxed);
                    return;
                }
                keys.push_back({ descending ? ~key : key, quint32(i) });
            }
            radixSort(keys);
        });
    };
    keyParts(true);
    if (notCents.load())
        keyParts(false);
    const std::vector<Keyed> sorted = mergeRuns(ordinary);
    std::vector<quint32> order;
    order.reserve(size_t(n));
    adviseHugePages(order.data(), n * qsizetype(sizeof(quint32)));
    for (const Keyed &k : sorted)
        order.push_back(k.row);
    for (const std::vector<Keyed> &part : after)
        for (const Keyed &k : part)
            order.push_back(k.row);
    return order;
}

} // namespace

quint8 oemSortRank(char oem)
{
    return ranks()[quint8(oem)];
}

std::vector<quint32> sortedRowOrder(const RowStore &rows, int col, bool descending)
{
    if (col == PaymentList::ColAmount)
        return amountOrder(rows, descending);
    const qsizetype n = rows.size();
    const CellKeys keys(rows, col);
    // Parts of the rows keyed on threads of their own, each into its groups in row order.
    const size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    // The ordinary items of part p from its first row's place on in one room; the others,
    // mostly few, apart.
    const std::unique_ptr<Item[]> ordinary = itemRoom(size_t(n));
    std::vector<size_t> ordinaryCount(parts);
    std::vector<std::array<std::vector<Item>, 2>> others(parts);
    std::vector<std::array<Key, 3>> least(parts), most(parts);
    onThreads(parts, parts, [&](size_t part) {
        const qsizetype from = n * qsizetype(part) / qsizetype(parts);
        const qsizetype to = n * qsizetype(part + 1) / qsizetype(parts);
        Item *const first = ordinary.get() + from;
        Item *next = first;
        std::array<std::vector<Item>, 2> &rest = others[part];
        for (std::vector<Item> &g : rest)
            g.clear();
        // Kept here, not in least[part], which shares a cache line with other parts'.
        std::array<Key, 3> low, high;
        low.fill(~Key(0));
        high.fill(0);
        for (qsizetype i = from; i < to; ++i) {
            // After a sort the rows' bytes lie scattered: ask for a later row's early.
            constexpr qsizetype kAhead = 16;
            const char *later;
            qsizetype laterSize;
            if (i + kAhead < to && rows.oemBytes(i + kAhead, col, later, laterSize) && later)
                __builtin_prefetch(later);
            Item item;
            const Group g = keys.key(quint32(i), item);
            if (descending && g != Empty) {
                item.hi = ~item.hi;
                item.lo = ~item.lo;
            }
            const Key k = item.key();
            low[g] = std::min(low[g], k);
            high[g] = std::max(high[g], k);
            if (g == Ordinary)
                *next++ = item;
            else
                rest[g - 1].push_back(item);
        }
        ordinaryCount[part] = size_t(next - first);
        least[part] = low;
        most[part] = high;
    });
    std::vector<quint32> order;
    order.reserve(size_t(n));
    adviseHugePages(order.data(), n * qsizetype(sizeof(quint32)));
    order.resize(size_t(n));
    size_t at = 0;
    for (int g = Ordinary; g <= Empty; ++g) {
        std::vector<Span> groupParts(parts);
        size_t count = 0;
        for (size_t p = 0; p < parts; ++p) {
            if (g == Ordinary) {
                Item *first = ordinary.get() + n * qsizetype(p) / qsizetype(parts);
                groupParts[p] = { first, first + ordinaryCount[p] };
            } else {
                std::vector<Item> &items = others[p][size_t(g - 1)];
                groupParts[p] = { items.data(), items.data() + items.size() };
            }
            count += groupParts[p].size();
        }
        GroupSort sort(groupParts, keys, Group(g), descending, order.data() + at);
        for (size_t p = 0; p < parts; ++p) {
            sort.m_least.push_back(least[p][size_t(g)]);
            sort.m_most.push_back(most[p][size_t(g)]);
        }
        sort.run();
        at += count;
    }
    return order;
}
