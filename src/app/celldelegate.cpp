// Keystroke -> commitData -> setModelData -> PaymentList. The model's echo (dataChanged) comes
// back through setEditorData, which leaves an editor that already shows the text alone, so the
// cursor stays where the user is typing.
#include "app/celldelegate.h"
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

namespace {
const char *const kOriginal = "vedomOriginalText";
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // QLineEdit cuts its text at 32767 characters by default; a longer cell would lose its tail
    // at the first keystroke.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor->setProperty(kOriginal, index.data(Qt::EditRole).toString());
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
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    if (index.data(Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The style lays out the whole text to paint and place a cell, which takes minutes for a
    // cell of megabytes; no cell is wider on screen than its first thousand characters.
    constexpr qsizetype kShown = 1000;
    if (option->text.size() > kShown)
        option->text.truncate(kShown);
}

QString CellDelegate::originalText(QWidget *editor)
{
    return editor ? editor->property(kOriginal).toString() : QString();
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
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
    return QStyledItemDelegate::eventFilter(object, event);
}
