// Setting text -> program and arguments: the whole text when it names an executable file, else
// Qt's own command-line splitting (quotes group words).
#include "settings/signcommand.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool isSignCommandSet(const QString &command)
{
    return command.size() > 4;
}

ProcessCommand signingProcess(const QString &command, const QString &workDir, const QString &sPath,
                              const QString &kPath)
{
    ProcessCommand result;
    // Users type a path with blanks as it stands, so a whole text that runs is taken as one name.
    const QString whole = command.trimmed();
    const QFileInfo file(QDir(workDir), whole);
    if (!whole.isEmpty() && file.isFile() && file.isExecutable()) {
        result.program = file.absoluteFilePath();
    } else {
        QStringList words = QProcess::splitCommand(command);
        if (!words.isEmpty())
            result.program = words.takeFirst();
        result.arguments = words;
    }
    result.arguments << sPath << kPath;
    return result;
}
