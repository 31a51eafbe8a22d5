// The command line is read first, so that a wrong one ends the run before anything is touched;
// then the application object (the offscreen platform where the report engine measures and paints
// text: fonts and images, no widgets), WorkDir
// and its settings as the window reads them at start-up, and the command.
#include "cli/commandmain.h"
#include "cli/commands.h"
#include "cli/consoleoutput.h"

#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#ifndef VEDOM_VERSION
#define VEDOM_VERSION "0"
#endif

namespace {

int usageFailure(const QString &why)
{
    printError(why);
    std::fputs(usageLine().toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return ExitCannotRun;
}

// Qt's own notes (a missing runtime folder under the offscreen platform, say) are in English and
// meant for developers; standard error is the user's, in Russian.
void dropQtNotes(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg)
        printError(message);
}

int dispatch(CommandContext &context)
{
    const QString &command = context.line.command;
    if (command == QLatin1String("check"))
        return runCheck(context);
    if (command == QLatin1String("export"))
        return runExport(context);
    if (command == QLatin1String("pdf"))
        return runPdf(context);
    if (command == QLatin1String("compare"))
        return runCompare(context);
    return runJournal(context);
}

} // namespace

int commandMain(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine line;
    try {
        line = parseCommandLine(arguments);
    } catch (const UsageError &e) {
        return usageFailure(e.text());
    }
    if (line.command == QLatin1String("help")) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return ExitDone;
    }
    if (line.command == QLatin1String("version")) {
        std::printf("vedom %s\n", VEDOM_VERSION);
        return ExitDone;
    }

    // The report engine lays out with fonts and paints, which needs a platform; no display is,
    // nor the widgets' styles and settings a QApplication would set up.
    std::unique_ptr<QCoreApplication> app;
    qInstallMessageHandler(dropQtNotes);
    if (line.command == QLatin1String("pdf")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    CommandContext context;
    context.line = line;
    const QString dir = line.workDir.isEmpty() ? QDir::currentPath() : line.workDir;
    const QFileInfo info(dir);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return usageFailure(QStringLiteral("рабочая папка недоступна: %1").arg(dir));
    context.workDir = WorkDir(info.absoluteFilePath());
    // The window's values before vedom.ini is read: batch 1, today's date.
    context.settings.setText(CurrentSettings::BatchNumber, QStringLiteral("1"));
    context.settings.setText(CurrentSettings::DisketteDir, QString::fromLatin1(kDefaultDisketteDir));
    context.settings.setListDate(QDateTime::currentDateTime());
    ReadSettings(context.settings, context.workDir);
    try {
        return dispatch(context);
    } catch (const UsageError &e) {
        return usageFailure(e.text());
    } catch (const AppError &e) {
        printError(e.text());
        return ExitCannotRun;
    }
}
