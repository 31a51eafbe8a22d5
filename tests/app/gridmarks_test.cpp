// Marks in the real window: the tint and tooltip of a marked cell and its open editor,
// "Заменить похожими" from the cell's context menu, and F8 / Shift+F8 from stop to stop.
#include "app/grid/celldelegate.h"
#include "app/typing.h"
#include "list/listchecks.h"
#include "showngrid.h"
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

// Puts doubtful text into cells of the shown window, by typing or straight into the list, and
// checks what the user then sees: the mark, the open editor's tooltip and tint, the context menu,
// the stops of F8. GridMarks works on the small list its base class provides, while LongListMarks
// writes 25000 rows itself to watch the marks arrive as events are processed. Cells are given
// column first, then row, and row 0 is the header, so 4:3 is the account in the third row.
class GridMarks : public ShownGrid
{
protected:
    QStringList menuTexts;
    // Starts as true, so the check for false also proves that the code run inside the menu got as
    // far as reading it.
    bool replaceEnabled = true;
};

TEST_F(GridMarks, TypedCharacterTheCodePageLacksMarksTheCellAndItsEditor)
{
    QLineEdit *e = goTo(1, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(commands().checks().isMarked(1, 2));
    EXPECT_EQ(e->toolTip(), "");
    typeText(e, "’");
    EXPECT_TRUE(commands().checks().isMarked(1, 2));
    EXPECT_EQ(e->toolTip(),
              "Банк получит «?» вместо «’». «Заменить похожими» поставит «'».");
    // The viewport's base colour stands for an unmarked cell; the editor over a marked one must
    // differ from it.
    const QColor base = e->palette().color(QPalette::Base);
    EXPECT_NE(base, grid()->viewport()->palette().color(QPalette::Base));
    // The editor is still open: the mark and the tooltip must go with the character, not wait
    // until the cell is left.
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_FALSE(commands().checks().isMarked(1, 2));
    EXPECT_EQ(e->toolTip(), "");
}

// Row 3 gets the account row 1 already holds. Row 1 itself is not edited, yet it must be marked
// too, so an edit has to update marks outside its own row.
TEST_F(GridMarks, TypingAnAccountOfAnotherRowMarksBothAndNamesTheOther)
{
    QLineEdit *e = goTo(4, 3);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    typeText(e, "40817810000000000001");
    EXPECT_TRUE(commands().checks().isMarked(4, 1));
    EXPECT_TRUE(commands().checks().isMarked(4, 3));
    EXPECT_EQ(e->toolTip(), "Этот же счет в строке 1: возможна двойная выплата.");
}

TEST_F(GridMarks, ReplaceLookAlikesFromTheContextMenuIsOneUndoableStep)
{
    // Three characters here have look-alikes: ’ becomes ' and both « and » become ". The ß in the
    // cell below has none.
    list().setCellText(1, 2, "Д’Артаньян «Гасконь»");
    list().setCellText(2, 2, "Straße");
    goTo(1, 2);
    // The menu offers the replacement for the cell under the mouse; pick it there.
    QTimer::singleShot(0, grid(), [this] {
        // Runs from the event loop while the menu is open, which is why the timer is set before
        // the event is sent: the checks right after sendEvent need the menu read and closed by
        // then.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menuTexts.clear();
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                menuTexts << a->text() + (a->isEnabled() ? "" : " (нет)");
        commands().replaceAction->trigger();
        menu->close();
    });
    // The model's index takes the row first and does not count the header, so index(1, 1) is the
    // list's column 1, row 2.
    const QRect cell = grid()->visualRect(list().index(1, 1));
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                            grid()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid()->viewport(), &event);
    EXPECT_EQ(menuTexts,
              (QStringList { "Отменить (нет)", "Повторить (нет)", "Копировать",
                             "Копировать весь список", "Вставить", "Следующая ошибка",
                             "Предыдущая ошибка", "Заменить похожими",
                             "Заменить похожими во всём списке", "Упорядочить по возрастанию",
                             "Упорядочить по убыванию", "Найти…", "Перейти к строке…",
                             "Сравнить со списком…", "Импорт из таблицы…",
                             "Сохранить как таблицу…", "Недавние списки" }));
    EXPECT_EQ(list().CellText(1, 2), "Д'Артаньян \"Гасконь\"");
    EXPECT_FALSE(commands().checks().isMarked(1, 2));
    // Without a look-alike the entry is there but disabled, and the cell stays marked.
    goTo(2, 2);
    QTimer::singleShot(0, grid(), [this] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        replaceEnabled = commands().replaceAction->isEnabled();
        menu->close();
    });
    const QRect other = grid()->visualRect(list().index(1, 2));
    QContextMenuEvent again(QContextMenuEvent::Mouse, other.center(),
                            grid()->viewport()->mapToGlobal(other.center()));
    QApplication::sendEvent(grid()->viewport(), &again);
    EXPECT_FALSE(replaceEnabled);
    EXPECT_TRUE(commands().checks().isMarked(2, 2));
    // A single Ctrl+Z must bring back all three replaced characters.
    backToWindow();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list().CellText(1, 2), "Д’Артаньян «Гасконь»");
}

