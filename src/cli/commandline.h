#pragma once
// The program's command line: a command, its files and its options, read before any work starts;
// anything it does not know is a UsageError, which ends the run with status 2.
#include "platform/apperror.h"

#include <QHash>
#include <QString>
#include <QStringList>

enum ExitStatus { ExitDone = 0, ExitFaults = 1, ExitCannotRun = 2 };

class UsageError : public AppError
{
public:
    using AppError::AppError;
};

struct CommandLine
{
    QString command; // "check", "export", ..., or "help", "version"
    QStringList files;
    QHash<QString, QString> options; // "--json" -> "" for a flag
    QString workDir; // empty: the current folder

    bool has(const QString &option) const { return options.contains(option); }
    QString value(const QString &option) const { return options.value(option); }
};

// arguments without the program's name; throws UsageError.
CommandLine parseCommandLine(const QStringList &arguments);

// The one-line usage and the whole help text.
QString usageLine();
QString helpText();
