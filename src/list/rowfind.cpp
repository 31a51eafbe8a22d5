/*
 * Folds the search text once, as text and as OEM bytes, and builds a table that folds a cell's
 * bytes the same way. matches compares bytes through that table and falls back to QString when the
 * store has no bytes for the cell. next walks the cells in reading order from the current one,
 * first those near it, then the rest in stretches on threads, and returns the match reached in the
 * fewest steps.
 */
#include "list/rowfind.h"

#include "platform/codepage.h"
#include "platform/onthreads.h"

#include <atomic>
#include <vector>

#include <cstring>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

QStringView trimmedView(QStringView t)
{
    while (!t.isEmpty() && isBlank(t.front()))
        t = t.mid(1);
    while (!t.isEmpty() && isBlank(t.back()))
        t.chop(1);
    return t;
}

} // namespace

QString RowFinder::folded(QStringView text)
{
    QString out = text.toString().toLower();
    for (QChar &c : out)
        if (c == u'ё')
            c = u'е';
    return out;
}

RowFinder::RowFinder(const QString &text, bool wholeCell)
    : m_whole(wholeCell)
{
    m_text = folded(wholeCell ? trimmedView(text) : QStringView(text));
    if (!m_text.isEmpty()) {
        m_oem.resize(m_text.size());
        if (!toOemExact(m_text, m_oem.data()))
            m_oem.clear();
    }
    // Each byte maps to the byte of its folded character, so the one for Ё gives the one for е. A
    // byte whose fold is not one character, or has no OEM byte, maps to itself.
    for (int b = 0; b < 256; ++b) {
        const QString c = folded(QString(oemToUnicode(char(b))));
        char to = char(b);
        if (c.size() == 1 && !toOemExact(c, &to))
            to = char(b);
        m_fold[size_t(b)] = to;
    }
}

bool RowFinder::matchesText(const QString &cell) const
{
    const QString f = folded(cell);
    return m_whole ? trimmedView(f) == m_text : f.contains(m_text);
}

bool RowFinder::matches(const RowStore &rows, qsizetype row, int col) const
{
    if (m_text.isEmpty())
        return false;
    const char *bytes;
    qsizetype size;
    if (!rows.oemBytes(row, col, bytes, size))
        return matchesText(rows.text(row, col));
    const qsizetype m = m_oem.size();
    // The text has a character that no OEM byte stands for, so a cell held as bytes cannot contain
    // it.
    if (m == 0)
        return false;
    const char *needle = m_oem.constData();
    const auto same = [&](const char *at) {
        for (qsizetype k = 0; k < m; ++k)
            if (m_fold[quint8(at[k])] != needle[k])
                return false;
        return true;
    };
    if (m_whole) {
        while (size > 0 && quint8(bytes[0]) <= 32) {
            ++bytes;
            --size;
        }
        while (size > 0 && quint8(bytes[size - 1]) <= 32)
            --size;
        return size == m && same(bytes);
    }
    const char first = needle[0];
    for (qsizetype i = 0; i + m <= size; ++i)
        if (m_fold[quint8(bytes[i])] == first && same(bytes + i))
            return true;
    return false;
}

std::optional<FoundCell> RowFinder::next(const RowStore &rows, qsizetype row, int col,
                                         bool backward) const
{
    const qsizetype n = rows.size();
    constexpr int cols = RowStore::Cols;
    if (m_text.isEmpty() || n == 0)
        return std::nullopt;
    // Cells are numbered in reading order: with 6 columns, row 2, col 3 is cell 15.
    const qsizetype at = std::clamp<qsizetype>(row, 0, n - 1) * cols + std::clamp(col, 0, cols - 1);
    const qsizetype cells = n * cols;
    const auto cellAt = [&](qsizetype step) {
        // Adding cells before the second remainder keeps a backward step from going negative: 5
        // steps back from cell 2 among 12 cells gives -3, which becomes 9. A step equal to cells
        // comes back to the start.
        return ((backward ? at - step : at + step) % cells + cells) % cells;
    };
    const auto found = [&](qsizetype step) {
        return FoundCell { cellAt(step) / cols, int(cellAt(step) % cols) };
    };
    // The cells near the current one first: the common find is among them.
    constexpr qsizetype kNear = qsizetype(1) << 16;
    const qsizetype near = std::min(cells, kNear);
    for (qsizetype step = 1; step <= near; ++step) {
        const qsizetype i = cellAt(step);
        if (matches(rows, i / cols, int(i % cols)))
            return found(step);
    }
    if (cells <= kNear)
        return std::nullopt;
    // The rest in stretches on threads; the first stretch with a match holds the next cell, and
    // a stretch after one that has matched is not searched.
    constexpr size_t kStretches = 64;
    const qsizetype rest = cells - near;
    // Rounded up so that the 64 stretches cover the rest: 180000 cells leave 114464, which gives
    // 1789 each, and the last stretch is cut at cells.
    const qsizetype per = (rest + qsizetype(kStretches) - 1) / qsizetype(kStretches);
    std::vector<qsizetype> hit(kStretches, -1);
    std::atomic<size_t> first { kStretches };
    onThreads(kStretches, threadsAtMost(8), [&](size_t s) {
        const qsizetype from = near + 1 + qsizetype(s) * per;
        const qsizetype to = std::min(cells, near + qsizetype(s + 1) * per);
        for (qsizetype step = from; step <= to; ++step) {
            // Looked at once in 1024 steps. Only a match in an earlier stretch stops this one, as
            // a match in a later stretch is farther away.
            if ((step & 1023) == 0 && first.load(std::memory_order_relaxed) < s)
                return;
            const qsizetype i = cellAt(step);
            if (matches(rows, i / cols, int(i % cols))) {
                hit[s] = step;
                // Lowers first to s unless a smaller number is already there; a failed exchange
                // reloads f, and the test is made again.
                for (size_t f = first.load(); s < f && !first.compare_exchange_weak(f, s);)
                    ;
                return;
            }
        }
    });
    for (size_t s = 0; s < kStretches; ++s)
        if (hit[s] >= 0)
            return found(hit[s]);
    return std::nullopt;
}
