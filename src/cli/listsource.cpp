#include "cli/listsource.h"

#include "list/listfile.h"
#include "list/paymentlist.h"
#include "platform/einouterror.h"

#include <QFileInfo>

void loadCommandList(PaymentList &list, const QString &path)
{
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("%1: это папка, а не файл списка").arg(path));
    list.SetHeaderTexts();
    try {
        LoadList(list, path);
    } catch (const EInOutError &e) {
        throw AppError(QStringLiteral("не удалось прочитать %1: %2").arg(path, e.text()));
    }
}
