#pragma once
// A row store's rows put away small while they wait (the list an Open replaced, kept for its
// undo): every cell whole and untrimmed in the list file's own form, deflated in parts on
// threads, and beside them the few cells that form cannot carry (a "|" or CR in it, a character
// with no OEM byte, more bytes than a field's length holds) as texts. Unpacking loads the form as
// a file is loaded and writes those cells over: the same rows, cell for cell, with no record,
// amount or mark kept for them while they wait.
#include "list/rowstore.h"
#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

class PackedRows
{
public:
    // Nothing when stop is set before the last part is packed (or memory runs out): the rows are
    // then kept as they are.
    static std::optional<PackedRows> pack(const RowStore &rows, const std::atomic<bool> &stop);
    void unpackInto(RowStore &rows) const;
    qsizetype rows() const { return m_rows; }
    // What the packed rows hold: their deflated parts and the cells kept beside.
    qsizetype bytes() const;

private:
    struct Part
    {
        QByteArray deflated;
        qsizetype size = 0; // inflated
    };
    struct Cell
    {
        qsizetype row;
        int col;
        QString text;
    };
    std::vector<Part> m_parts;
    std::vector<Cell> m_cells;
    qsizetype m_rows = 0;
};
