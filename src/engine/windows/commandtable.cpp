// Rows -> QActions owned by the window; layouts -> menus and tool bars holding those actions.
#include "engine/windows/commandtable.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace fr {

// Builds a window's actions from rows and lays them out by name in menus and tool bars. add() and
// adopt() fill m_actions, addMenu() m_menus and addWidget() m_widgets; each fill() passes its
// layout through present() and then looks the names up in these tables. Whatever a layout names
// must be registered before it is filled: an unknown name is dropped without a message, and a
// filled menu or bar is not updated later.
void CommandTable::add(const QList<Command> &rows)
{
    for (const Command &row : rows) {
        auto *action = new QAction(row.text, m_owner);
        action->setObjectName(row.name);
        action->setIcon(row.icon);
        action->setShortcuts(row.keys);
        action->setShortcutContext(m_keysWork);
        // A tip made from the text loses the menu's mnemonic and ellipsis.
        QString tip = row.tip.isEmpty() ? QString(row.text).remove(QLatin1Char('&')) : row.tip;
        // The ellipsis goes from a given tip too. "&Печать…" with Ctrl+P becomes "Печать
        // (Ctrl+P)".
        tip.remove(QStringLiteral("…"));
        if (!row.keys.isEmpty())
            tip += QStringLiteral(" (%1)").arg(row.keys.first().toString(QKeySequence::NativeText));
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // Must precede setChecked(), which has no effect on an action that is not checkable. Both
        // come before the connections below, so the initial state does not call row.toggled.
        action->setCheckable(row.checkable);
        action->setChecked(row.checked);
        action->setProperty("iconOnly", row.iconOnly);
        if (row.run)
            QObject::connect(action, &QAction::triggered, m_owner, row.run);
        if (row.toggled)
            QObject::connect(action, &QAction::toggled, m_owner, row.toggled);
        // The keys work through this even when no menu or tool bar shows the action.
        m_owner->addAction(action);
        // A repeated name replaces the earlier entry here, though the earlier action stays on the
        // window.
        m_actions.insert(row.name, action);
    }
}

void CommandTable::adopt(QAction *action)
{
    // Does not take ownership, and the table keeps a bare pointer: the action must outlive its use
    // here and have its object name already.
    m_owner->addAction(action);
    m_actions.insert(action->objectName(), action);
}

QMenu *CommandTable::addMenu(const QString &name, const QString &title, const QStringList &entries)
{
    auto *menu = new QMenu(title, m_owner);
    menu->setObjectName(name);
    // Entries are resolved now, so submenus inside this one must have been added earlier.
    fill(menu, entries);
    m_menus.insert(name, menu);
    return menu;
}

void CommandTable::addWidget(QWidget *widget)
{
    m_widgets.insert(widget->objectName(), widget);
}

QList<QAction *> CommandTable::actions(const QStringList &names) const
{
    QList<QAction *> found;
    for (const QString &name : names) {
        // Unknown names are skipped, so the result may be shorter than names and positions need
        // not match.
        if (QAction *action = m_actions.value(name))
            found.append(action);
    }
    return found;
}

QStringList CommandTable::present(const QStringList &entries) const
{
    QStringList kept;
    for (const QString &entry : entries) {
        if (entry == Separator) {
            // Checked against what was kept, not against the layout: "-", "open", "-", "x", "-",
            // "save", "-" without an "x" gives "open", "-", "save".
            if (!kept.isEmpty() && kept.last() != Separator)
                kept.append(entry);
        } else if (m_actions.contains(entry) || m_menus.contains(entry)
                   || m_widgets.contains(entry)) {
            kept.append(entry);
        }
    }
    // One removal is enough, since two separators never stand together in kept.
    if (!kept.isEmpty() && kept.last() == Separator)
        kept.removeLast();
    return kept;
}

void CommandTable::fill(QMenu *menu, const QStringList &entries) const
{
    for (const QString &entry : present(entries)) {
        if (entry == Separator)
            menu->addSeparator();
        else if (QMenu *submenu = m_menus.value(entry))
            menu->addMenu(submenu);
        else if (QAction *action = m_actions.value(entry))
            menu->addAction(action);
    }
}

void CommandTable::fill(QMenuBar *bar, const QList<std::pair<QString, QStringList>> &menus) const
{
    for (const auto &[title, entries] : menus)
        fill(bar->addMenu(title), entries);
}

void CommandTable::fill(QToolBar *bar, const QStringList &entries) const
{
    for (const QString &entry : present(entries)) {
        if (entry == Separator) {
            bar->addSeparator();
        } else if (QWidget *widget = m_widgets.value(entry)) {
            // The tool bar takes ownership of the widget, so it can stand on one bar only.
            bar->addWidget(widget);
        } else if (QAction *action = m_actions.value(entry)) {
            bar->addAction(action);
            // The button exists only after addAction() has made it. The style is set on this
            // button alone, so the same action on another bar gets its own.
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            if (button && action->property("iconOnly").toBool())
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}

} // namespace fr
