// The preview window's commands over its own copy of the prepared pages: zoom modes re-fit on
// resize, the current page follows the scroll position, find hits are computed once per text and
// drawn by PreviewPages, and file and printer failures are told in a message box here, since
// the window goes on after them.
#include "engine/preview/previewwindow.h"
#include "engine/enginewindows.h"
#include "engine/model/engineerror.h"
#include "engine/output/preparedfile.h"
#include "engine/output/render.h"
#include "engine/preview/previewpages.h"
#include "engine/print/previewprint.h"
#include "engine/print/printing.h"
#include "engine/windows/commandtable.h"
#include "engine/windows/engineicons.h"
#include "engine/windows/qtenginedialogs.h"
#include "engine/windows/windowplace.h"
#include "engine/windows/zoomsteps.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace fr {

namespace {

QIcon standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

// Construction order matters: buildFindBar and buildActions create the widgets that
// updatePageControls and find dereference, so both run before the scroll bar is connected and
// before applyZoom, which ends in updatePageControls. The sizes measured here are provisional, and
// showEvent fits the pages again.
PreviewWindow::PreviewWindow(const PreparedReport &report, int buttons, TfrPreviewZoom initialZoom,
                             QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_report(report)
    , m_dialogs(&qtEngineDialogs())
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setSizeGripEnabled(true);
    // Room for a portrait page at its width with a good part of its height.
    placeWithinScreen(this, QSize(1100, 900));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(18, 18));
    layout->addWidget(m_toolBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_pages = new PreviewPages;
    // PreviewPages keeps a pointer to m_report, not a copy, so this member has to stay in place as
    // long as the widget paints from it.
    m_pages->setReport(&m_report);
    // The scroll area takes ownership of m_pages here, which is why it was created without a
    // parent.
    m_scroll->setWidget(m_pages);
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(buildFindBar());

    buildActions(buttons);

    // The two fitting modes only record the mode, since applyZoom works out their factor from the
    // viewport. Only pz100 needs a stored number.
    switch (initialZoom) {
    case pzDefault:
    case pzPageWidth:
        m_zoomMode = ZoomMode::PageWidth;
        break;
    case pzOnePage:
        m_zoomMode = ZoomMode::WholePage;
        break;
    case pz100:
        m_zoomMode = ZoomMode::Fixed;
        m_fixedZoom = 1;
        break;
    }

    // Every scroll movement, whether by wheel, drag or goToPage, passes through this signal, so
    // the page field follows without each caller updating it.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updatePageControls(); });
    // The wheel position is dropped: applyZoom holds the current page in place instead of the
    // point under the mouse.
    connect(m_pages, &PreviewPages::zoomRequested, this,
            [this](int steps, QPoint) { zoomBy(steps); });
    m_pages->setFocus();
    applyZoom();
    updatePageControls();
}

// Registers commands and widgets in a table first and then lays the toolbar out by name, so the
// order of the add calls doesn't set the order of the buttons. The buttons argument is a bit mask
// of pb flags. Page navigation is added whatever the mask says.
void PreviewWindow::buildActions(int buttons)
{
    CommandTable table(this);
    if (buttons & pbZoom)
        table.add(zoomCommands());
    table.add(pageCommands());
    table.add(fileCommands(buttons));

    // Without pbZoom no label is made, and applyZoom therefore tests m_zoomLabel before it writes
    // the percentage.
    if (buttons & pbZoom) {
        m_zoomLabel = new QLabel(this);
        m_zoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
        m_zoomLabel->setMinimumWidth(48);
        m_zoomLabel->setAlignment(Qt::AlignCenter);
        m_zoomLabel->setToolTip(QStringLiteral("Масштаб; Ctrl и колесо мыши меняют его"));
        table.addWidget(m_zoomLabel);
    }
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
    m_pageNumber->setToolTip(QStringLiteral("Номер страницы: введите и нажмите Enter"));
    m_pageNumber->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageNumber->setAlignment(Qt::AlignRight);
    m_pageNumber->setMinimumWidth(44);
    // With tracking off the value is reported on Enter or on leaving the field. Otherwise typing
    // 12 would jump to page 1 on the first digit.
    m_pageNumber->setKeyboardTracking(false);
    // updatePageControls also sets this field, while the user scrolls. Without the m_updatingPage
    // test each such change would call goToPage and snap the view to the top of the page just
    // entered. The field counts from 1 and goToPage from 0.
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_updatingPage)
            goToPage(value - 1);
    });
    table.addWidget(m_pageNumber);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("PageCount"));
    m_pageCount->setContentsMargins(4, 0, 4, 0);
    table.addWidget(m_pageCount);

    // Commands the buttons leave out are not in the table and drop out of this layout.
    const QString sep = Separator;
    // The names are command names or the object names given to the widgets above, so renaming
    // either one means changing it here too. ActionFindNext and ActionFindPrevious are not listed
    // and so get no toolbar button.
    table.fill(m_toolBar,
               { "ActionWholePage",
                 "ActionPageWidth",
                 "ActionZoom100",
                 "ActionZoomIn",
                 "ActionZoomOut",
                 "ZoomLabel",
                 sep,
                 "ActionFirstPage",
                 "ActionPreviousPage",
                 "PageNumber",
                 "PageCount",
                 "ActionNextPage",
                 "ActionLastPage",
                 sep,
                 "ActionLoad",
                 "ActionSave",
                 "ActionPrint",
                 "ActionFind",
                 sep,
                 "ActionHelp",
                 "ActionExit" });
}

