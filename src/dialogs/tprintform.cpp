// The template dialog's layout and its four result buttons; the list is filled by the print
// command, which also reads the selection back after each showing.
#include "dialogs/tprintform.h"
#include "platform/apperror.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// Qt makes a push button inside a QDialog auto-default unless told otherwise, so the dialog's
// buttons are all made through here.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, int top)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(208, top, 105, 25);
    // Neither default nor auto-default: Enter must not press a button the user did not choose.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TPrintForm::TPrintForm(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Печатать"));
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    setFixedSize(316, 140);
    setSizeGripEnabled(false);

    ListBoxTemplates = new TListBox(this);
    ListBoxTemplates->setObjectName(QStringLiteral("ListBoxTemplates"));
    ListBoxTemplates->setGeometry(0, 2, 201, 135);
    // With at most one entry selected, itemIndex() can take the first selected item as the answer.
    // Sorting is off so that row numbers follow the order in which the list was filled.
    ListBoxTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBoxTemplates->setSortingEnabled(false);

    ButtonPrint = makeButton(this, "ButtonPrint", QStringLiteral("Печатать"), 8);
    ButtonView = makeButton(this, "ButtonView", QStringLiteral("Просмотреть"), 40);
    ButtonEdit = makeButton(this, "ButtonEdit", QStringLiteral("Редактировать"), 72);
    ButtonExit = makeButton(this, "ButtonExit", QStringLiteral("Отмена"), 112);

    connect(ButtonPrint, &QPushButton::clicked, this, &TPrintForm::ButtonPrintClick);
    connect(ButtonView, &QPushButton::clicked, this, &TPrintForm::ButtonViewClick);
    connect(ButtonEdit, &QPushButton::clicked, this, &TPrintForm::ButtonEditClick);
    connect(ButtonExit, &QPushButton::clicked, this, &TPrintForm::ButtonExitClick);

    // Tab goes from the list down the column of buttons; each call continues from the control
    // placed by the one before.
    setTabOrder(ListBoxTemplates, ButtonPrint);
    setTabOrder(ButtonPrint, ButtonView);
    setTabOrder(ButtonView, ButtonEdit);
    setTabOrder(ButtonEdit, ButtonExit);
}

// The value passed to done() is what exec() returns. None of the Result values equals QDialog's
// Accepted (1) or Rejected (0), so neither accepted() nor rejected() is emitted.
void TPrintForm::ButtonPrintClick()
{
    done(ResultPrint);
}

void TPrintForm::ButtonViewClick()
{
    done(ResultView);
}

void TPrintForm::ButtonEditClick()
{
    done(ResultEdit);
}

void TPrintForm::ButtonExitClick()
{
    done(ResultExit);
}

// Asks for the selection, not the current row, because a list widget can have a current item while
// nothing is selected.
int TPrintForm::itemIndex() const
{
    const QList<QListWidgetItem *> selected = ListBoxTemplates->selectedItems();
    return selected.isEmpty() ? -1 : ListBoxTemplates->row(selected.first());
}

QString TPrintForm::selectedName() const
{
    const int index = itemIndex();
    // item() returns null for a row outside the list, so the range is checked before its text is
    // read.
    if (index < 0 || index >= ListBoxTemplates->count())
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return ListBoxTemplates->item(index)->text();
}

void TPrintForm::setVisible(bool visible)
{
    // Only a change from hidden to shown moves the dialog, so a repeated call while it is open
    // leaves it where the user dragged it.
    if (visible && !isVisible())
        centreOnMainWindow();
    QDialog::setVisible(visible);
}

void TPrintForm::centreOnMainWindow()
{
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main == nullptr || !main->isVisible())
        return; // nothing to centre on: Qt's own placement
    // The dialog is not framed yet; the window manager frames it as it framed the main window.
    const QRect mainFrame = main->frameGeometry();
    const QRect mainClient = main->geometry();
    // The frame's thickness on each side is the distance between the main window's outer and
    // client rectangles. With margins of 4 left, right and bottom and 30 on top, this 316 by 140
    // dialog counts as 324 by 174. In a main frame of 673 by 425 at (100, 100) its corner goes to
    // (100 + 174, 100 + 125) = (274, 225).
    const QMargins frame(mainClient.left() - mainFrame.left(), mainClient.top() - mainFrame.top(),
                         mainFrame.right() - mainClient.right(),
                         mainFrame.bottom() - mainClient.bottom());
    const QSize outer = size().grownBy(frame);
    QPoint topLeft = mainFrame.topLeft()
        + QPoint((mainFrame.width() - outer.width()) / 2,
                 (mainFrame.height() - outer.height()) / 2);
    if (const QScreen *screen = main->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: an area from 0 to 1919 and a
        // width of 324 allow x up to 1596. The inner max keeps the upper bound from falling below
        // the lower one, which std::clamp requires; a dialog larger than the area then starts at
        // its left or top edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - outer.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - outer.height())));
    }
    move(topLeft); // a moved dialog is not placed again by Qt
}

// QDialog's own version would end with 0. Esc does not come this way, since keyPressEvent()
// consumes it.
void TPrintForm::reject()
{
    done(ResultClose);
}

void TPrintForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // As on the original platform, Enter presses only the button that has the focus.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        // Accepted even when the focus is on the list and nothing was pressed, so that the key
        // goes no further.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
