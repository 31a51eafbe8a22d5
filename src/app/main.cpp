// The application object, the windows in their order, then the message loop until the main
// window closes.
#include "app/programwindows.h"
#include "app/tform1.h"
#include "platform/widgets/processstarter.h"
#include "platform/widgets/qtdialogs.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Qt's own dialog texts in Russian, like the program's, where the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    QtDialogs dialogs;
    QtProcessStarter processStarter;
    ProgramWindows windows(dialogs, processStarter);
    windows.Form1->show();
    return app.exec();
}
