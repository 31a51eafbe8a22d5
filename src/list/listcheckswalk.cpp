// The error walk: from a cell to the next stop in reading order over the index of stop columns,
// a byte per row, so a walk across a long list with few errors reads a byte per row, not each
// row's facts and counts.
#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "platform/onthreads.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// More numbers gone stale than this and the index is built afresh instead.
constexpr std::size_t kMaxStale = 16;

// The first row in [from, to) with any stop, or to.
qsizetype firstWithStops(const std::vector<quint8> &bits, qsizetype from, qsizetype to)
{
    const quint8 *p = bits.data();
    qsizetype i = from;
    for (; i < to && (i & 7); ++i)
        if (p[i])
            return i;
    for (; i + 8 <= to; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word)
            break;
    }
    for (; i < to; ++i)
        if (p[i])
            return i;
    return to;
}

// The last row in [from, to) with any stop, or from - 1.
qsizetype lastWithStops(const std::vector<quint8> &bits, qsizetype from, qsizetype to)
{
    const quint8 *p = bits.data();
    qsizetype i = to;
    for (; i > from && (i & 7); --i)
        if (p[i - 1])
            return i - 1;
    for (; i - 8 >= from; i -= 8) {
        quint64 word;
        std::memcpy(&word, p + i - 8, 8);
        if (word)
            break;
    }
    for (; i > from; --i)
        if (p[i - 1])
            return i - 1;
    return from - 1;
}

bool holds(const std::vector<int> &numbers, int n)
{
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

template<typename Crossing> bool crossed(const std::vector<Crossing> &crossings, int n)
{
    return std::any_of(crossings.begin(), crossings.end(),
                       [n](const Crossing &c) { return c.number == n; });
}

} // namespace

void ListChecks::clearStops()
{
    m_stopBits.clear();
    m_staleAccounts.clear();
    m_stalePersons.clear();
    m_crossedAccounts.clear();
    m_crossedPersons.clear();
}

void ListChecks::reorderStops(const std::vector<quint32> &order)
{
    // The index holds the first rows only until it is complete; then it is built again.
    if (m_stopBits.size() != order.size()) {
        clearStops();
        mendStopsLater();
        return;
    }
    std::vector<quint8> bits(order.size());
    const std::size_t n = order.size();
    const std::size_t parts = n < 65536 ? 1 : threadsAtMost(8);
    onThreads(parts, parts, [&](std::size_t part) {
        for (std::size_t i = n * part / parts; i < n * (part + 1) / parts; ++i)
            bits[i] = m_stopBits[order[i]];
    });
    m_stopBits.swap(bits);
}

void ListChecks::stopsChanged(qsizetype row)
{
    if (row < qsizetype(m_stopBits.size()))
        m_stopBits[std::size_t(row)] = stops(m_facts[row]);
}

void ListChecks::stopsInserted(qsizetype first, qsizetype n)
{
    if (first > qsizetype(m_stopBits.size()))
        return;
    m_stopBits.insert(m_stopBits.begin() + first, std::size_t(n), quint8(0));
    for (qsizetype i = first; i < first + n; ++i)
        stopsChanged(i);
}

void ListChecks::stopsRemoved(qsizetype first, qsizetype n)
{
    const qsizetype kept = qsizetype(m_stopBits.size());
    if (first >= kept)
        return;
    m_stopBits.erase(m_stopBits.begin() + first, m_stopBits.begin() + std::min(kept, first + n));
}

void ListChecks::accountCrossed(int account)
{
    if (m_stopBits.empty() || crossed(m_crossedAccounts, account))
        return;
    m_crossedAccounts.push_back({ account, m_accountRows[account] <= 1 });
}

void ListChecks::personCrossed(int person)
{
    if (m_stopBits.empty() || crossed(m_crossedPersons, person))
        return;
    m_crossedPersons.push_back({ person, m_personAccounts[person] <= 1 });
}

void ListChecks::settleCrossings()
{
    const std::vector<Crossing> accounts = std::exchange(m_crossedAccounts, {});
    const std::vector<Crossing> persons = std::exchange(m_crossedPersons, {});
    for (const Crossing &c : accounts)
        if ((m_accountRows[c.number] > 1) != c.wasOver)
            staleNumber(m_staleAccounts, c.number);
    for (const Crossing &c : persons)
        if ((m_personAccounts[c.number] > 1) != c.wasOver)
            staleNumber(m_stalePersons, c.number);
}

