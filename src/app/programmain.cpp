// Start-up: the warm-up beside the application object, the application prepared
// (language, style, font), the real dialogs and process starter, the windows in their order,
// then the loop until the main window closes.
#include "app/programmain.h"
#include "app/programsetup.h"
#include "app/programwindows.h"
#include "app/startupwarmup.h"
#include "app/mainwindow/tform1.h"
#include "list/listpreload.h"
#include "platform/widgets/processstarter.h"
#include "platform/widgets/qtdialogs.h"
#include "platform/widgets/quitonsignal.h"
#include <QApplication>
#include <QTimer>

int programMain(int argc, char **argv, const std::function<void(TForm1 &)> &whenShown)
{
    // The default list is read while the platform starts; FormCreate's LoadList takes it.
    ListPreload list(TForm1::DefaultList);
    StartupWarmUp warmUp;
    QApplication app(argc, argv);
    // After the application object, so that the warm-up is done with it before it goes.
    const StartupWarmUp::ApplicationScope fontsMayLoad(warmUp);
    prepareApplication(app);
    warmUp.waitForTables();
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
