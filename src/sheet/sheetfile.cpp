/*
 * Chooses the reader for a spreadsheet from the ending of its name, not from its content. open()
 * first makes sure the path is a regular file, then hands the path to a container reader or the
 * bytes to CsvSheet.
 */
#include "sheet/sheetfile.h"

#include "platform/einouterror.h"
#include "platform/filereader.h"
#include "sheet/csvsheet.h"
#include "sheet/odssheet.h"
#include "sheet/sheeterror.h"
#include "sheet/xlssheet.h"
#include "sheet/xlsxsheet.h"

#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

QString suffixOf(const QString &path)
{
    // Only the part after the last dot counts, in lower case: "List.XLSX" gives "xlsx".
    return QFileInfo(path).suffix().toLower();
}

// The container readers open the file by name; what is not a regular file (a FIFO would hold
// them for ever) is refused first, as the program's own reader does.
void requireRegularFile(const QString &path)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a regular file passes.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        EInOutError::raiseErrno(errno);
    if (!S_ISREG(st.st_mode))
        throw SheetError(QStringLiteral("Это не файл: %1").arg(path));
}

} // namespace

bool SheetFile::isSpreadsheetName(const QString &path)
{
    // Must name the same endings as the branches of open(), or a name accepted here ends in its
    // last error.
    static const QStringList known{"xlsx", "ods", "xls", "csv", "txt"};
    return known.contains(suffixOf(path));
}

std::unique_ptr<SheetFile> SheetFile::open(const QString &path)
{
    const QString suffix = suffixOf(path);
    requireRegularFile(path);
    if (suffix == u"csv" || suffix == u"txt") {
        const qint64 size = QFileInfo(path).size();
        // Tested before reading, because the whole file is held in memory.
        if (size > SheetLimits::maxPartBytes)
            throw SheetError(QStringLiteral("Файл слишком велик для списка выплат."));
        return std::make_unique<CsvSheet>(readWholeFile(path), QFileInfo(path).completeBaseName());
    }
    if (suffix == u"xlsx")
        return std::make_unique<XlsxSheet>(path);
    if (suffix == u"ods")
        return std::make_unique<OdsSheet>(path);
    if (suffix == u"xls")
        return std::make_unique<XlsSheet>(path);
    throw SheetError(QStringLiteral("Таблицы такого вида программа не читает: %1").arg(path));
}
