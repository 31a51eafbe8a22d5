#pragma once
// The program's windows made with a folder of their own as the working folder, as start-up makes
// them there (its vedom.dat is the list they load), and the main window shown: what the window
// benches time.
#include "app/programwindows.h"
#include "app/mainwindow/tform1.h"
#include "platform/widgets/processstarter.h"
#include "support/scripteddialogs.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

struct BenchWindow
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QtProcessStarter starter;
    std::unique_ptr<ProgramWindows> windows;

    void open()
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        windows = std::make_unique<ProgramWindows>(dialogs, starter);
        QDir::setCurrent(previous);
        form().show();
        form().activateWindow();
        QApplication::processEvents();
    }
    TForm1 &form() { return *windows->Form1; }
};
