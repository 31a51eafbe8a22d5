// Each row gets a group (ordinary, after, empty), a 64-bit key that orders the first eight ranks
// of its text (or its value) and its index. The keys are sorted by a radix pass per 16 bits, which
// keeps equal keys in row order; only runs of equal keys whose texts go on past the key are
// compared in full.
#include "list/rowsort.h"

#include "list/paymentlist.h"
#include "platform/codepage.h"
#include "platform/onthreads.h"

#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int kKeyRanks = 8;

enum Group : quint8 { Ordinary, After, Empty };

struct Keyed
{
    quint64 key;
    quint32 row;
};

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

quint64 amountKey(double v)
{
    const quint64 bits = std::bit_cast<quint64>(v + 0.0);
    return (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
}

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


bool byKey(const Keyed &a, const Keyed &b)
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
                                               byKey)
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
                       runs[r].begin() + qsizetype(hi), next.begin(), byKey);
            acc.swap(next);
        }
        std::copy(acc.begin(), acc.end(), out.begin() + qsizetype(offsets[s]));
    });
    return out;
}

} // namespace

quint8 oemSortRank(char oem)
{
    return ranks()[quint8(oem)];
}

namespace {

// The ranks that order a cell, eight at a time: the key of those from offset on, and whether the
// cell goes on past them.
class CellKeys
{
public:
    CellKeys(const RowStore &rows, int col)
        : m_rows(rows)
        , m_col(col)
        , m_number(col == PaymentList::ColBranch || col == PaymentList::ColAccount)
    {
    }

    quint64 key(quint32 row, int offset, Group &group, bool &more) const
    {
        const quint8 *rank = ranks().data();
        const char *bytes;
        qsizetype size;
        if (!m_rows.oemBytes(row, m_col, bytes, size)) {
            // A cell kept aside: its ranks one by one.
            std::vector<quint8> r;
            cellRanks(m_rows, row, m_col, r);
            group = r.empty() ? Empty : Ordinary;
            if (m_number && group == Ordinary)
                group = numberRanks(r);
            quint64 key = 0;
            for (int k = 0; k < kKeyRanks; ++k) {
                const size_t at = size_t(offset + k);
                key = key << 8 | (at < r.size() ? r[at] : 0);
            }
            more = r.size() > size_t(offset + kKeyRanks);
            return key;
        }
        const quint8 *p = reinterpret_cast<const quint8 *>(bytes);
        const quint8 *end = p + size;
        while (p < end && rank[*p] == 0)
            ++p;
        while (end > p && rank[end[-1]] == 0)
            --end;
        group = p == end ? Empty : Ordinary;
        // A number's ranks: the count of its digits without leading zeros, then those digits.
        int lead = 0;
        if (m_number && group == Ordinary) {
            const quint8 *q = p;
            while (q < end && *q >= '0' && *q <= '9')
                ++q;
            if (q != end) {
                group = After;
            } else {
                while (p < end && *p == '0')
                    ++p;
                lead = 1;
            }
        }
        const qsizetype len = (end - p) + lead;
        quint64 key = 0;
        for (int k = 0; k < kKeyRanks; ++k) {
            const qsizetype at = offset + k;
            quint8 r = 0;
            if (lead && at == 0)
                r = quint8(std::min<qsizetype>(end - p, 255));
            else if (at < len)
                r = rank[p[at - lead]];
            key = key << 8 | r;
        }
        more = len > offset + kKeyRanks;
        return key;
    }

private:
    const RowStore &m_rows;
    int m_col;
    bool m_number;
};

struct Run
{
    quint64 key;
    quint32 row;
    bool more;
};

// A run of rows equal in their first offset ranks, in row order, put in the order of the rest.
// Ranks 8 to 15 of the rows that have them, kept from the first reading of their cells (where
// they were in the cache), so that the runs of long names do not read the cells again.
struct SecondKeys
{
    std::vector<quint64> key;
    std::vector<quint8> more; // 1: the cell goes on past its key, 2: also past the second one
};

void refine(std::vector<Keyed> &items, size_t s, size_t e, int offset, const CellKeys &keys,
            bool descending, const SecondKeys &second)
{
    std::vector<Run> run;
    run.reserve(e - s);
    for (size_t i = s; i < e; ++i) {
        const quint32 row = items[i].row;
        Group g;
        bool more;
        quint64 k;
        if (offset == kKeyRanks && second.more[row]) {
            k = second.key[row];
            more = second.more[row] == 2;
        } else {
            k = keys.key(row, offset, g, more);
        }
        run.push_back({ descending ? ~k : k, row, more });
    }
    std::stable_sort(run.begin(), run.end(),
                     [](const Run &a, const Run &b) { return a.key < b.key; });
    for (size_t i = 0; i < run.size(); ++i)
        items[s + i].row = run[i].row;
    for (size_t a = 0; a < run.size();) {
        size_t b = a + 1;
        bool more = run[a].more;
        while (b < run.size() && run[b].key == run[a].key) {
            more = more || run[b].more;
            ++b;
        }
        if (more && b - a > 1)
            refine(items, s + a, s + b, offset + kKeyRanks, keys, descending, second);
        a = b;
    }
}

} // namespace

