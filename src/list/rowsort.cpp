// Each row gets a group (ordinary, after, empty), a 64-bit key that orders the first eight ranks
// of its text (or its value) and its index. The keys are sorted by a radix pass per 16 bits, which
// keeps equal keys in row order; only runs of equal keys whose texts go on past the key are
// compared in full.
#include "list/rowsort.h"

#include "list/paymentlist.h"
#include "platform/codepage.h"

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

quint64 packed(const std::vector<quint8> &r)
{
    quint64 key = 0;
    for (int i = 0; i < kKeyRanks; ++i)
        key = key << 8 | (i < int(r.size()) ? r[size_t(i)] : 0);
    return key;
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

} // namespace

quint8 oemSortRank(char oem)
{
    return ranks()[quint8(oem)];
}

std::vector<quint32> sortedRowOrder(const RowStore &rows, int col, bool descending)
{
    const qsizetype n = rows.size();
    std::array<std::vector<Keyed>, 3> groups;
    groups[Ordinary].reserve(size_t(n));
    const bool amount = col == PaymentList::ColAmount;
    const bool number = col == PaymentList::ColBranch || col == PaymentList::ColAccount;
    std::vector<quint8> r;
    // Whether a row's text goes on past its key: only those need the full comparison.
    std::vector<bool> longer(amount ? 0 : size_t(n), false);
    const quint8 *rank = ranks().data();
    for (qsizetype i = 0; i < n; ++i) {
        Group g;
        quint64 key = 0;
        const char *bytes;
        qsizetype size;
        if (amount) {
            const double v = rows.amount(i);
            g = std::isnan(v) ? After : Ordinary;
            key = g == Ordinary ? amountKey(v) : 0;
        } else if (rows.oemBytes(i, col, bytes, size)) {
            // The common cell, read from its bytes without building its ranks.
            const quint8 *p = reinterpret_cast<const quint8 *>(bytes);
            const quint8 *end = p + size;
            while (p < end && rank[*p] == 0)
                ++p;
            while (end > p && rank[end[-1]] == 0)
                --end;
            g = p == end ? Empty : Ordinary;
            if (number && g == Ordinary) {
                const quint8 *q = p;
                while (q < end && *q >= '0' && *q <= '9')
                    ++q;
                if (q != end) {
                    g = After;
                } else {
                    while (p < end && *p == '0')
                        ++p;
                    const qsizetype digits = end - p;
                    key = quint64(std::min<qsizetype>(digits, 255)) << 56;
                    for (int k = 0; k < kKeyRanks - 1; ++k)
                        key |= quint64(k < digits ? rank[p[k]] : 0) << (8 * (kKeyRanks - 2 - k));
                    longer[size_t(i)] = digits > kKeyRanks - 1;
                }
            }
            if (!number || g == After) {
                const qsizetype len = end - p;
                for (int k = 0; k < kKeyRanks; ++k)
                    key = key << 8 | (k < len ? rank[p[k]] : 0);
                longer[size_t(i)] = len > kKeyRanks;
            }
        } else {
            cellRanks(rows, i, col, r);
            g = r.empty() ? Empty : Ordinary;
            if (number && g == Ordinary)
                g = numberRanks(r);
            key = packed(r);
            longer[size_t(i)] = r.size() > kKeyRanks;
        }
        if (descending && g != Empty)
            key = ~key;
        groups[g].push_back({ key, quint32(i) });
    }
    std::vector<quint32> order;
    order.reserve(size_t(n));
    std::vector<quint8> a;
    const auto fullRanks = [&](quint32 row, std::vector<quint8> &out) {
        cellRanks(rows, row, col, out);
        if (number)
            numberRanks(out);
    };
    for (std::vector<Keyed> &g : groups) {
        radixSort(g);
        for (size_t s = 0; s < g.size();) {
            size_t e = s + 1;
            bool anyLonger = !amount && longer[g[s].row];
            while (e < g.size() && g[e].key == g[s].key) {
                anyLonger = anyLonger || (!amount && longer[g[e].row]);
                ++e;
            }
            if (anyLonger) {
                // Each row's whole ranks once, then the run in their order.
                std::vector<std::pair<std::basic_string<quint8>, quint32>> whole;
                whole.reserve(e - s);
                for (size_t i = s; i < e; ++i) {
                    fullRanks(g[i].row, a);
                    whole.emplace_back(std::basic_string<quint8>(a.begin(), a.end()), g[i].row);
                }
                std::stable_sort(whole.begin(), whole.end(), [&](const auto &x, const auto &y) {
                    return descending ? y.first < x.first : x.first < y.first;
                });
                for (size_t i = s; i < e; ++i)
                    g[i].row = whole[i - s].second;
            }
            for (size_t i = s; i < e; ++i)
                order.push_back(g[i].row);
            s = e;
        }
    }
    return order;
}
