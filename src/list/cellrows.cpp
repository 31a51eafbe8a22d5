// Each row goes into the store as a whole row of six cells, the ones it lacks empty.
#include "list/cellrows.h"

CellRows::CellRows(const CellBlock &block)
{
    for (const QStringList &row : block)
        append(row);
}

void CellRows::append(const QStringList &cells)
{
    Q_ASSERT(cells.size() <= MaxWidth);
    std::array<QString, RowStore::Cols> texts;
    for (qsizetype c = 0; c < cells.size() && c < MaxWidth; ++c)
        texts[std::size_t(c)] = cells[c];
    const qsizetype row = size();
    if (m_cells.size() <= row)
        m_cells.resize(row + 1);
    m_cells.setRow(row, texts);
    m_widths.push_back(quint8(std::min<qsizetype>(cells.size(), MaxWidth)));
}

void CellRows::clear()
{
    RowStore().swap(m_cells);
    std::vector<quint8>().swap(m_widths);
}
