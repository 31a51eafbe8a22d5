// Commands from a table: the actions they make, and menus and tool bars laid out by name.
#include "engine/windows/commandtable.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The menu's or bar's entries by object name, "-" for a separator.
QStringList layout(const QList<QAction *> &actions, QWidget *bar = nullptr)
{
    // Names are collected in display order, so comparing two lists checks the order as well as the
    // presence of entries.
    QStringList names;
    for (QAction *action : actions) {
        // The order of these tests matters. A submenu is named after its menu, not after the
        // action that opens it. A widget put on a tool bar is held by an action with an empty
        // name, so the name comes from the widget the bar shows for it. Without a bar the cast
        // yields null and the action's own name is used.
        if (action->isSeparator())
            names.append("-");
        else if (action->menu())
            names.append(action->menu()->objectName());
        else if (auto *toolBar = qobject_cast<QToolBar *>(bar);
                 toolBar && action->objectName().isEmpty())
            names.append(toolBar->widgetForAction(action)->objectName());
        else
            names.append(action->objectName());
    }
    return names;
}

} // namespace

TEST(CommandTable, RowsBecomeTheWindowsActions)
{
    QWidget window;
    fr::CommandTable table(&window);
    // Both variables are captured by reference in the rows below and change only when an action is
    // triggered.
    int runs = 0;
    bool toggledTo = false;
    table.add({ { .name = "ActionSaveAs",
                  .text = "Сохранить &как…",
                  .keys = { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) },
                  .run = [&runs] { ++runs; } },
                { .name = "ActionFind", .text = "Найти", .tip = "Найти текст в отчёте" },
                { .name = "ActionSnap",
                  .text = "Привязка",
                  .checkable = true,
                  .checked = true,
                  .toggled = [&toggledTo](bool on) { toggledTo = on; } } });

    // The expected tips show the rule. Without a tip of its own, a command shows its text without
    // the ampersand and the trailing ellipsis, followed by its keys in brackets if it has them. A
    // given tip is used as it stands.
    const struct
    {
        const char *name;
        QString tip;
        bool checkable;
    } cases[] = { { "ActionSaveAs", "Сохранить как (Ctrl+Shift+S)", false },
                  { "ActionFind", "Найти текст в отчёте", false },
                  { "ActionSnap", "Привязка", true } };
    for (const auto &c : cases) {
        // The lookup works because each action is a descendant of the window and carries its row's
        // name as object name.
        QAction *action = window.findChild<QAction *>(c.name);
        ASSERT_TRUE(action) << c.name;
        EXPECT_EQ(action, table.action(c.name));
        EXPECT_EQ(action->toolTip(), c.tip) << c.name;
        EXPECT_EQ(action->statusTip(), c.tip) << c.name;
        EXPECT_EQ(action->isCheckable(), c.checkable) << c.name;
        // Qt fires a window shortcut only for an action that has been added to some widget of that
        // window, so creating the action is not enough.
        EXPECT_TRUE(window.actions().contains(action)) << "its keys work in the window";
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
    }
    EXPECT_EQ(table.action("ActionSaveAs")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    table.action("ActionSaveAs")->trigger();
    EXPECT_EQ(runs, 1);
    // The row starts checked, so the first trigger switches it off. As toggledTo starts as false,
    // it is the second trigger, back to on, that shows the callback received the new state.
    table.action("ActionSnap")->trigger();
    EXPECT_FALSE(table.action("ActionSnap")->isChecked());
    EXPECT_FALSE(toggledTo);
    table.action("ActionSnap")->trigger();
    EXPECT_TRUE(toggledTo);
}

TEST(CommandTable, LayoutsLeaveOutWhatTheTableLacksAndSeparatorsStayBetween)
{
    QWidget window;
    fr::CommandTable table(&window);
    table.add({ { .name = "A", .text = "a" },
                { .name = "B", .text = "b" },
                { .name = "C", .text = "c" } });
    // A submenu gets a name of its own, so a layout can list it among the commands.
    table.addMenu("Sub", "Подменю", { "C" });
    const QString sep = fr::Separator;
    // A separator survives only between two entries that are present. In A, separator, Missing,
    // separator, B the unknown name drops out and the two separators around it collapse into one.
    const struct
    {
        QStringList entries;
        QStringList expected;
    } cases[] = {
        { { "A", sep, "B" }, { "A", "-", "B" } },
        { { sep, "A", sep, sep, "B", sep }, { "A", "-", "B" } },
        { { "A", sep, "Missing", sep, "B" }, { "A", "-", "B" } },
        { { "Missing", sep, "A" }, { "A" } },
        { { "B", "Sub", "A" }, { "B", "Sub", "A" } },
        { { sep, "Missing" }, {} },
    };
    for (const auto &c : cases) {
        QMenu menu;
        table.fill(&menu, c.entries);
        EXPECT_EQ(layout(menu.actions()), c.expected) << c.entries.join(' ').toStdString();
    }
    QMenu *sub = window.findChild<QMenu *>("Sub");
    ASSERT_TRUE(sub);
    EXPECT_EQ(layout(sub->actions()), QStringList { "C" });
}

TEST(CommandTable, MenuBarAndToolBarFromTheSameRows)
{
    QWidget window;
    fr::CommandTable table(&window);
    table.add({ { .name = "Open", .text = "Открыть" },
                { .name = "Next", .text = QString(), .tip = "Далее", .iconOnly = true } });
    // The object name is what the layout list refers to, so it must be set for "Count" to be
    // found.
    auto *label = new QLabel(&window);
    label->setObjectName("Count");
    table.addWidget(label);

    QMenuBar menuBar;
    table.fill(&menuBar, { { "&Файл", { "Open" } }, { "&Вид", { "Next", "Open" } } });
    ASSERT_EQ(menuBar.actions().size(), 2);
    EXPECT_EQ(menuBar.actions()[0]->text(), "&Файл");
    EXPECT_EQ(layout(menuBar.actions()[1]->menu()->actions()), (QStringList { "Next", "Open" }));

    QToolBar bar;
    // The bar's style applies to ordinary buttons, while a row marked iconOnly must keep its own
    // style against it.
    bar.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    table.fill(&bar, { "Open", fr::Separator, "Next", "Count" });
    EXPECT_EQ(layout(bar.actions(), &bar), (QStringList { "Open", "-", "Next", "Count" }));
    // For a plain action the bar builds a QToolButton, and the cast gives access to its style. A
    // null here would mean that the action is not on the bar.
    auto *next = qobject_cast<QToolButton *>(bar.widgetForAction(table.action("Next")));
    auto *open = qobject_cast<QToolButton *>(bar.widgetForAction(table.action("Open")));
    ASSERT_TRUE(next && open);
    EXPECT_EQ(next->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(open->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Pointer equality matters: a shared action keeps its enabled and checked state the same in
    // each place it is shown.
    EXPECT_EQ(table.action("Open"), menuBar.actions()[0]->menu()->actions()[0])
        << "one action wherever the command appears";
}