// The first two commands choose a mode that is fitted again on every resize, while the other three
// go through setZoom and leave the window at a fixed factor. The commands capture this, so they
// must not outlive the window.
QList<Command> PreviewWindow::zoomCommands()
{
    return {
        { .name = "ActionWholePage",
          .text = QStringLiteral("Страница целиком"),
          .tip = QStringLiteral("Показать страницу целиком"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_1) },
          .icon = engineIcon(EngineIcon::WholePage),
          .run = [this] { setZoomMode(ZoomMode::WholePage); },
          .iconOnly = true },
        { .name = "ActionPageWidth",
          .text = QStringLiteral("По ширине"),
          .tip = QStringLiteral("Масштаб по ширине страницы"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_2) },
          .icon = engineIcon(EngineIcon::PageWidth),
          .run = [this] { setZoomMode(ZoomMode::PageWidth); },
          .iconOnly = true },
        { .name = "ActionZoom100",
          .text = QStringLiteral("100 %"),
          .tip = QStringLiteral("Настоящий размер"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_0) },
          .icon = engineIcon(EngineIcon::ActualSize),
          .run = [this] { setZoom(1); },
          .iconOnly = true },
        { .name = "ActionZoomIn",
          .text = QStringLiteral("Крупнее"),
          .tip = QStringLiteral("Увеличить масштаб"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) },
          .icon = engineIcon(EngineIcon::ZoomIn),
          .run = [this] { zoomBy(1); },
          .iconOnly = true },
        { .name = "ActionZoomOut",
          .text = QStringLiteral("Мельче"),
          .tip = QStringLiteral("Уменьшить масштаб"),
          .keys = { QKeySequence(Qt::CTRL | Qt::Key_Minus) },
          .icon = engineIcon(EngineIcon::ZoomOut),
          .run = [this] { zoomBy(-1); },
          .iconOnly = true },
    };
}

// Navigation is always there: a report of many pages is unusable without it.
QList<Command> PreviewWindow::pageCommands()
{
    // The neighbouring page is computed when the command runs, not when the table is built. No
    // command checks for the ends of the report, because goToPage bounds the index: the previous
    // page from page 0 asks for -1 and gets 0.
    return {
        { .name = "ActionFirstPage",
          .text = QString(),
          .tip = QStringLiteral("Первая страница"),
          .keys = { QKeySequence(Qt::Key_Home) },
          .icon = standard(QStyle::SP_MediaSkipBackward),
          .run = [this] { goToPage(0); },
          .iconOnly = true },
        { .name = "ActionPreviousPage",
          .text = QString(),
          .tip = QStringLiteral("Предыдущая страница"),
          .keys = { QKeySequence(Qt::Key_PageUp) },
          .icon = standard(QStyle::SP_MediaSeekBackward),
          .run = [this] { goToPage(currentPage() - 1); },
          .iconOnly = true },
        { .name = "ActionNextPage",
          .text = QString(),
          .tip = QStringLiteral("Следующая страница"),
          .keys = { QKeySequence(Qt::Key_PageDown) },
          .icon = standard(QStyle::SP_MediaSeekForward),
          .run = [this] { goToPage(currentPage() + 1); },
          .iconOnly = true },
        { .name = "ActionLastPage",
          .text = QString(),
          .tip = QStringLiteral("Последняя страница"),
          .keys = { QKeySequence(Qt::Key_End) },
          .icon = standard(QStyle::SP_MediaSkipForward),
          .run = [this] { goToPage(pageCount() - 1); },
          .iconOnly = true },
    };
}

