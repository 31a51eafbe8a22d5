// What every test process needs whatever ctest passes it: CMake 3.25's test discovery keeps only
// the first variable of an ENVIRONMENT list, so the rest is settled here.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// Fontconfig and the Qt platform plugins keep caches for the process's life; they are not leaks.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

void prepareTestEnvironment()
{
    if (qEnvironmentVariableIsEmpty("LANG"))
        qputenv("LANG", QByteArray("C.UTF-8"));
    // Backup records of interrupted saves live here: the user's own never reach a test, nor a
    // test's the user.
    static QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    // Qt's own file dialog keeps its history and side bar in the configuration folder.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Printing talks to the project's own CUPS server, whose socket tests/cups names, or to a
    // socket where no server listens: never to the machine's printers, and without the
    // project's server there is no printer at all, whatever the machine has. CUPS takes a
    // default destination from these two as well.
    static QTemporaryDir cups;
    const QByteArray own = qgetenv("VEDOM_TEST_CUPS_SERVER");
    qputenv("CUPS_SERVER", own.isEmpty() ? QFile::encodeName(cups.path() + "/none.sock") : own);
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // The .xls reader's helper process, as built beside the program.
    if (qEnvironmentVariableIsEmpty("VEDOM_XLS_HELPER"))
        qputenv("VEDOM_XLS_HELPER", QByteArray(VEDOM_XLS_HELPER_PATH));
}
