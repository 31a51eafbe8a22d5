/*
 * Shows a one-line bar in a strip taken from the bottom of the grid, where one field serves both
 * as search text and as row number. Opening shortens the grid and remembers its height; closing
 * restores that height and returns the focus. An event filter on the field and the check box turns
 * Enter, F3 and Esc into signals or a close, and the searching and moving are left to the signals'
 * receivers.
 */
#include "app/grid/findbar.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kHeight = 26;
}

FindBar::FindBar(QWidget *grid)
    : QWidget(grid->parentWidget())
    , m_grid(grid)
    , m_label(new QLabel(this))
    , m_field(new QLineEdit(this))
    , m_whole(new QCheckBox(QStringLiteral("Ячейка целиком"), this))
{
    setObjectName(QStringLiteral("FindBar"));
    m_field->setObjectName(QStringLiteral("FindText"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(m_label);
    row->addWidget(m_field, 1);
    row->addWidget(m_whole);
    m_field->installEventFilter(this);
    m_whole->installEventFilter(this);
    hide();
}

void FindBar::open(Mode mode)
{
    // The field is about to be cleared for a row number, so the search text is put aside first.
    // After a close it is already in m_findText.
    if (m_mode == Find && mode == GoToRow && isVisible())
        m_findText = m_field->text();
    if (m_mode == GoToRow && mode == Find)
        m_field->setText(m_findText);
    else if (mode == GoToRow)
        m_field->clear();
    m_mode = mode;
    m_label->setText(mode == Find ? QStringLiteral("Найти:") : QStringLiteral("Перейти к строке:"));
    m_whole->setVisible(mode == Find);
    if (!isVisible()) {
        const QRect g = m_grid->geometry();
        m_gridHeight = g.height();
        m_grid->resize(g.width(), g.height() - kHeight);
        setGeometry(g.x(), g.y() + g.height() - kHeight, g.width(), kHeight);
        show();
    }
    m_field->setFocus();
    m_field->selectAll();
}

void FindBar::close()
{
    if (!isVisible())
        return;
    if (m_mode == Find)
        m_findText = m_field->text();
    hide();
    m_grid->resize(m_grid->width(), m_gridHeight);
    m_grid->setFocus();
}

QString FindBar::text() const
{
    // While a row is being asked for, the kept search text is returned, never the typed number.
    return m_mode == Find ? m_field->text() : m_findText;
}

bool FindBar::wholeCell() const
{
    return m_whole->isChecked();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool f3 = key->key() == Qt::Key_F3;
        if (key->key() == Qt::Key_Escape || enter || f3) {
            // The bar's keys, before any shortcut of the window.
            event->accept();
            // Accepting ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead
            // of firing a shortcut. Acting on the KeyPress alone keeps one stroke from running
            // twice.
            if (event->type() == QEvent::KeyPress) {
                if (key->key() == Qt::Key_Escape)
                    close();
                else if (m_mode == GoToRow && enter)
                    Q_EMIT goToRowRequested(m_field->text());
                else if (m_mode == Find)
                    Q_EMIT findRequested(key->modifiers() & Qt::ShiftModifier);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
