// vedom-error-box TEXT: the launcher's word on what kept the program from starting, in the
// program's own error box (its style, font, icon and Russian buttons). Started from the menu the
// launcher has no terminal, and this box is the one the package is sure to bring: a dialog tool
// such as zenity or kdialog belongs to one desktop or another and is no dependency of ours.
#include "app/programsetup.h"
#include "platform/widgets/qtdialogs.h"
#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    prepareApplication(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vedom.png")));
    QtDialogs().messageBox(QString::fromLocal8Bit(argv[1]), QStringLiteral("Ведомость"),
                           MB_ICONERROR | MB_OK);
    return 0;
}
