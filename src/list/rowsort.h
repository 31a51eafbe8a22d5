#pragma once
// The order of the rows sorted by one column, as the clerk reads it: names by the Russian
// alphabet (case ignored, Ё after Е), the branch and account by their number's value, amounts by
// value; empty cells, and numbers or amounts that do not read, after the rest in either
// direction. Equal cells keep their order. Read from the store's bytes: a million rows take a few
// milliseconds, not a QString per cell.
#include "list/rowstore.h"
#include <QtGlobal>
#include <vector>

// order[i]: the old row (0-based) that becomes row i.
std::vector<quint32> sortedRowOrder(const RowStore &rows, int col, bool descending);
// The rank of an OEM byte in that alphabet (0 for blanks and control characters).
quint8 oemSortRank(char oem);
