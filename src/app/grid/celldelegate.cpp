// Keystroke -> commitData -> setModelData -> PaymentList. The model's echo (dataChanged) comes
// back through setEditorData, which leaves an editor that already shows the text alone, so the
// cursor stays where the user is typing.
#include "app/grid/celldelegate.h"
#include "list/listchecks.h"
#include "platform/codepage.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolTip>
#include <limits>

namespace {
const char *const kOriginal = "vedomOriginalText";
const char *const kSession = "vedomEditSession";
const QColor kMarkTint(255, 214, 170);

// The grid's font may skip shaping, which draws the printable characters of the list file's
// code page the same; anything else (a combining accent, a control character) needs shaping.
bool drawsSameUnshaped(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return allReachOem(text);
}

// The most of a cut cell's text its tooltip shows: a tooltip lays out all of its text.
constexpr qsizetype kTipChars = 2000;

// Whether the cell's text is wider than the room its cell gives it on screen (the style's text
// margins on both sides); a text too long to measure quickly is.
bool isCut(const QAbstractItemView *view, const QModelIndex &index, const QString &text,
           const QFont &font)
{
    if (text.isEmpty() || !view)
        return false;
    const int room = view->visualRect(index).width()
        - 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    if (text.size() > room) // no character is narrower than a pixel
        return true;
    return QFontMetrics(font).horizontalAdvance(text) > room;
}

QString wholeTextTip(const QString &text)
{
    return text.size() > kTipChars ? text.left(kTipChars) + QStringLiteral("…") : text;
}

QAbstractItemView *viewOf(QWidget *editor)
{
    QWidget *view = editor ? editor->parentWidget() : nullptr;
    while (view && !qobject_cast<QAbstractItemView *>(view))
        view = view->parentWidget();
    return static_cast<QAbstractItemView *>(view);
}

QFont shaped(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    return font;
}

// The window's commands on these keys (undo, redo, block paste and copy) come before the line
// edit's own.
bool isGridShortcut(const QKeyEvent *key)
{
    const QKeyCombination k = key->keyCombination();
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
        || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy)
        || k == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
        || k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}
} // namespace

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(shaped(editor->font()));
    // QLineEdit cuts its text at 32767 characters by default; a longer cell would lose its tail
    // at the first keystroke.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor->setProperty(kOriginal, index.data(Qt::EditRole).toString());
    static int sessions = 0;
    editor->setProperty(kSession, ++sessions);
    // The cell's context menu is the grid's, also over the open editor.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    decorate(editor, index);
    connect(editor, &QLineEdit::textEdited, this,
            [this, editor] { Q_EMIT const_cast<CellDelegate *>(this)->commitData(editor); });
    return editor;
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = static_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (line->text() != text)
        line->setText(text);
    decorate(editor, index);
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    write(editor, model, index, static_cast<QLineEdit *>(editor)->text());
}

void CellDelegate::write(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index,
                         const QString &text) const
{
    if (index.data(Qt::EditRole).toString() == text)
        return;
    if (m_writer)
        m_writer(editor, index, text);
    else
        model->setData(index, text, Qt::EditRole);
}

void CellDelegate::decorate(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || !m_checks)
        return;
    const bool marked = m_checks->isMarked(index.column(), index.row() + 1);
    QString tip = marked ? m_checks->toolTip(index.column(), index.row() + 1) : QString();
    if (tip.isEmpty() && isCut(viewOf(editor), index, line->text(), line->font()))
        tip = wholeTextTip(line->text());
    if (line->toolTip() != tip)
        line->setToolTip(tip);
    if (line->property("vedomMarked").toBool() != marked) {
        line->setProperty("vedomMarked", marked);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Base,
                     marked ? kMarkTint : line->parentWidget()->palette().color(QPalette::Base));
        line->setPalette(pal);
    }
}

bool CellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && m_checks && index.isValid()) {
        const QString tip = m_checks->toolTip(index.column(), index.row() + 1);
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view->viewport(), view->visualRect(index));
            return true;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (isCut(view, index, text, option.font)) {
            QToolTip::showText(event->globalPos(), wholeTextTip(text), view->viewport(),
                               view->visualRect(index));
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The style lays out the whole text to paint and place a cell, which takes minutes for a
    // cell of megabytes; no cell is wider on screen than its first thousand characters.
    constexpr qsizetype kShown = 1000;
    if (option->text.size() > kShown)
        option->text.truncate(kShown);
    if ((option->font.styleStrategy() & QFont::PreferNoShaping)
        && !drawsSameUnshaped(option->text)) {
        option->font = shaped(option->font);
        option->fontMetrics = QFontMetrics(option->font);
    }
    if (m_checks && m_checks->isMarked(index.column(), index.row() + 1))
        option->backgroundBrush = kMarkTint;
}

QString CellDelegate::originalText(QWidget *editor)
{
    return editor ? editor->property(kOriginal).toString() : QString();
}

int CellDelegate::session(QWidget *editor)
{
    return editor ? editor->property(kSession).toInt() : 0;
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && isGridShortcut(static_cast<QKeyEvent *>(event))) {
        // Left unaccepted, the key goes to the shortcut of the grid's action.
        event->ignore();
        return true;
    }
    // Up, Down and the page keys move between rows even while the editor is open; the line edit
    // has no use for them.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
            || key == Qt::Key_PageDown) {
            auto *editor = qobject_cast<QWidget *>(object);
            QWidget *view = editor ? editor->parentWidget() : nullptr;
            while (view && !qobject_cast<QAbstractItemView *>(view))
                view = view->parentWidget();
            if (view) {
                auto *key = static_cast<QKeyEvent *>(event);
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(view, &copy);
                return true;
            }
        }
    }
    // A popup (the grid's menu, once an arrow key moves in it) takes the focus only while it is
    // open and gives it back to the window's focus widget when it closes. Closing the editor here,
    // as the base class does, would leave the window with no focus widget and the grid deaf to
    // keys until clicked.
    if (event->type() == QEvent::FocusOut && QApplication::activePopupWidget())
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}
