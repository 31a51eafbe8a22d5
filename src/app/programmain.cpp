// Start-up: the application prepared (language, style, font), the real dialogs and process
// starter, the main window, then the loop until the main window closes.
#include "app/programmain.h"
#include "app/mainwindow/tform1.h"
#include "app/programsetup.h"
#include "app/programwindows.h"
#include "platform/widgets/processstarter.h"
#include "platform/widgets/qtdialogs.h"
#include "platform/widgets/quitonsignal.h"
#include <QApplication>
#include <QTimer>

int programMain(int argc, char **argv, const std::function<void(TForm1 &)> &whenShown)
{
    QApplication app(argc, argv);
    prepareApplication(app);
    QtDialogs dialogs;
    QtProcessStarter processStarter;
    ProgramWindows windows(dialogs, processStarter);
    TForm1 &form = *windows.Form1;
    // The list's unsaved copy is written on the way out (aboutToQuit) whatever road that is.
    quitOnTerminationSignals(&app);
    form.show();
    if (whenShown)
        QTimer::singleShot(0, &form, [&form, whenShown] { whenShown(form); });
    return app.exec();
}
