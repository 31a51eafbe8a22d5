// Runs the program's own start-up in a copy of the example working directory and, once the main
// window is shown, every test of this folder inside it; closing the window ends the run. The one
// argument is the LANG the test was given, checked so that a lost environment cannot pass unseen.
#include "app/programmain.h"
#include "app/mainwindow/tform1.h"
#include "language/language.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
TForm1 *form = nullptr;

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}
} // namespace

TForm1 &startedForm()
{
    return *form;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || qgetenv("LANG") != argv[1]) {
        std::fprintf(stderr, "expected LANG=%s\n", argc == 2 ? argv[1] : "?");
        return 2;
    }
    // The program's own state (recent lists, unsaved copies) and Qt's file dialog history go to
    // the test's folder, not the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QTemporaryDir dir;
    if (!dir.isValid() || !copyTree(QStringLiteral(SOURCE_DIR "/examples/workdir"), dir.path())
        || !QDir::setCurrent(dir.path()))
        return 2;
    int result = 1;
    programMain(argc, argv, [&result](TForm1 &shown) {
        form = &shown;
        result = RUN_ALL_TESTS();
        shown.close();
    });
    return result;
}