// Returns only the commands whose bit is set in buttons. A command left out here has neither a
// button nor a key.
QList<Command> PreviewWindow::fileCommands(int buttons)
{
    QList<Command> rows;
    if (buttons & pbLoad)
        rows.append({ .name = "ActionLoad",
                      .text = QStringLiteral("Открыть"),
                      .tip = QStringLiteral("Открыть сохранённый отчёт"),
                      .keys = { QKeySequence::Open },
                      .icon = standard(QStyle::SP_DialogOpenButton),
                      .run = [this] { loadCommand(); } });
    if (buttons & pbSave)
        rows.append({ .name = "ActionSave",
                      .text = QStringLiteral("Сохранить"),
                      .tip = QStringLiteral("Сохранить отчёт в файл или в PDF"),
                      .keys = { QKeySequence::Save },
                      .icon = standard(QStyle::SP_DialogSaveButton),
                      .run = [this] { saveCommand(); } });
    if (buttons & pbPrint)
        rows.append({ .name = "ActionPrint",
                      .text = QStringLiteral("Печать"),
                      .tip = QStringLiteral("Напечатать: выбор принтера, страниц и числа копий"),
                      .keys = { QKeySequence::Print },
                      .icon = engineIcon(EngineIcon::Print),
                      .run = [this] { printCommand(); } });
    // One flag brings three commands, since stepping between hits is of no use without the search
    // itself.
    if (buttons & pbFind)
        rows += QList<Command> {
            { .name = "ActionFind",
              .text = QStringLiteral("Найти"),
              .tip = QStringLiteral("Найти текст в отчёте"),
              .keys = { QKeySequence::Find },
              .icon = engineIcon(EngineIcon::Find),
              .run = [this] { showFindBar(); } },
            { .name = "ActionFindNext",
              .text = QStringLiteral("Найти далее"),
              .tip = QStringLiteral("Следующее совпадение"),
              .keys = { QKeySequence(Qt::Key_F3) },
              .run = [this] { findNext(); } },
            { .name = "ActionFindPrevious",
              .text = QStringLiteral("Найти ранее"),
              .tip = QStringLiteral("Предыдущее совпадение"),
              .keys = { QKeySequence(Qt::SHIFT | Qt::Key_F3) },
              .run = [this] { findPrevious(); } },
        };
    if (buttons & pbHelp)
        rows.append({ .name = "ActionHelp",
                      .text = QStringLiteral("Справка"),
                      .tip = QStringLiteral("Команды и клавиши окна"),
                      .keys = { QKeySequence::HelpContents },
                      .icon = standard(QStyle::SP_DialogHelpButton),
                      .run = [this] { helpCommand(); } });
    // Esc itself closes the dialog; the action shows the key and gives the mouse a way.
    if (buttons & pbExit)
        rows.append({ .name = "ActionExit",
                      .text = QStringLiteral("Закрыть"),
                      .tip = QStringLiteral("Закрыть просмотр (Esc)"),
                      .icon = standard(QStyle::SP_DialogCloseButton),
                      .run = [this] { reject(); } });
    return rows;
}

