// The pages not shown at start-up are built late. Controls made after the window's others come
// last in its Tab order, so each late page's controls are moved back between the list page's
// and the buttons below the pages, where Tab reaches them when their page shows.
#include "app/mainwindow/tform1.h"
#include "dialogs/tdelform.h"
#include "dialogs/tprintform.h"
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// A control whose focus proxy is one of its own children (the calendar): Qt moves it in the Tab
// order together with its inner controls.
bool isCompound(const QWidget *w)
{
    return w->focusProxy() && w->isAncestorOf(w->focusProxy());
}

} // namespace

void TForm1::buildPages()
{
    ensureTotalsPage();
    ensureSettingsPage();
    ensureDialogs();
}

void TForm1::ensureDialogs()
{
    if (DelForm)
        return;
    DelForm = new TDelForm(this);
    PrintForm = new TPrintForm(this);
}

void TForm1::buildPage(int index)
{
    if (PageControlTab->widget(index) == TabSheetCRC)
        ensureTotalsPage();
    else if (PageControlTab->widget(index) == TabSheetDat)
        ensureSettingsPage();
}

void TForm1::ensureTotalsPage()
{
    if (MemoError)
        return;
    buildTotalsPage();
    finishLatePage(TabSheetCRC);
    showTotals();
}

void TForm1::ensureSettingsPage()
{
    if (Calendar)
        return;
    buildSettingsPage();
    finishLatePage(TabSheetDat);
    bindSettingsPage();
}

void TForm1::finishLatePage(QWidget *page)
{
    // A page being turned to is already visible; controls made on a visible widget need showing.
    if (page->isVisible()) {
        for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->show();
    }

    QList<QWidget *> controls;
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w))
            controls << w;
    }
    // Only one page shows at a time: how the pages stand among themselves makes no difference.
    QWidget *after = BitBtnDelStr; // the list page's last control
    const QWidget *compound = nullptr;
    for (QWidget *w : controls) {
        if (w->focusPolicy() == Qt::NoFocus || (compound && compound->isAncestorOf(w)))
            continue;
        setTabOrder(after, w);
        after = w;
        compound = isCompound(w) ? w : nullptr;
    }
}

bool TForm1::event(QEvent *event)
{
    // After the first paint is on its way to the screen, the event loop builds the other pages
    // while the user looks at the list.
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] { guarded([this] { buildPages(); }); });
    }
    return QWidget::event(event);
}
