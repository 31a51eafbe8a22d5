#pragma once
// Rows of up to six cells kept as compactly as the list keeps its own: in a RowStore, with each
// row's count of cells beside it. A paste of a million rows and its undo step hold their texts
// so, not as a million string lists.
#include "list/cellblock.h"
#include "list/rowstore.h"

#include <QStringList>
#include <vector>

class CellRows
{
public:
    static constexpr int MaxWidth = RowStore::Cols;

    CellRows() = default;
    explicit CellRows(const CellBlock &block); // rows of at most MaxWidth cells
    CellRows(const CellRows &) = delete;
    CellRows &operator=(const CellRows &) = delete;

    qsizetype size() const { return qsizetype(m_widths.size()); }
    int width(qsizetype row) const { return m_widths[std::size_t(row)]; }
    QString text(qsizetype row, int col) const { return m_cells.text(row, col); }
    void append(const QStringList &cells); // at most MaxWidth
    void clear();

private:
    RowStore m_cells;
    std::vector<quint8> m_widths;
};