// Builds the bar hidden; showFindBar reveals it. Its text field stays the source of the search
// text even while the bar is hidden, so findNext can go on with it.
QWidget *PreviewWindow::buildFindBar()
{
    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("FindBar"));
    auto *row = new QHBoxLayout(m_findBar);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("Найти:"), m_findBar));
    m_findText = new QLineEdit(m_findBar);
    m_findText->setObjectName(QStringLiteral("FindText"));
    m_findText->setClearButtonEnabled(true);
    m_findText->setToolTip(
        QStringLiteral("Текст для поиска; Enter или F3 — далее, Shift+F3 — назад, Esc — скрыть"));
    m_findText->setMaximumWidth(320);
    row->addWidget(m_findText);
    auto *previous = new QToolButton(m_findBar);
    previous->setText(QStringLiteral("Назад"));
    previous->setToolTip(QStringLiteral("Предыдущее совпадение (Shift+F3)"));
    auto *next = new QToolButton(m_findBar);
    next->setText(QStringLiteral("Далее"));
    next->setToolTip(QStringLiteral("Следующее совпадение (F3)"));
    row->addWidget(previous);
    row->addWidget(next);
    m_findCase = new QCheckBox(QStringLiteral("С учётом регистра"), m_findBar);
    m_findCase->setObjectName(QStringLiteral("FindCase"));
    row->addWidget(m_findCase);
    m_findStatus = new QLabel(m_findBar);
    m_findStatus->setObjectName(QStringLiteral("FindStatus"));
    row->addWidget(m_findStatus, 1);
    m_findBar->hide();

    // Typing has already run the search through textChanged, so m_hitText normally equals the
    // field and Enter moves on to the next hit instead of searching again.
    connect(m_findText, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // Searches the whole report again on each change of the text, an emptied field included, which
    // clears the highlights and the status.
    connect(m_findText, &QLineEdit::textChanged, this, [this] { find(m_findText->text()); });
    // Toggling the case leaves the text as it is, so textChanged doesn't fire and the search has
    // to be repeated from here.
    connect(m_findCase, &QCheckBox::toggled, this, [this] {
        m_hitText.clear();
        find(m_findText->text());
    });
    connect(next, &QToolButton::clicked, this, [this] { findNext(); });
    connect(previous, &QToolButton::clicked, this, [this] { findPrevious(); });
    return m_findBar;
}

// The current page is the one at a line a third of the way down the viewport, not the one at its
// top edge. With the scroll bar at 900 and a viewport 600 high, that line is at 1100. An empty
// report gives -1, which callers must not use as an index.
int PreviewWindow::currentPage() const
{
    if (pageCount() == 0)
        return -1;
    const int top = m_scroll->verticalScrollBar()->value();
    return m_pages->pageAt(top + m_scroll->viewport()->height() / 3);
}

// Accepts an index out of range and bounds it; an empty report is left alone, as it would give
// qBound an upper limit of -1. The page's top is placed one gap below the edge of the viewport.
void PreviewWindow::goToPage(int page)
{
    if (pageCount() == 0)
        return;
    page = qBound(0, page, pageCount() - 1);
    m_scroll->verticalScrollBar()->setValue(m_pages->pageRect(page).top() - PreviewPages::Gap);
    // Needed although scrolling updates the controls too: when the scroll bar already stands at
    // that value it sends no signal, and a number typed into the field would stay there
    // uncorrected.
    updatePageControls();
}

double PreviewWindow::zoom() const
{
    return m_pages->zoom();
}

void PreviewWindow::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    applyZoom();
}

// Leaves the fitting modes, so a later resize keeps this factor. The mode has to be set before
// applyZoom, which would otherwise compute a fitted factor and ignore m_fixedZoom.
void PreviewWindow::setZoom(double zoom)
{
    m_fixedZoom = boundedZoom(zoom);
    m_zoomMode = ZoomMode::Fixed;
    applyZoom();
}

// Steps from the factor now on screen, not from m_fixedZoom, so zooming in from a fitted page
// starts at the size the user sees.
void PreviewWindow::zoomBy(int steps)
{
    setZoom(steppedZoom(zoom(), steps));
}

