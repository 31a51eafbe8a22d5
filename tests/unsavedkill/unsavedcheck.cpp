// The second start after the program was killed: the program as it starts (its own windows and
// dialogs), then, once shown, prints the line offering the unsaved list, restores it and saves
// the list on screen to the path given. Exit 0 when the line was there.
#include "app/mainwindow/tform1.h"
#include "app/programmain.h"
#include "list/listfile.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: unsaved_check SAVE_TO\n");
        return 2;
    }
    const QString saveTo = QString::fromLocal8Bit(argv[1]);
    int result = 1;
    programMain(1, argv, [&](TForm1 &form) {
        if (form.UnsavedLine->isVisible()) {
            std::printf("%s\n", form.LabelUnsaved->text().toUtf8().constData());
            form.BitBtnRestore->click();
            SaveList(form.paymentList(), saveTo);
            result = 0;
        }
        QApplication::quit();
    });
    return result;
}