std::vector<quint32> sortedRowOrder(const RowStore &rows, int col, bool descending)
{
    const qsizetype n = rows.size();
    const bool amount = col == PaymentList::ColAmount;
    const CellKeys keys(rows, col);
    // Parts of the rows keyed and sorted on threads of their own, then merged: a merge keeps
    // the earlier part's rows first among equals, so the order stays stable.
    const size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    std::vector<std::array<std::vector<Keyed>, 3>> partGroups(parts);
    SecondKeys second;
    second.more.assign(amount ? 0 : size_t(n), 0);
    second.key.resize(amount ? 0 : size_t(n));
    onThreads(parts, parts, [&](size_t part) {
        const qsizetype from = n * qsizetype(part) / qsizetype(parts);
        const qsizetype to = n * qsizetype(part + 1) / qsizetype(parts);
        std::array<std::vector<Keyed>, 3> &groups = partGroups[part];
        groups[Ordinary].reserve(size_t(to - from));
        for (qsizetype i = from; i < to; ++i) {
            Group g;
            quint64 key = 0;
            if (amount) {
                const double v = rows.amount(i);
                g = std::isnan(v) ? After : Ordinary;
                key = g == Ordinary ? amountKey(v) : 0;
            } else {
                // After a sort the rows' bytes lie scattered: ask for a later row's early.
                constexpr qsizetype kAhead = 16;
                const char *later;
                qsizetype laterSize;
                if (i + kAhead < to && rows.oemBytes(i + kAhead, col, later, laterSize) && later)
                    __builtin_prefetch(later);
                bool m;
                key = keys.key(quint32(i), 0, g, m);
                if (m) {
                    Group again;
                    bool further;
                    second.key[size_t(i)] = keys.key(quint32(i), kKeyRanks, again, further);
                    second.more[size_t(i)] = further ? 2 : 1;
                }
            }
            if (descending && g != Empty)
                key = ~key;
            groups[g].push_back({ key, quint32(i) });
        }
        for (std::vector<Keyed> &g : groups)
            radixSort(g);
    });
    std::vector<quint32> order;
    order.reserve(size_t(n));
    for (int g = Ordinary; g <= Empty; ++g) {
        std::vector<std::vector<Keyed>> runs(parts);
        for (size_t p = 0; p < parts; ++p)
            runs[p] = std::move(partGroups[p][size_t(g)]);
        std::vector<Keyed> merged = mergeRuns(runs);
        runs.assign(1, std::move(merged));
        std::vector<Keyed> &items = runs[0];
        if (!amount && g != Empty) {
            // The runs of equal keys whose cells go on, ordered by the rest on threads.
            std::vector<std::pair<size_t, size_t>> longRuns;
            for (size_t s = 0; s < items.size();) {
                size_t e = s + 1;
                bool anyMore = second.more[items[s].row];
                while (e < items.size() && items[e].key == items[s].key) {
                    anyMore = anyMore || second.more[items[e].row];
                    ++e;
                }
                if (anyMore && e - s > 1)
                    longRuns.emplace_back(s, e);
                s = e;
            }
            onThreads(longRuns.size(), threadsAtMost(8), [&](size_t r) {
                refine(items, longRuns[r].first, longRuns[r].second, kKeyRanks, keys, descending,
                       second);
            });
        }
        for (const Keyed &k : items)
            order.push_back(k.row);
    }
    return order;
}
