// QProcess::startDetached: the child runs on after the program forgets it.
#include "platform/widgets/processstarter.h"
#include <QProcess>

bool QtProcessStarter::startDetached(const QString &program, const QStringList &arguments,
                                     const QString &workingDirectory)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}
