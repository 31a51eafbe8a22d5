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
    // The .xls reader's helper process, as built beside the program.
    if (qEnvironmentVariableIsEmpty("VEDOM_XLS_HELPER"))
        qputenv("VEDOM_XLS_HELPER", QByteArray(VEDOM_XLS_HELPER_PATH));
}
