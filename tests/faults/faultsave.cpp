// One save of one file kind, as a process of its own so the fault shim can be preloaded into it.
// Usage: fault_save KIND FOLDER GEN; the kind "interrupted" takes the interrupted saves' records
// instead, as every start does. Exit 0 when the writer reported success; 3 with the error
// text on stdout when it reported a failure; anything else is a crash.
#include "engine/model/engineerror.h"
#include "platform/apperror.h"
#include "platform/savebackup.h"
#include "savekinds.h"
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: fault_save KIND FOLDER GEN\n");
        return 2;
    }
    const QString kind = QString::fromLocal8Bit(argv[1]);
    if (kind == QLatin1String("interrupted")) {
        QCoreApplication app(argc, argv);
        takeInterruptedSaves();
        return 0;
    }
    std::unique_ptr<QCoreApplication> app;
    if (faults::kindNeedsGui(kind)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QString error;
    try {
        faults::save(kind, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        return 0;
    } catch (const AppError &e) {
        error = e.text();
    } catch (const fr::EngineError &e) {
        error = e.text();
    }
    std::fputs(error.toUtf8().constData(), stdout);
    return 3;
}
