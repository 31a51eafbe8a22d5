#pragma once
// A window's commands from one table: each row becomes a QAction of the window (its keys work
// while the window is active, its tool tip names the first key), and menus and tool bars are laid
// out from lists of the rows' names, so a command is described once wherever it appears.
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace fr {

struct Command
{
    QString name; // the action's object name; layouts refer to the command by it
    QString text;
    QString tip = {}; // tool tip and status tip; the text when empty
    QList<QKeySequence> keys = {};
    QIcon icon = {};
    std::function<void()> run = {}; // on triggered
    bool checkable = false;
    bool checked = false;
    std::function<void(bool on)> toggled = {};
    bool iconOnly = false; // on a tool bar that shows texts beside icons
};

// A layout entry that is not a name: a separator line.
inline const QString Separator = QStringLiteral("-");

class CommandTable
{
public:
    // keysWork: where the rows' keys reach their actions; a widget inside a window narrows it to
    // the widget and its children.
    explicit CommandTable(QWidget *owner, Qt::ShortcutContext keysWork = Qt::WindowShortcut)
        : m_owner(owner)
        , m_keysWork(keysWork)
    {
    }

    void add(const QList<Command> &rows);
    // An action made elsewhere (the undo stack's) joins under its object name.
    void adopt(QAction *action);
    // A submenu or a tool-bar widget that layouts name like a command.
    QMenu *addMenu(const QString &name, const QString &title, const QStringList &entries);
    void addWidget(QWidget *widget); // under its object name

    QAction *action(const QString &name) const { return m_actions.value(name); }
    QList<QAction *> actions(const QStringList &names) const;

    // Names the table does not hold are left out, so one layout serves a window whose set of
    // commands depends on what it was allowed; a separator never leads, ends or doubles.
    void fill(QMenu *menu, const QStringList &entries) const;
    void fill(QMenuBar *bar, const QList<std::pair<QString, QStringList>> &menus) const;
    void fill(QToolBar *bar, const QStringList &entries) const;

private:
    QStringList present(const QStringList &entries) const;

    QWidget *m_owner;
    Qt::ShortcutContext m_keysWork;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QWidget *> m_widgets;
};

} // namespace fr
