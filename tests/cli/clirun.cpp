/*
 * Starts the built binary in a given folder, waits for it, and hands back its exit code with both
 * output streams decoded as UTF-8.
 */
#include "cli/clirun.h"

#include <QProcess>
#include <QProcessEnvironment>

CliRun runVedom(const QString &folder, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The commands must not need a display, nor be told which platform to use.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(VEDOM_BINARY), arguments);
    p.waitForFinished(120000);
    CliRun run;
    // A crash leaves no usable exit code, so it becomes -1 and cannot pass for 0, 1 or 2.
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}
