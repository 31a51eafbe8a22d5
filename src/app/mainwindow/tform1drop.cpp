// Files dropped on the window: one local file at a time, to the import or to Open.
#include "app/grid/gridcommands.h"
#include "app/mainwindow/tform1.h"
#include "sheet/sheetfile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

QString droppedPath(const QMimeData *data)
{
    // Several files at once, or a link to a web page, give an empty path, which both handlers
    // below take as a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
        return {};
    return data->urls()[0].toLocalFile();
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // An enter event left unaccepted means Qt delivers no drop for this drag.
    if (!droppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QString path = droppedPath(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // A file that fails to load ends in the error box instead of an exception passing through Qt's
    // event loop.
    guarded([&] { openDroppedFile(path); });
}

void TForm1::openDroppedFile(const QString &path)
{
    if (SheetFile::isSpreadsheetName(path)) {
        m_gridCommands->importFile(path);
        return;
    }
    openListFile(path);
}
