#pragma once
// The signing command: the setting counts when it is longer than four characters. When the whole
// text names an executable file (an unquoted path with blanks) it is the program; otherwise it is
// split into a program and its own arguments. The two diskette paths follow as two more
// arguments, so no shell ever reads them.
#include <QString>
#include <QStringList>

bool isSignCommandSet(const QString &command);

struct ProcessCommand
{
    QString program;
    QStringList arguments;
};
// A relative program name in the whole text is looked up in workDir, where the command starts.
ProcessCommand signingProcess(const QString &command, const QString &workDir, const QString &sPath,
                              const QString &kPath);
