#include "list/rowfind.h"

#include "platform/codepage.h"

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
    qsizetype at = std::clamp<qsizetype>(row, 0, n - 1) * cols + std::clamp(col, 0, cols - 1);
    const qsizetype cells = n * cols;
    for (qsizetype step = 1; step <= cells; ++step) {
        const qsizetype i = ((backward ? at - step : at + step) % cells + cells) % cells;
        if (matches(rows, i / cols, int(i % cols)))
            return FoundCell { i / cols, int(i % cols) };
    }
    return std::nullopt;
}
