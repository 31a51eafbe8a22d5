// The lists opened or saved lately: a submenu of the grid's context menu and a pane of the open
// dialog.
#include "app/grid/gridcommands.h"
#include "app/mainwindow/recentlists.h"
#include "app/mainwindow/tform1.h"

#include <QDir>
#include <QMenu>

// The menu is filled anew each time it opens, so it needs no word from rememberList. The grid's
// commands must exist by now, as they receive the menu.
void TForm1::setUpRecentLists()
{
    recentMenu = new QMenu(QStringLiteral("Недавние списки"), this);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    connect(recentMenu, &QMenu::aboutToShow, this, [this] {
        recentMenu->clear();
        const QStringList paths = RecentLists::read();
        for (const QString &path : paths) {
            QAction *a = recentMenu->addAction(QDir::toNativeSeparators(path));
            // Each action keeps its own copy of the path, since the loop's list is gone by the
            // click.
            connect(a, &QAction::triggered, this,
                    [this, path] { guarded([this, &path] { openListFile(path); }); });
        }
        if (paths.isEmpty())
            recentMenu->addAction(QStringLiteral("(нет)"))->setEnabled(false);
    });
    m_gridCommands->recentMenu = recentMenu;
    OpenFileDialog.RecentFiles = RecentLists::read();
}

void TForm1::rememberList(const QString &path)
{
    RecentLists::add(path);
    // Read back after adding, so the dialog gets the list as it is stored.
    OpenFileDialog.RecentFiles = RecentLists::read();
}
