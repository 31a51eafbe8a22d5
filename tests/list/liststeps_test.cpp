// Each step of the list's history takes the list there and back exactly, and puts the current
// cell where the change was after an undo and a redo, never after the first doing.
#include "list/liststeps.h"
#include "listhelpers.h"
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Cell = std::pair<int, int>;

struct StepCase
{
    const char *name;
    QStringList rows;
    // A factory, because the list a step works on does not exist until the loop reaches its case.
    std::function<QUndoCommand *(PaymentList &, PlaceCell)> make;
    QStringList after;
    // Column first, then row, as the steps report them.
    Cell placedAfterUndo, placedAfterRedo;
};

const QStringList three = { "1|Иванов|Иван|Иванович|111|10", "2|Петров|Пётр|Петрович|222|20",
                            "3|Сидоров|Сидор|Сидорович|333|30" };

} // namespace

TEST(ListSteps, EachGoesThereAndBackAndPlacesTheCell)
{
    // In "cells inside the list" the second pasted row has one cell, so the amount 20 beside it
    // stays. "Cells adding rows" overwrites row 3 and adds two more, which undo must take away
    // again. Deleting the only row leaves an empty one in its place. After "delete the last" is
    // redone the cell goes to row 2, since row 3 no longer exists.
    const StepCase cases[] = {
        { "typing",
          three,
          [](PaymentList &l, PlaceCell p) {
              return new TypingStep(l, std::move(p), 1, 1, 2, "Петров", "Петрова");
          },
          { three[0], "2|Петрова|Пётр|Петрович|222|20", three[2] },
          { 1, 2 },
          { 1, 2 } },
        { "cells inside the list",
          three,
          [](PaymentList &l, PlaceCell p) {
              return new CellsStep(l, std::move(p), "Вставка", 4, 1, { { "a", "b" }, { "c" } });
          },
          { "1|Иванов|Иван|Иванович|a|b", "2|Петров|Пётр|Петрович|c|20", three[2] },
          { 4, 1 },
          { 4, 1 } },
        { "cells adding rows",
          three,
          [](PaymentList &l, PlaceCell p) {
              return new CellsStep(l, std::move(p), "Вставка", 0, 3, { { "x" }, { "y" }, { "z" } });
          },
          { three[0], three[1], "x|Сидоров|Сидор|Сидорович|333|30", "y|||||", "z|||||" },
          { 0, 3 },
          { 0, 3 } },
        { "append",
          three,
          [](PaymentList &l, PlaceCell p) { return new AppendRowStep(l, std::move(p)); },
          three + QStringList { "|||||" },
          { 0, 3 },
          { 0, 4 } },
        { "delete",
          three,
          [](PaymentList &l, PlaceCell p) { return new DeleteRowStep(l, std::move(p), 2); },
          { three[0], three[2] },
          { 0, 2 },
          { 0, 2 } },
        { "delete the last",
          three,
          [](PaymentList &l, PlaceCell p) { return new DeleteRowStep(l, std::move(p), 3); },
          { three[0], three[1] },
          { 0, 3 },
          { 0, 2 } },
        { "delete the only",
          { three[0] },
          [](PaymentList &l, PlaceCell p) { return new DeleteRowStep(l, std::move(p), 1); },
          { "|||||" },
          { 0, 1 },
          { 0, 1 } },
        { "swap down",
          three,
          [](PaymentList &l, PlaceCell p) { return new SwapRowsStep(l, std::move(p), 1, 2); },
          { three[1], three[0], three[2] },
          { PaymentList::ColAmount, 1 },
          { PaymentList::ColAmount, 2 } },
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(c.name);
        PaymentList list;
        list.replaceDataRows(rowsFromText(c.rows));
        QList<Cell> placed;
        // Declared last and so destroyed first, together with its steps, while the list and the
        // cells they refer to still exist.
        QUndoStack history;
        // push() takes ownership of the step and runs its redo() at once. That is the first doing,
        // after which no cell may have been placed.
        history.push(c.make(list, [&placed](int col, int row) { placed << Cell { col, row }; }));
        EXPECT_EQ(rowsAsText(list.dataRows()), c.after);
        EXPECT_TRUE(placed.isEmpty());
        history.undo();
        EXPECT_EQ(rowsAsText(list.dataRows()), c.rows);
        history.redo();
        EXPECT_EQ(rowsAsText(list.dataRows()), c.after);
        // The whole record is compared: one call from the undo and one from the redo, in that
        // order.
        EXPECT_EQ(placed, (QList<Cell> { c.placedAfterUndo, c.placedAfterRedo }));
    }
}

TEST(ListSteps, TypingInOneSessionIsOneStepAndBackToTheStartIsNone)
{
    PaymentList list;
    list.replaceDataRows(rowsFromText(three));
    QUndoStack history;
    // The numbers are the session, the column and the row, followed by the text before and after.
    history.push(new TypingStep(list, {}, 7, 1, 1, "Иванов", "Иванова"));
    // Same session and same cell, so it joins the step before it, which now runs from "Иванов" to
    // "Иванову".
    history.push(new TypingStep(list, {}, 7, 1, 1, "Иванова", "Иванову"));
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(list.CellText(1, 1), "Иванову");
    // Another cell or another session is a step of its own.
    history.push(new TypingStep(list, {}, 7, 2, 1, "Иван", "Ива"));
    history.push(new TypingStep(list, {}, 8, 2, 1, "Ива", "Ив"));
    // The joined step, the one in another column, and the one in session 8, which stays apart
    // although its cell is the same.
    EXPECT_EQ(history.count(), 3);
    history.undo();
    history.undo();
    history.undo();
    EXPECT_EQ(rowsAsText(list.dataRows()), three);

    // A fresh stack, because undone steps still count in the old one until something new is
    // pushed.
    QUndoStack back;
    back.push(new TypingStep(list, {}, 9, 3, 2, "Петрович", "Петрови"));
    // Joined with the step before, this goes from "Петрович" to "Петрович". Such a step changes
    // nothing and must leave the stack, or the user would have an undo with no effect.
    back.push(new TypingStep(list, {}, 9, 3, 2, "Петрови", "Петрович"));
    EXPECT_EQ(back.count(), 0);
    EXPECT_EQ(rowsAsText(list.dataRows()), three);
}
