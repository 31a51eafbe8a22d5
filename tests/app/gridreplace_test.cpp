// "Заменить похожими" over a block: one undo step for what it replaced, and none when there was
// nothing to replace, so Ctrl+Z never undoes an invisible step.
#include "showngrid.h"
#include <QAction>
#include <QUndoStack>

class GridReplace : public ShownGrid
{
};

TEST_F(GridReplace, ABlockWithNothingToReplaceLeavesNoUndoStep)
{
    list().setCellText(1, 2, "Иванов");
    list().setCellText(1, 3, "Петров");
    grid()->setSelection({ 1, 2, 2, 3 });
    const int before = commands().history().count();
    commands().replaceAction->trigger();
    EXPECT_EQ(commands().history().count(), before);

    list().setCellText(2, 3, "Пётр’");
    grid()->setSelection({ 1, 2, 2, 3 });
    commands().replaceAction->trigger();
    EXPECT_EQ(commands().history().count(), before + 1);
    EXPECT_EQ(list().CellText(2, 3), "Пётр'");
    EXPECT_EQ(list().CellText(1, 2), "Иванов");
    commands().history().undo();
    EXPECT_EQ(list().CellText(2, 3), "Пётр’");
}
