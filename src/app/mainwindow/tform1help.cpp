// F1 anywhere in the window opens the help, one window at a time.
#include "app/mainwindow/helpwindow.h"
#include "app/mainwindow/tform1.h"

#include <QAction>

void TForm1::setUpHelp()
{
    auto *help = new QAction(QStringLiteral("Справка"), this);
    help->setObjectName(QStringLiteral("HelpAction"));
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, [this] { showHelp(); });
    addAction(help);
}

void TForm1::showHelp()
{
    auto *window = findChild<HelpWindow *>();
    if (!window)
        window = new HelpWindow(this);
    window->show();
    window->raise();
    window->activateWindow();
}