// Turns the mode into a factor, hands it to PreviewPages and restores the scroll position. All
// zoom changes end here, as do resizing, showing and loading a report, so it must cope with an
// empty report and with an unchanged factor.
void PreviewWindow::applyZoom()
{
    // Keep the page in view where it was: remember the position within the current page.
    const int page = currentPage();
    double within = 0;
    if (page >= 0) {
        const QRect r = m_pages->pageRect(page);
        // The offset is a fraction of the page height, so it survives the change of scale. With a
        // page top at 1000, a height of 800 and the scroll bar at 1200 it is 0.25. It is negative
        // when the page starts below the top edge of the viewport, and that is restored just as
        // well.
        within = double(m_scroll->verticalScrollBar()->value() - r.top()) / qMax(1, r.height());
    }
    // Fitting uses the largest width and the largest height in the report, possibly of different
    // pages, so one factor suits all pages. Starting at 1 keeps the divisions below from dividing
    // by zero when there are no pages.
    double widest = 1, tallest = 1;
    for (const PreparedPage &p : m_report.pages) {
        widest = qMax(widest, p.width);
        tallest = qMax(tallest, p.height);
    }
    // Pixels per millimetre at zoom 1, about 3.78 at 96 dpi. A page 210 mm wide then takes about
    // 794 pixels, and a viewport 1100 wide with a 16 pixel scroll bar and two gaps of 14 gives
    // 1056 / 794, or about 1.33.
    const double mmPx = logicalDpiX() / 25.4;
    const QSize view = m_scroll->viewport()->size();
    // The vertical scroll bar takes room from the width once pages overflow.
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    double z = m_fixedZoom;
    switch (m_zoomMode) {
    case ZoomMode::PageWidth:
        z = (view.width() - barWidth - 2 * PreviewPages::Gap) / (widest * mmPx);
        break;
    case ZoomMode::WholePage:
        // The smaller factor wins, so both dimensions fit. For 210 by 297 mm at 96 dpi in a
        // viewport of 1100 by 800, the width allows about 1.35 and the height about 0.69, so 0.69
        // is used.
        z = qMin((view.width() - 2 * PreviewPages::Gap) / (widest * mmPx),
                 (view.height() - 2 * PreviewPages::Gap) / (tallest * mmPx));
        break;
    case ZoomMode::Fixed:
        break;
    }
    z = boundedZoom(z);
    // Many calls, such as those from showEvent or from a resize that ends at a zoom limit, arrive
    // at the same factor and need no new layout of the pages.
    if (!qFuzzyCompare(z, m_pages->zoom()))
        m_pages->setZoom(z);
    // The rectangle is read again because the zoom has moved it. Continuing the example above, a
    // page now at 2000 and 1600 high puts the scroll bar at 2000 + 0.25 * 1600 = 2400.
    if (page >= 0) {
        const QRect r = m_pages->pageRect(page);
        m_scroll->verticalScrollBar()->setValue(r.top() + qRound(within * r.height()));
    }
    if (m_zoomLabel)
        m_zoomLabel->setText(QStringLiteral("%1 %").arg(qRound(z * 100)));
    updatePageControls();
}

// Shows the scroll position in the page field without moving the view. The flag has to cover
// setRange as well as setValue, because narrowing the range can change the value and send
// valueChanged too. An empty report gets the range 0 to 0, and currentPage() + 1 is then also 0.
void PreviewWindow::updatePageControls()
{
    m_updatingPage = true;
    m_pageNumber->setRange(pageCount() > 0 ? 1 : 0, pageCount());
    m_pageNumber->setValue(currentPage() + 1);
    m_pageCount->setText(QStringLiteral("из %1").arg(pageCount()));
    m_updatingPage = false;
}

// Runs a new search, chooses the hit to start from and shows it. Returns the number of hits, 0 for
// an empty text. Afterwards m_currentHit is a valid index whenever m_hits is not empty, which
// showHit relies on.
int PreviewWindow::find(const QString &text)
{
    const Qt::CaseSensitivity cs
        = m_findCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    m_hits = findInReport(m_report, text, cs);
    m_hitText = text;
    m_currentHit = -1;
    // The first hit at or after the page in view, as readers expect.
    const int page = qMax(currentPage(), 0);
    // Hits come in page order, so the first match is the nearest one onwards. With hits on pages
    // 0, 2 and 5 and page 3 in view, the third is chosen.
    for (int i = 0; i < m_hits.size(); ++i) {
        if (m_hits[i].page >= page) {
            m_currentHit = i;
            break;
        }
    }
    // All hits lie before the page in view, so the search wraps round to the first of them.
    if (m_currentHit < 0 && !m_hits.isEmpty())
        m_currentHit = 0;
    showHit();
    return int(m_hits.size());
}

// Steps on only when m_hits belongs to the text in the field; otherwise it searches first and
// stops at the hit find chose, so that one isn't skipped. An empty field opens the bar instead.
// This also covers a newly loaded report, where setReport has cleared m_hitText but the field
// keeps its text.
void PreviewWindow::findNext()
{
    if (m_findText->text() != m_hitText || m_hitText.isEmpty()) {
        if (m_findText->text().isEmpty()) {
            showFindBar();
            return;
        }
        find(m_findText->text());
        return;
    }
    // With no hits nextHit returns -1, and showHit reports that before it uses the index. From the
    // last of five hits, index 4, it wraps to 0.
    m_currentHit = nextHit(int(m_hits.size()), m_currentHit, true);
    showHit();
}

