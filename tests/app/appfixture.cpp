// Each test gets a fresh working directory and fresh windows.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "platform/codepage.h"
#include <QDir>
#include <QFile>
#include <QTableView>

// Launches nothing: the call is recorded and the answer is whatever the test put in result, so a
// failed start can be played too. The current directory is taken now because it may change before
// the test looks.
bool RecordingStarter::startDetached(const QString &program, const QStringList &arguments,
                                     const QString &workingDirectory)
{
    starts.append({ program, arguments, workingDirectory, QDir::currentPath() });
    return result;
}

void AppFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(state.isValid());
    // Both the variable and the directory are saved before being replaced, for TearDown to put
    // back.
    previousState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir(dir.path()).mkdir("saved");
}

void AppFixture::TearDown()
{
    // The tester watches a model reached through the windows, so it goes first.
    gridModelTester.reset();
    // A test that never called start() has no windows.
    if (windows) {
        windows->Form1->hide();
        windows.reset();
    }
    // Leaves the temporary directory before the fixture's destruction removes it.
    QDir::setCurrent(previousDir);
    qputenv("XDG_STATE_HOME", previousState);
}

void AppFixture::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    QFile f(path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray AppFixture::readBytes(const QString &relative) const
{
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void AppFixture::writeList(const QString &relative, const QVector<QStringList> &rows) const
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines.append(row.join('|'));
    // CR LF stands between rows only, with none after the last; cells { "1", "2" } become 1|2.
    writeBytes(relative, toOem(lines.join("\r\n")));
}

void AppFixture::start()
{
    start(dialogs, starter);
}

void AppFixture::start(Dialogs &withDialogs, ProcessStarter &withStarter)
{
    windows = std::make_unique<ProgramWindows>(withDialogs, withStarter);
    gridModelTester = std::make_unique<QAbstractItemModelTester>(
        windows->Form1->DataStringGrid->model(),
        QAbstractItemModelTester::FailureReportingMode::Fatal);
}

void StartedApp::SetUp()
{
    AppFixture::SetUp();
    // The list and the settings are written before start(), since building the windows already
    // runs the program's start-up code in this directory.
    writeList("vedom.dat",
              { { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1500.00" },
                { "1", "Петрова", "Анна", "Сергеевна", "40817810000000000002", "2500.50" },
                { "2", "Сидоров", "Пётр", "Ильич", "40817810000000000003", "100" } });
    writeIni(QByteArray("[FirmData]\r\nName=") + toAnsi("ООО Ромашка")
             + "\r\nNOtd=12\r\nNFil=3\r\nNCon=5\r\n[Settings]\r\nSingCommand=\r\nflop="
             + path("floppy").toUtf8() + "\r\n");
    QDir(dir.path()).mkdir("floppy");
    start();
}
