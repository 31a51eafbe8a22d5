// Any bytes as an .xls file (libfreexl, in its helper process): every sheet is read or refused
// with a message, and what is read goes through the import's rules without a crash.
#include "fuzzsheets.h"

#include <QByteArray>
#include <QtGlobal>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader's helper process as built beside this target: a fault of libfreexl ends it,
    // and the reader must say the file is damaged.
    static const bool helper = qputenv("VEDOM_XLS_HELPER", QByteArray(VEDOM_XLS_HELPER_PATH));
    Q_UNUSED(helper);
    readAsSheetFiles(data, size, { "f.xls" });
    return 0;
}