TEST_F(GridMarks, F8WalksForwardAndShiftF8BackWrappingRound)
{
    // Stops: 4:2 and 4:3 (one account twice), 5:3 (an amount that does not read), 2:3 (ß).
    list().setCellText(4, 3, "40817810000000000002");
    list().setCellText(5, 3, "сто");
    list().setCellText(2, 3, "Straße");
    goTo(0, 1);
    const auto at = [this] { return QString("%1:%2").arg(grid()->col()).arg(grid()->row()); };
    QStringList forward, backward;
    for (int i = 0; i < 5; ++i) {
        press(Qt::Key_F8);
        forward << at();
    }
    // Stops go row by row and from left to right within a row, so 2:3 comes before 4:3 and 5:3;
    // the fifth press wraps from the last stop to the first.
    EXPECT_EQ(forward, (QStringList { "4:2", "2:3", "4:3", "5:3", "4:2" }));
    // The walk back starts on 4:2, the first stop, so its first press already wraps to 5:3.
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_F8, Qt::ShiftModifier);
        backward << at();
    }
    EXPECT_EQ(backward, (QStringList { "5:3", "4:3", "2:3" }));
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->hasFocus());
}

TEST_F(GridMarks, F8WithNothingToFindSaysSo)
{
    goTo(1, 1);
    press(Qt::Key_F8);
    EXPECT_EQ(dialogs.messages, QStringList { "В списке нет отмеченных ячеек и ошибочных сумм." });
    // A search that finds nothing leaves the current cell where it was.
    EXPECT_EQ(grid()->row(), 1);
    EXPECT_EQ(grid()->col(), 1);
}

// Based on AppFixture because the test has to write the list before start() and look at the marks
// before the window is shown.
class LongListMarks : public AppFixture
{
};

TEST_F(LongListMarks, ComeInSlicesOnceTheWindowHasPainted)
{
    // Above the rows marked at once: row 3's account is short.
    QVector<QStringList> rows;
    // The row number padded to 8 digits completes a 20-digit account, 40817810000000000004 for row
    // 4. No two rows share one, as repeated accounts would be marked as well.
    for (int i = 1; i <= 25000; ++i)
        rows.append({ "1", QString("Ф%1").arg(i), "", "",
                      QString("408178100000%1").arg(i, 8, 10, QChar('0')), "1" });
    rows[2][4] = "123";
    writeList("vedom.dat", rows);
    start();
    ListChecks &checks = form().gridCommands().checks();
    // Ten rounds of events give work queued at start-up its chance to run before the check.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(checks.isMarked(4, 3)); // start-up does not wait for marks
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QElapsedTimer waited;
    waited.start();
    // The marks are made while events are processed, so the loop keeps those going and gives up
    // after 20 seconds.
    while (!checks.isComplete() && waited.elapsed() < 20000)
        QApplication::processEvents();
    EXPECT_TRUE(checks.isComplete());
    EXPECT_TRUE(checks.isMarked(4, 3));
    EXPECT_FALSE(checks.isMarked(4, 4));
}
