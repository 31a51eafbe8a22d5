// vedom-xls: reads an old binary Excel workbook with libfreexl in a process of its own, so that a
// fault of the library on a hostile file ends this process and not the program; the program
// reads what it writes.
//   vedom-xls names FILE              the sheets' names
//   vedom-xls read FILE SHEET LIMIT   the sheet's cells, at most LIMIT rows (-1: all)
// Output, little-endian: "VXLS1", then for names a u32 count and the names; for read u32 rows,
// u32 columns and each cell as a byte (0 empty, 1 number, 2 text), a number's 8 bytes, a text's
// u32 length and UTF-8 bytes. Exit status: 0 done, 1 damaged, 2 protected by a password, 3 too
// many rows, 4 too many columns, 5 a cell too long, 64 bad arguments.
#include "sheet/sheetlimits.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <freexl.h>
#include <string>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define VEDOM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEDOM_ASAN 1
#endif
#endif

namespace {

void put(const void *bytes, size_t n)
{
    if (std::fwrite(bytes, 1, n, stdout) != n)
        std::exit(1);
}

void putU32(uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    put(b, 4);
}

void putText(const char *text)
{
    const size_t n = text ? std::strlen(text) : 0;
    putU32(static_cast<uint32_t>(n));
    put(text, n);
}

} // namespace

// Bounded like the other readers: a file that makes the library loop or grow stops here. (An
// AddressSanitizer build maps terabytes of shadow memory, so its address space is not bounded.)
void limitItself()
{
#ifndef VEDOM_ASAN
    const rlimit memory{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit seconds{120, 120};
    setrlimit(RLIMIT_CPU, &seconds);
}

int main(int argc, char **argv)
{
    limitItself();
    if (argc < 3 || (std::strcmp(argv[1], "names") != 0 && std::strcmp(argv[1], "read") != 0))
        return 64;
    const bool names = std::strcmp(argv[1], "names") == 0;
    if ((names && argc != 3) || (!names && argc != 5))
        return 64;
    const void *handle = nullptr;
    if (freexl_open(argv[2], &handle) != FREEXL_OK)
        return 1;
    unsigned int value = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK
        && value == FREEXL_BIFF_OBFUSCATED)
        return 2;
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return 1;
    put("VXLS1", 5);
    if (names) {
        putU32(count);
        for (unsigned int i = 0; i < count; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                return 1;
            putText(name);
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const long sheet = std::strtol(argv[3], nullptr, 10);
    const long limit = std::strtol(argv[4], nullptr, 10);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (sheet < 0 || sheet >= long(count)
        || freexl_select_active_worksheet(handle, static_cast<unsigned short>(sheet)) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
        return 1;
    if (rows > SheetLimits::maxRows)
        return 3;
    if (cols > SheetLimits::maxColumns)
        return 4;
    if (limit >= 0 && rows > unsigned(limit))
        rows = unsigned(limit);
    putU32(rows);
    putU32(cols);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                return 1;
            double number = 0;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                number = cell.value.int_value;
                put("\1", 1);
                put(&number, 8);
                break;
            case FREEXL_CELL_DOUBLE:
                number = cell.value.double_value;
                put("\1", 1);
                put(&number, 8);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (cell.value.text_value
                    && std::strlen(cell.value.text_value) > 4 * SheetLimits::maxCellChars)
                    return 5;
                put("\2", 1);
                putText(cell.value.text_value);
                break;
            default:
                put("\0", 1);
                break;
            }
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