void PreviewWindow::findPrevious()
{
    if (m_findText->text() != m_hitText || m_hitText.isEmpty()) {
        // A text not yet searched has no hit to step back from, so this starts like findNext, at
        // the first hit from the current page onwards.
        findNext();
        return;
    }
    m_currentHit = nextHit(int(m_hits.size()), m_currentHit, false);
    showHit();
}

void PreviewWindow::showHit()
{
    // Passed on before the early returns, so that clearing the text or finding nothing also
    // removes the old highlights from the pages.
    m_pages->setHits(m_hits, m_currentHit);
    if (m_hitText.isEmpty()) {
        m_findStatus->clear();
        return;
    }
    if (m_hits.isEmpty()) {
        m_findStatus->setText(QStringLiteral("Не найдено"));
        return;
    }
    const FindHit &hit = m_hits[m_currentHit];
    m_findStatus->setText(QStringLiteral("Совпадение %1 из %2, страница %3")
                              .arg(m_currentHit + 1)
                              .arg(m_hits.size())
                              .arg(hit.page + 1));
    const QRect r = m_pages->itemRect(hit.page, hit.item).toAlignedRect();
    // The hit goes to the line by which the current page is judged, so the page field shows
    // the hit's page.
    m_scroll->verticalScrollBar()->setValue(r.center().y() - m_scroll->viewport()->height() / 3);
    // The line above has already brought the item's centre into the viewport vertically, so this
    // call serves the horizontal direction when a page is wider than the window. The margin is
    // half the item's width plus 40 pixels: an item 200 wide gets 140 on either side of its
    // centre.
    m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 40, 0);
    updatePageControls();
}

void PreviewWindow::showFindBar()
{
    m_findBar->show();
    m_findText->setFocus();
    m_findText->selectAll();
}

// The extension alone decides the format, in any letter case; whatever isn't .pdf is written as a
// prepared report. An EngineError passes to the caller, and saveCommand turns it into a message.
void PreviewWindow::saveTo(const QString &path)
{
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        writePdf(m_report, path, m_pdfInfo);
    else
        savePreparedReport(m_report, path);
}

void PreviewWindow::loadFrom(const QString &path)
{
    // The file is read completely before setReport is entered, so when loading throws, the window
    // keeps its old report, job title and caption.
    setReport(loadPreparedReport(path));
    m_jobTitle = fr::jobTitle(path);
    setWindowTitle(QStringLiteral("Предварительный просмотр — %1").arg(QFileInfo(path).fileName()));
}

// Replaces the pages in place. The hits have to go with the old report because they are indices
// into its pages, items and lines, and showHit then takes their highlights off.
void PreviewWindow::setReport(const PreparedReport &report)
{
    m_report = report;
    // The pointer is the same as before, but PreviewPages keeps page rectangles and rendered
    // pixmaps and has to be told that the contents behind it changed.
    m_pages->setReport(&m_report);
    m_hits.clear();
    m_hitText.clear();
    m_currentHit = -1;
    showHit();
    applyZoom();
    // Comes after applyZoom, which restores the earlier scroll position and would otherwise open
    // the new report somewhere in its middle.
    goToPage(0);
}

void PreviewWindow::reportFailure(const QString &text)
{
    m_dialogs->message(this, EngineDialogs::Message::Failure, windowTitle(), text);
}

void PreviewWindow::saveCommand()
{
    // A PDF is what a clerk sends on: it comes first.
    const QList<EngineDialogs::FileType> types
        = { { QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf") },
            { QStringLiteral("Подготовленный отчёт (*.frp)"), QStringLiteral("frp") } };
    const EngineDialogs::ChosenFile chosen
        = m_dialogs->saveFileName(this, QStringLiteral("Сохранить отчёт"), types, {});
    if (chosen.path.isEmpty())
        return;
    // The type is an index into the list above, so 0 is PDF and reordering the list would break
    // the test below. With it, "report" becomes "report.pdf" and "june.2" becomes "june.2.pdf",
    // while "report.frp" stays and is saved as a prepared report.
    QString path = chosen.path;
    // A name typed with the other type's extension is written in that format.
    if (chosen.type == 0 && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".frp"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        saveTo(path);
    } catch (const EngineError &error) {
        reportFailure(error.text());
    }
}

void PreviewWindow::loadCommand()
{
    const QString path = m_dialogs->openFileName(
        this, QStringLiteral("Открыть отчёт"),
        { QStringLiteral("Подготовленный отчёт (*.frp)"), QStringLiteral("Все файлы (*)") });
    if (path.isEmpty())
        return;
    try {
        loadFrom(path);
    } catch (const EngineError &error) {
        reportFailure(error.text());
    }
}

void PreviewWindow::printCommand()
{
    if (pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_jobTitle);
    // The dialog writes the user's choices into printer, which is where the range and the copies
    // are read from afterwards.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintCurrentPage
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, pageCount());
    dialog.setFromTo(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Qt counts pages from 1 and the report from 0, so a choice of 3 to 5 becomes 2 to 4. These
    // starting values, the whole report, hold for every range the switch doesn't name.
    int first = 0, last = pageCount() - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
        break;
    case QPrinter::CurrentPage:
        first = last = currentPage();
        break;
    default:
        break;
    }
    const int copies = printer.copyCount();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        printPages(m_report, printer, first, last, copies, m_pdfInfo);
        QApplication::restoreOverrideCursor();
    } catch (const EngineError &error) {
        // The wait cursor goes before the message appears, or it would stay over the box the user
        // has to answer.
        QApplication::restoreOverrideCursor();
        reportFailure(error.text());
    }
}

