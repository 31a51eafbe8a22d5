// Start-up: Qt's own dialog texts in Russian where installed, the real dialogs and process
// starter, the windows in their order, then the loop until the main window closes.
#include "app/programmain.h"
#include "app/programstyle.h"
#include "app/programwindows.h"
#include "app/tform1.h"
#include "platform/widgets/processstarter.h"
#include "platform/widgets/qtdialogs.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int programMain(int argc, char **argv, const std::function<void(TForm1 &)> &whenShown)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new ProgramStyle);
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    QtDialogs dialogs;
    QtProcessStarter processStarter;
    ProgramWindows windows(dialogs, processStarter);
    TForm1 &form = *windows.Form1;
    form.show();
    if (whenShown)
        QTimer::singleShot(0, &form, [&form, whenShown] { whenShown(form); });
    return app.exec();
}
