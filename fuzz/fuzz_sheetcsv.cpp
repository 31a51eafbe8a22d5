// Any bytes as a CSV file: read as a sheet or refused with a message, and what is read goes
// through the import's rules without a crash.
#include "sheet/csvsheet.h"
#include "sheet/sheeterror.h"
#include "sheet/sheetimport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CsvSheet csv(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), "fuzz");
    try {
        const Sheet sheet = csv.read(0, {});
        applyPlan(sheet, guessPlan(sheet));
    } catch (const SheetError &) {
    }
    return 0;
}
