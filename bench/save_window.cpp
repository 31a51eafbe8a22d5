// bench-links: ui testdoubles Qt6::Test
// "Сохранить" as the window does it: the main window with a list of N rows (loaded as start-up
// loads it), the button clicked, the save dialog answered with a new file, and the list, its
// check and the control-sum file written. Timed from the click until the window has settled;
// the list file's size goes with it, so that a run of dd can write the same bytes.
//   save_window N OUT    prints the seconds; OUT is the saved list
#include "app/mainwindow/tform1.h"
#include "lib/benchdata.h"
#include "lib/benchwindow.h"
#include "list/listfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_window N OUT\n");
        return 2;
    }
    BenchWindow window;
    {
        PaymentList list;
        list.replaceDataRows(benchRows(std::atoi(argv[1])));
        SaveList(list, window.dir.filePath(QStringLiteral("vedom.dat")));
    }
    window.open();
    TForm1 &form = window.form();
    (void)QTest::qWaitForWindowExposed(&form);
    QTest::qWait(300);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QFile::remove(out);
    window.dialogs.answerSave(out);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(form.BitBtnSave, Qt::LeftButton);
    QApplication::processEvents();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (!QFile::exists(out)) {
        std::fprintf(stderr, "save_window: nothing saved\n");
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}
