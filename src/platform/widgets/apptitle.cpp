// The program sets no title of its own: the title is derived from the executable's name.
#include "platform/widgets/apptitle.h"
#include <QCoreApplication>
#include <QFileInfo>

QString titleFromExecutable(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    if (base.isEmpty())
        return base;
    return base.left(1) + base.mid(1).toLower();
}

QString applicationTitle()
{
    return titleFromExecutable(QCoreApplication::applicationFilePath());
}
