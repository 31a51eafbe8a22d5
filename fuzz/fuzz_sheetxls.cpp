// Any bytes as an .xls file (libfreexl, in its helper process): every sheet is read or refused with a message, and
// what is read goes through the import's rules without a crash.
#include "sheet/sheeterror.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetimport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

void readAll(const QString &path)
{
    try {
        auto file = SheetFile::open(path);
        for (int i = 0; i < file->sheetNames().size(); ++i) {
            const Sheet sheet = file->read(i, {});
            applyPlan(sheet, guessPlan(sheet));
        }
    } catch (const AppError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader's helper process as built beside this target: a fault of libfreexl ends it,
    // and the reader must say the file is damaged.
    static const bool helper = qputenv("VEDOM_XLS_HELPER", QByteArray(VEDOM_XLS_HELPER_PATH));
    Q_UNUSED(helper);
    static QTemporaryDir dir;
    for (const char *name : {"f.xls"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
        f.close();
        readAll(path);
    }
    return 0;
}
