// Setting text -> program and arguments, by Qt's own command-line splitting (quotes group words).
#include "app/signcommand.h"
#include <QProcess>

bool isSignCommandSet(const QString &command)
{
    return command.size() > 4;
}

ProcessCommand signingProcess(const QString &command, const QString &sPath, const QString &kPath)
{
    QStringList words = QProcess::splitCommand(command);
    ProcessCommand result;
    if (!words.isEmpty())
        result.program = words.takeFirst();
    result.arguments = words;
    result.arguments << sPath << kPath;
    return result;
}