void ListChecks::staleNumber(std::vector<int> &stale, int number)
{
    if (m_stopBits.empty() || holds(stale, number))
        return;
    if (m_staleAccounts.size() + m_stalePersons.size() < kMaxStale)
        stale.push_back(number);
    else
        clearStops(); // built again
    mendStopsLater();
}

void ListChecks::mendStopsLater()
{
    // A long list's index is mended (or built again) in a slice of its own, mostly long before
    // the walk asks.
    if (m_rows > m_syncRows && !m_held)
        m_slices.start();
}

qsizetype ListChecks::nextWithStop(qsizetype from, int col) const
{
    const qsizetype end = qsizetype(m_stopBits.size());
    const quint8 *p = m_stopBits.data();
    const quint8 bit = quint8(1u << col);
    const quint64 bits = 0x0101010101010101ull * bit;
    qsizetype i = from;
    for (; i < end && (i & 7); ++i)
        if (p[i] & bit)
            return i;
    for (; i + 8 <= end; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & bits)
            break;
    }
    for (; i < end; ++i)
        if (p[i] & bit)
            return i;
    return end;
}

bool ListChecks::updateStops(qsizetype rows) const
{
    if (!m_staleAccounts.empty() || !m_stalePersons.empty()) {
        // One pass over the rows, a bit per account and per person telling the stale ones.
        const auto bitsOf = [](const std::vector<int> &numbers, qsizetype count) {
            std::vector<quint64> bits(std::size_t(count + 64) / 64);
            for (const int n : numbers)
                bits[std::size_t(n) / 64] |= quint64(1) << (n % 64);
            return bits;
        };
        const std::vector<quint64> accounts = bitsOf(m_staleAccounts, m_accountRows.size());
        const std::vector<quint64> persons = bitsOf(m_stalePersons, m_personAccounts.size());
        const auto stale = [](const std::vector<quint64> &bits, int n) {
            return n >= 0 && (bits[std::size_t(n) / 64] >> (n % 64) & 1);
        };
        for (std::size_t i = 0; i < m_stopBits.size(); ++i) {
            const Facts &f = m_facts[qsizetype(i)];
            if (stale(accounts, f.account) || stale(persons, f.person))
                m_stopBits[i] = stops(f);
        }
        m_staleAccounts.clear();
        m_stalePersons.clear();
    }
    const qsizetype end = std::min(m_facts.size(), qsizetype(m_stopBits.size()) + rows);
    m_stopBits.reserve(std::size_t(m_facts.size() + spareRows(m_facts.size())));
    for (qsizetype i = qsizetype(m_stopBits.size()); i < end; ++i)
        m_stopBits.push_back(stops(m_facts[i]));
    return end == m_facts.size();
}

std::optional<CellPos> ListChecks::nextStop(CellPos from, bool backward) const
{
    const qsizetype rows = m_facts.size();
    if (rows == 0)
        return std::nullopt;
    updateStops(rows);
    constexpr int cols = PaymentList::ColCount;
    const qsizetype row = std::clamp<qsizetype>(from.row - 1, 0, rows - 1);
    const int col = std::clamp(from.col, 0, cols - 1);
    const auto inRow = [&](qsizetype r, int fromCol, int toCol) -> std::optional<CellPos> {
        const quint8 bits = m_stopBits[std::size_t(r)];
        for (int c = fromCol; backward ? c >= toCol : c <= toCol; c += backward ? -1 : 1)
            if (bits & (1u << c))
                return CellPos { c, int(r) + 1 };
        return std::nullopt;
    };
    // The rest of the row, the rows after it (before it, backward) round to the row again, and
    // the row's cells up to the cell itself, which is its own next stop when it is the only one.
    if (const auto at = backward ? inRow(row, col - 1, 0) : inRow(row, col + 1, cols - 1))
        return at;
    qsizetype r;
    if (!backward) {
        r = firstWithStops(m_stopBits, row + 1, rows);
        if (r == rows)
            r = firstWithStops(m_stopBits, 0, row);
        if (r == row)
            r = -1;
    } else {
        r = lastWithStops(m_stopBits, 0, row);
        if (r < 0)
            r = lastWithStops(m_stopBits, row + 1, rows);
        if (r == row)
            r = -1;
    }
    if (r >= 0)
        return inRow(r, backward ? cols - 1 : 0, backward ? 0 : cols - 1);
    return backward ? inRow(row, cols - 1, col) : inRow(row, 0, col);
}
