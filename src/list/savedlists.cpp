// WorkDir and the list date -> folder paths; a list path and the settings -> its control-sum path.
#include "list/savedlists.h"
#include "list/exchangename.h"
#include "platform/currentdir.h"
#include "settings/workdir.h"
#include <QDate>

QString savedListsFolder(const WorkDir &workDir)
{
    return workDir.join(QStringLiteral("saved"));
}

QString makeSavedMonthFolder(const WorkDir &workDir, const QDate &listDate)
{
    // Neither number is zero-padded: March 2024 gives "2024/3" under the saved folder.
    const QString yearDir
        = savedListsFolder(workDir) + QLatin1Char('/') + QString::number(listDate.year());
    const QString monthDir = yearDir + QLatin1Char('/') + QString::number(listDate.month());
    // The year folder goes first, since the month folder lies inside it.
    CreateDirectory(yearDir);
    CreateDirectory(monthDir);
    return monthDir;
}

QString checksumFileBeside(const QString &listPath, const CurrentSettings &settings)
{
    // The slash stays on the folder; a path without one gives -1 + 1 = 0 characters, so the result
    // is the bare file name.
    const QString folder = listPath.left(listPath.lastIndexOf(QLatin1Char('/')) + 1);
    return folder + MakeExchangeFileName(settings, QStringLiteral("k"));
}
