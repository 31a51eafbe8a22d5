#pragma once
// Finding a text in the list as the find bar asks: case ignored, Ё the same as Е, in a whole cell
// or in part of one. The cells are compared as the store keeps them, OEM bytes through a folding
// table, so a step over a million rows makes no QString of a cell that the store holds as bytes.
#include "list/rowstore.h"
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

struct FoundCell
{
    qsizetype row; // 0-based
    int col;
};

class RowFinder
{
public:
    RowFinder(const QString &text, bool wholeCell);
    bool isEmpty() const { return m_text.isEmpty(); }
    bool matches(const RowStore &rows, qsizetype row, int col) const;
    // The next matching cell after (row, col) in reading order, the previous one when backward,
    // wrapping round to the cell itself; nothing when no cell matches.
    std::optional<FoundCell> next(const RowStore &rows, qsizetype row, int col,
                                  bool backward) const;
    // The text as compared: lower case, ё as е.
    static QString folded(QStringView text);

private:
    bool matchesText(const QString &cell) const;
    QString m_text; // folded, blanks at the ends left out when the whole cell is asked
    QByteArray m_oem; // its OEM bytes; empty when a character has none (only kept-aside cells
                      // can match)
    bool m_whole;
    std::array<char, 256> m_fold {};
};