// This text is fixed and not built from the command tables, so a key changed there has to be
// changed here as well.
void PreviewWindow::helpCommand()
{
    m_dialogs->message(
        this, EngineDialogs::Message::Information, QStringLiteral("Справка — просмотр отчёта"),
        QStringLiteral(
            "<b>Просмотр отчёта</b><br>Отчёт показан так, как он будет напечатан."
            "<table cellspacing=3>"
            "<tr><td><b>PgDn, PgUp</b></td><td>следующая, предыдущая страница</td></tr>"
            "<tr><td><b>Home, End</b></td><td>первая, последняя страница</td></tr>"
            "<tr><td><b>Колесо мыши</b></td><td>прокрутка</td></tr>"
            "<tr><td><b>Ctrl + колесо</b></td><td>масштаб</td></tr>"
            "<tr><td><b>Ctrl+1, Ctrl+2, Ctrl+0</b></td><td>страница целиком, по ширине, 100 "
            "%</td></tr>"
            "<tr><td><b>Ctrl++, Ctrl+−</b></td><td>крупнее, мельче</td></tr>"
            "<tr><td><b>Ctrl+F, F3, Shift+F3</b></td><td>найти текст, следующее, "
            "предыдущее</td></tr>"
            "<tr><td><b>Ctrl+P</b></td><td>печать с выбором принтера, страниц и копий</td></tr>"
            "<tr><td><b>Ctrl+S</b></td><td>сохранить отчёт в файл (.frp) или в PDF</td></tr>"
            "<tr><td><b>Ctrl+O</b></td><td>открыть сохранённый отчёт</td></tr>"
            "<tr><td><b>Esc</b></td><td>закрыть окно</td></tr>"
            "</table>"));
}

// Only the fitting modes depend on the window's size; a fixed factor stays as the user set it.
void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_zoomMode != ZoomMode::Fixed)
        applyZoom();
}

// The constructor fitted the pages before the layout had given the viewport its shown size, so the
// fit is repeated here and the view put back to the first page.
void PreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyZoom();
    goToPage(0);
}

// In the find field Esc closes just the bar; anywhere else QDialog handles it and closes the
// window. The hits are kept, so F3 goes on from the same one.
void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_findBar->isVisible() && m_findText->hasFocus()) {
        m_findBar->hide();
        m_pages->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

void showPreviewWindow(TfrReport &report, QWidget *parent)
{
    // The window keeps its own copy of the pages, so a non-modal one outlives a new prepare.
    auto *window
        = new PreviewWindow(report.Prepared(), report.PreviewButtons, report.InitialZoom, parent);
    window->setDialogs(report.dialogs());
    window->setPdfInfo(report.pdfInfo);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setJobTitle(jobTitle(report.FileName()));
    if (!report.FileName().isEmpty())
        window->setWindowTitle(QStringLiteral("Предварительный просмотр — %1")
                                   .arg(QFileInfo(report.FileName()).completeBaseName()));
    if (report.ModalPreview) {
        // On return the window no longer exists: exec deletes a dialog that has WA_DeleteOnClose
        // set. Whatever the window needs must be set before this, and nothing may be read from it
        // afterwards.
        window->exec();
    } else {
        window->setModal(false);
        // Returns at once and leaves the window open; it deletes itself when closed.
        window->show();
    }
}

} // namespace fr
