// The room for text is what the style leaves inside the frame, less the line edit's own margins
// of two pixels on each side.
#include "app/grid/wholetexttip.h"
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

WholeTextTip::WholeTextTip(QLineEdit *field)
    : QObject(field)
    , m_field(field)
{
    connect(field, &QLineEdit::textChanged, this, &WholeTextTip::update);
    field->installEventFilter(this);
    update();
}

bool WholeTextTip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
        update();
    return QObject::eventFilter(watched, event);
}

void WholeTextTip::update()
{
    QStyleOptionFrame option;
    option.initFrom(m_field);
    option.rect = m_field->rect();
    option.lineWidth = m_field->hasFrame()
        ? m_field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_field)
        : 0;
    const QRect contents
        = m_field->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_field);
    const int room = contents.marginsRemoved(m_field->textMargins()).width() - 2 * 2;
    const QString text = m_field->text();
    m_field->setToolTip(m_field->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}
