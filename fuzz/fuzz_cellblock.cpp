// Any clipboard text through the block reader, then the writer and the reader again: the block
// read back must be the block, and every row has at least one cell.
#include "list/cellblock.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const CellBlock block = parseCellBlock(text);
    if (block.isEmpty()) {
        std::fprintf(stderr, "cellblock: no row\n");
        std::abort();
    }
    for (const QStringList &row : block)
        if (row.isEmpty()) {
            std::fprintf(stderr, "cellblock: a row without cells\n");
            std::abort();
        }
    if (parseCellBlock(formatCellBlock(block)) != block) {
        std::fprintf(stderr, "cellblock: the block written and read again differs\n");
        std::abort();
    }
    return 0;
}
