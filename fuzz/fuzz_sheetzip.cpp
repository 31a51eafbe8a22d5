// Any bytes as an .xlsx and as an .ods file: every sheet is read or refused with a message, and
// what is read goes through the import's rules without a crash.
#include "fuzzsheets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readAsSheetFiles(data, size, { "f.xlsx", "f.ods" });
    return 0;
}
