/*
 * Watches a text box for left double clicks, passes the number of the block under the pointer,
 * counted from 0, to the callback, and consumes the event so the box doesn't select a word.
 */
#include "app/grid/linedoubleclick.h"
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

LineDoubleClick::LineDoubleClick(QPlainTextEdit *box, std::function<void(int)> onLine)
    : QObject(box)
    , m_box(box)
    , m_onLine(std::move(onLine))
{
    // Mouse events reach the viewport, not the box, and cursorForPosition expects viewport
    // coordinates.
    box->viewport()->installEventFilter(this);
}

bool LineDoubleClick::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_onLine(m_box->cursorForPosition(mouse->position().toPoint()).blockNumber());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
