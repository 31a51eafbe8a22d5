/*
 * Fills a list from a spreadsheet or a list file, chosen by the file's name, and turns read
 * failures into an AppError that names the path.
 */
#include "cli/listsource.h"

#include "list/listfile.h"
#include "list/paymentlist.h"
#include "platform/einouterror.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetimport.h"

#include <QFileInfo>

void loadCommandList(PaymentList &list, const QString &path)
{
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("%1: это папка, а не файл списка").arg(path));
    // Set before the branch because the spreadsheet path replaces only the data rows.
    list.setHeaderTexts();
    try {
        if (SheetFile::isSpreadsheetName(path)) {
            // A spreadsheet comes in as the import window takes it with the meanings it finds.
            const Sheet sheet = SheetFile::open(path)->read(0, {});
            const ImportResult result = applyPlan(sheet, guessPlan(sheet));
            list.replaceDataRows(QVector<PaymentList::Row>(result.rows.begin(), result.rows.end()));
            return;
        }
        LoadList(list, path);
    } catch (const EInOutError &e) {
        // Only EInOutError is reworded here; other exceptions pass to the caller unchanged.
        throw AppError(QStringLiteral("не удалось прочитать %1: %2").arg(path, e.text()));
    }
}
