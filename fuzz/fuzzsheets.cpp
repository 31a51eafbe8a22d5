/*
 * Writes the input to a temporary file under each name and takes its sheets through a guessed
 * import plan; an AppError ends that file and the next name follows.
 */
#include "fuzzsheets.h"

#include "platform/apperror.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetimport.h"

#include <QFile>
#include <QTemporaryDir>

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

void readAsSheetFiles(const uint8_t *data, size_t size, std::initializer_list<const char *> names)
{
    static QTemporaryDir dir;
    for (const char *name : names) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
        // Closing flushes the buffered bytes, so the reader finds the whole input at the path.
        f.close();
        readAll(path);
    }
}
