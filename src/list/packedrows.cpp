/*
 * Keeps a row store's contents compressed in memory and restores them. pack writes the rows in the
 * list file's form, in parts deflated on several threads; cells that form cannot carry are kept
 * beside it as text. unpackInto inflates the parts into one buffer, has the store split it into
 * fields, then puts the kept cells back. Packing can be stopped or fail, and then yields nothing.
 */
#include "list/packedrows.h"
#include "platform/onthreads.h"

#include <cstring>
#include <new>
#include <zlib.h>

namespace {

// Some sixty bytes a payment row: parts of about a megabyte, a few to each thread.
constexpr qsizetype kRowsPerPart = 16384;
constexpr std::size_t kPackThreads = 4; // the window goes on meanwhile
constexpr std::size_t kUnpackThreads = 8; // the window waits

// A bar or CR inside a cell would be read back as the end of its field. Size is tested first, so
// memchr is not called for an empty cell.
bool fitsTheForm(const char *bytes, qsizetype size)
{
    return !size
        || (!std::memchr(bytes, '|', std::size_t(size))
            && !std::memchr(bytes, '\r', std::size_t(size)));
}

} // namespace

std::optional<PackedRows> PackedRows::pack(const RowStore &rows, const std::atomic<bool> &stop)
{
    PackedRows packed;
    packed.m_rows = rows.size();
    // Rounded up: 20000 rows make two parts, the second holding rows 16384 to 19999.
    const std::size_t parts = std::size_t((rows.size() + kRowsPerPart - 1) / kRowsPerPart);
    packed.m_parts.resize(parts);
    std::vector<std::vector<Cell>> cells(parts);
    std::atomic<bool> failed { false };
    // Each task writes only its own elements of m_parts and cells, both sized beforehand, so no
    // lock is needed. A stop is noticed between parts, not within one.
    onThreads(parts, threadsAtMost(kPackThreads), [&](std::size_t i) {
        if (stop.load(std::memory_order_relaxed) || failed.load(std::memory_order_relaxed))
            return;
        const qsizetype from = qsizetype(i) * kRowsPerPart;
        const qsizetype to = std::min(rows.size(), from + kRowsPerPart);
        QByteArray form;
        form.reserve((to - from) * 64);
        for (qsizetype row = from; row < to; ++row) {
            // The separator goes before every row but the very first, so the parts join into one
            // form without a doubled or missing line end.
            if (row > 0)
                form.append("\r\n", 2);
            for (int col = 0; col < RowStore::Cols; ++col) {
                if (col > 0)
                    form.append('|');
                const char *bytes = nullptr;
                qsizetype size = 0;
                if (rows.oemBytes(row, col, bytes, size) && fitsTheForm(bytes, size))
                    form.append(bytes, size);
                else
                    cells[i].push_back({ row, col, rows.text(row, col) });
            }
        }
        Part &part = packed.m_parts[i];
        part.size = form.size();
        // room goes in as the buffer's capacity and comes out as the compressed length.
        uLongf room = compressBound(uLong(form.size()));
        part.deflated.resize(qsizetype(room));
        if (compress2(reinterpret_cast<Bytef *>(part.deflated.data()), &room,
                      reinterpret_cast<const Bytef *>(form.constData()), uLong(form.size()), 1)
            != Z_OK)
            failed = true; // for want of memory only: the rows stay as they are
        part.deflated.resize(qsizetype(room));
        part.deflated.squeeze();
    });
    if (stop.load() || failed.load())
        return std::nullopt;
    for (std::vector<Cell> &part : cells)
        for (Cell &cell : part)
            packed.m_cells.push_back(std::move(cell));
    return packed;
}

void PackedRows::unpackInto(RowStore &rows) const
{
    if (m_rows == 0) {
        rows.clear();
        return;
    }
    // Running offsets let each thread inflate straight into its own stretch: sizes 100 and 80 give
    // 0, 100, 180.
    std::vector<qsizetype> at(m_parts.size() + 1, 0);
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        at[i + 1] = at[i] + m_parts[i].size;
    QByteArray form(at.back(), Qt::Uninitialized);
    std::atomic<bool> failed { false };
    onThreads(m_parts.size(), threadsAtMost(kUnpackThreads), [&](std::size_t i) {
        const Part &part = m_parts[i];
        uLongf size = uLongf(part.size);
        if (uncompress(reinterpret_cast<Bytef *>(form.data() + at[i]), &size,
                       reinterpret_cast<const Bytef *>(part.deflated.constData()),
                       uLong(part.deflated.size()))
                != Z_OK
            || qsizetype(size) != part.size)
            failed = true;
    });
    if (failed)
        throw std::bad_alloc(); // bytes packed here always inflate: only memory runs out
    // The store is first touched here, so a failed inflate leaves it as it was. The kept cells
    // must follow, since loading fills their places with empty fields.
    rows.loadFields(std::move(form));
    for (const Cell &cell : m_cells)
        rows.setText(cell.row, cell.col, cell.text);
}

// An estimate: text counts two bytes per UTF-16 unit, and allocation overhead is left out.
qsizetype PackedRows::bytes() const
{
    qsizetype n = 0;
    for (const Part &part : m_parts)
        n += part.deflated.size();
    for (const Cell &cell : m_cells)
        n += qsizetype(sizeof(Cell)) + cell.text.size() * 2;
    return n;
}
