#pragma once
// Starting the signing command: the program and its arguments as a list, no shell in between, and
// no waiting. Injectable so that tests see exactly what would be started.
#include <QString>
#include <QStringList>

class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    // True when the process was started.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory)
        = 0;
};

class QtProcessStarter : public ProcessStarter
{
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override;
};
