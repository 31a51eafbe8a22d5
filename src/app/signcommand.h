#pragma once
// The signing command: the setting counts when it is longer than four characters; it is split
// into a program and its own arguments, and the two diskette paths follow as two more arguments,
// so no shell ever reads the paths.
#include <QString>
#include <QStringList>

bool isSignCommandSet(const QString &command);

struct ProcessCommand
{
    QString program;
    QStringList arguments;
};
ProcessCommand signingProcess(const QString &command, const QString &sPath, const QString &kPath);
