// The grid's whole-list commands through the window: the row line under the grid, Ctrl+G, the
// error list's double click, the find bar, sorting and the replacement in the whole list.
#include "app/grid/findbar.h"
#include "app/grid/gridstatusline.h"
#include "app/typing.h"
#include "list/listchecks.h"
#include "platform/codepage.h"
#include "list/listfile.h"
#include "showngrid.h"
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolTip>
#include <QUndoStack>

class GridFind : public ShownGrid
{
protected:
    GridStatusLine *line() { return child<GridStatusLine>("GridStatusLine"); }
    FindBar *bar() { return child<FindBar>("FindBar"); }
    QLineEdit *barField() { return child<QLineEdit>("FindText"); }
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r < list().RowCount(); ++r)
            out << list().CellText(col, r);
        return out;
    }
    void setColumn(int col, const QStringList &texts)
    {
        list().setRowCount(int(texts.size()) + 1);
        for (int r = 0; r < texts.size(); ++r)
            list().setCellText(col, r + 1, texts[r]);
    }
    // A find in the bar as the user does it: Ctrl+F in the cell, the text typed, Enter.
    void find(const QString &text, bool whole = false)
    {
        press(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar()->isVisible());
        ASSERT_TRUE(barField()->hasFocus());
        barField()->selectAll();
        typeText(barField(), text);
        bar()->wholeCellBox()->setChecked(whole);
        QTest::keyClick(barField(), Qt::Key_Return);
    }
};

TEST_F(GridFind, TheLineUnderTheGridSaysTheCurrentRowAndTheCount)
{
    ASSERT_NE(line(), nullptr);
    EXPECT_TRUE(line()->isVisible());
    goTo(1, 2);
    EXPECT_EQ(line()->text(), "Строка 2 из 3");
    press(Qt::Key_Down);
    EXPECT_EQ(line()->text(), "Строка 3 из 3");
    commands().appendRow();
    EXPECT_TRUE(line()->text().endsWith(" из 4")) << line()->text().toStdString();
    // It lies between the arrow buttons and "Добавить строку".
    EXPECT_GT(line()->x(), form().SpeedButtonDown->geometry().right());
    EXPECT_LT(line()->geometry().right(), form().BitBtnAddStr->x());
}

TEST_F(GridFind, CtrlGGoesToARowByItsNumber)
{
    setColumn(1, QStringList(200, "Ф"));
    goTo(2, 1);
    press(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(bar()->isVisible());
    typeText(barField(), "150");
    QTest::keyClick(barField(), Qt::Key_Return);
    EXPECT_EQ(grid()->row(), 150);
    EXPECT_EQ(grid()->col(), 2);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(line()->text(), "Строка 150 из 200");
    // Shown in the middle of the view, not at an edge.
    const QRect cell = grid()->visualRect(list().index(149, 2));
    EXPECT_NEAR(cell.center().y(), grid()->viewport()->height() / 2, 2 * cell.height());
    press(Qt::Key_G, Qt::ControlModifier);
    typeText(barField(), "201");
    QTest::keyClick(barField(), Qt::Key_Return);
    EXPECT_EQ(grid()->row(), 150);
    EXPECT_EQ(line()->message(), "Нет строки «201»: в списке строк 200");
    QTest::keyClick(barField(), Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(GridFind, DoubleClickOnAnErrorGoesToItsRow)
{
    list().setCellText(5, 3, "abc");
    list().setCellText(5, 2, "1,5");
    auto *tabs = child<QTabWidget>("PageControlTab");
    tabs->setCurrentIndex(1);
    auto *memo = child<QPlainTextEdit>("MemoError");
    ASSERT_TRUE(memo->toPlainText().contains("abc"));
    // The second block's middle line: row 3.
    QTextCursor at(memo->document()->findBlockByNumber(4));
    const QPoint p = memo->cursorRect(at).center();
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(grid()->row(), 3);
    EXPECT_EQ(grid()->col(), 5);
    tabs->setCurrentIndex(1);
    at = QTextCursor(memo->document()->findBlockByNumber(0));
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(at).center());
    EXPECT_EQ(grid()->row(), 2);
}

TEST_F(GridFind, FindBarFindsAPartOrAWholeCellIgnoringCaseAndYo)
{
    setColumn(1, { "Иванов", "Семенова", "Петров", "Семёнов", "ПЕТРОВА", "Петров " });
    goTo(0, 1);
    find("семён");
    EXPECT_EQ(grid()->row(), 2); // Семенова: Ё is Е
    EXPECT_EQ(grid()->col(), 1);
    QTest::keyClick(barField(), Qt::Key_F3);
    EXPECT_EQ(grid()->row(), 4);
    QTest::keyClick(barField(), Qt::Key_F3);
    EXPECT_EQ(grid()->row(), 2); // round from the end
    QTest::keyClick(barField(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(grid()->row(), 4);
    find("петров", true);
    EXPECT_EQ(grid()->row(), 6); // whole cell, blanks at its end left out
    QTest::keyClick(barField(), Qt::Key_F3);
    EXPECT_EQ(grid()->row(), 3);
    find("нет такого");
    EXPECT_EQ(grid()->row(), 3);
    EXPECT_EQ(line()->message(), "Не найдено: «нет такого»");
    QTest::keyClick(barField(), Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(grid()->hasFocus() || editor()->hasFocus());
    // F3 in the grid goes on with the last text, also after the bar asked for a row.
    find("семен");
    QTest::keyClick(barField(), Qt::Key_Escape);
    press(Qt::Key_G, Qt::ControlModifier);
    typeText(barField(), "1");
    QTest::keyClick(barField(), Qt::Key_Return);
    ASSERT_EQ(grid()->row(), 1);
    press(Qt::Key_F3);
    EXPECT_EQ(grid()->row(), 2);
    EXPECT_EQ(grid()->col(), 1);
}

TEST_F(GridFind, FindReachesCellsKeptAsideToo)
{
    setColumn(1, { "Иванов", "Д’Артаньян", "Петров" });
    goTo(0, 1);
    find("’арт");
    EXPECT_EQ(grid()->row(), 2);
    find("артаньян");
    EXPECT_EQ(grid()->row(), 2);
}

struct SortCase
{
    const char *what;
    int col;
    bool descending;
    QStringList texts, sorted;
};

TEST_F(GridFind, SortingByTheCurrentColumnIsOneStepAndTheFileKeepsTheOrder)
{
    const SortCase cases[] = {
        { "surnames, Ё after Е", 1, false,
          { "Ёлкин", "Иванов", "ельцин", "Жуков", "", "Абрамов", "Ершов" },
          { "Абрамов", "ельцин", "Ершов", "Ёлкин", "Жуков", "Иванов", "" } },
        { "surnames down, the empty cell still last", 1, true,
          { "Ёлкин", "", "Жуков", "Евдокимов" }, { "Жуков", "Ёлкин", "Евдокимов", "" } },
        { "long names equal in their first letters", 1, false,
          { "Константинова", "Константинов", "Константинопольский" },
          { "Константинов", "Константинова", "Константинопольский" } },
        { "amounts by value, unreadable last", 5, false,
          { "100", "abc", "9.5", "1,5", "-3", "1000.00", "" },
          { "-3", "9.5", "100", "1000.00", "abc", "1,5", "" } },
        { "amounts down, unreadable still last", 5, true,
          { "100", "abc", "9.5", "1000.00" }, { "1000.00", "100", "9.5", "abc" } },
        { "branches by value", 0, false, { "10", "9", "0010", "100", "2" },
          { "2", "9", "10", "0010", "100" } },
    };
    for (const SortCase &c : cases) {
        SCOPED_TRACE(c.what);
        setColumn(c.col, c.texts);
        // The other cells follow their rows.
        for (int r = 1; r < list().RowCount(); ++r)
            list().setCellText(c.col == 1 ? 2 : 1, r, c.texts[r - 1]);
        commands().history().clear();
        goTo(c.col, 2);
        (c.descending ? commands().sortDownAction : commands().sortUpAction)->trigger();
        EXPECT_EQ(column(c.col), c.sorted);
        EXPECT_EQ(column(c.col == 1 ? 2 : 1), c.sorted);
        EXPECT_EQ(commands().history().count(), 1);
        commands().history().undo();
        EXPECT_EQ(column(c.col), c.texts);
        commands().history().redo();
        EXPECT_EQ(column(c.col), c.sorted);
    }
    SaveList(list(), path("sorted.dat"));
    PaymentList saved;
    LoadList(saved, path("sorted.dat"));
    EXPECT_EQ(saved.CellText(0, 1), "2");
    EXPECT_EQ(saved.CellText(0, 5), "100");
}

TEST_F(GridFind, ReplaceInTheWholeListIsOneStepWithItsCount)
{
    list().setCellText(1, 1, "Ивaнов");
    list().setCellText(5, 2, "2\u00A0500,5");
    list().setCellText(2, 3, "Пётр «Пит»");
    list().setCellText(4, 3, "4081781000000000000O"); // marked, but nothing to replace
    goTo(0, 1);
    press(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list().CellText(1, 1), "Иванов");
    EXPECT_EQ(list().CellText(5, 2), "2500.50");
    EXPECT_EQ(list().CellText(2, 3), "Пётр \"Пит\"");
    EXPECT_EQ(list().CellText(4, 3), "4081781000000000000O");
    EXPECT_EQ(line()->message(), "Заменено ячеек: 3");
    EXPECT_TRUE(line()->text().contains("Заменено ячеек: 3"));
    EXPECT_FALSE(commands().checks().isMarked(1, 1));
    EXPECT_FALSE(commands().checks().isMarked(5, 2));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list().CellText(1, 1), "Ивaнов");
    EXPECT_EQ(list().CellText(5, 2), "2\u00A0500,5");
    EXPECT_EQ(list().CellText(2, 3), "Пётр «Пит»");
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    commands().replaceLookAlikesEverywhere();
    EXPECT_EQ(line()->message(), "Заменять нечего");
}

TEST_F(GridFind, MarkedAmountsAndMixedNamesAreTintedAndSayWhy)
{
    list().setCellText(5, 2, "12 345,50");
    list().setCellText(1, 3, "Cидоров"); // a Latin C
    QLineEdit *e = goTo(5, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->toolTip(), "Сумма записана с запятой: заменить на 12345.50?");
    EXPECT_NE(e->palette().color(QPalette::Base),
              grid()->viewport()->palette().color(QPalette::Base));
    e = goTo(5, 1);
    e->selectAll();
    typeText(e, "abc");
    EXPECT_EQ(e->toolTip(), "Сумма не распознается как число.");
    EXPECT_NE(e->palette().color(QPalette::Base),
              grid()->viewport()->palette().color(QPalette::Base));
    e = goTo(1, 3);
    EXPECT_EQ(e->toolTip(),
              "В слове «Cидоров» латинские буквы: «C». «Заменить похожими» заменит их русскими.");
    commands().replaceAction->trigger();
    EXPECT_EQ(list().CellText(1, 3), "Сидоров");
}

TEST_F(GridFind, NextErrorShowsTheCellInTheMiddleOfTheView)
{
    setColumn(1, QStringList(300, "Ф"));
    for (int r = 1; r <= 300; ++r) {
        list().setCellText(1, r, QString("Ф%1").arg(r));
        list().setCellText(4, r, QString("408178100000000%1").arg(r, 5, 10, QChar('0')));
        list().setCellText(5, r, "1");
    }
    list().setCellText(4, 200, "1");
    goTo(0, 1);
    press(Qt::Key_F8);
    EXPECT_EQ(grid()->row(), 200);
    const QRect cell = grid()->visualRect(list().index(199, 4));
    EXPECT_NEAR(cell.center().y(), grid()->viewport()->height() / 2, 2 * cell.height());
}

TEST_F(GridFind, ACutCellShowsItsWholeTextAsItsTooltip)
{
    const QString longName = "Константинопольская-Тихорецкая";
    list().setCellText(1, 2, longName);
    list().setCellText(1, 3, "Д’Артаньян-Константинопольский"); // marked: the mark's tooltip
    goTo(0, 1);
    const auto tipAt = [this](int col, int row) {
        QToolTip::hideText();
        const QRect cell = grid()->visualRect(list().index(row - 1, col));
        QHelpEvent event(QEvent::ToolTip, cell.center(),
                         grid()->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid()->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(1, 1), ""); // "Иванов" fits (asked first: a hidden tip fades out late)
    EXPECT_EQ(tipAt(1, 2), longName);
    EXPECT_TRUE(tipAt(1, 3).startsWith("Банк получит «?» вместо «’»."));
    // The open editor of a cut cell says it too.
    QLineEdit *e = goTo(1, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->toolTip(), longName);
    e = goTo(1, 1);
    EXPECT_EQ(e->toolTip(), "");
}

TEST_F(GridFind, DraggedColumnWidthsAreKeptInTheSettingsFile)
{
    QHeaderView *header = grid()->horizontalHeader();
    header->resizeSection(1, 150); // what a drag of the section's edge does
    form().close();
    const QString ini = fromAnsi(readBytes("vedom.ini"));
    EXPECT_TRUE(ini.contains("[Grid]\r\nColumnWidths=49,150,124,104,163,64"))
        << ini.toStdString();
    EXPECT_TRUE(ini.contains("[FirmData]")); // the other sections stay
}

struct WidthsCase
{
    const char *stored;
    QList<int> shown;
};

TEST_F(GridFind, StoredColumnWidthsComeBackAtStartWithinTheGridsWidth)
{
    const WidthsCase cases[] = {
        { "60,100,100,100,150,70", { 60, 100, 100, 100, 150, 70 } },
        { "1,2,3", { 49, 92, 124, 104, 163, 64 } }, // not one a column: the defaults
        { "60,x,100,100,150,70", { 49, 92, 124, 104, 163, 64 } },
    };
    for (const WidthsCase &c : cases) {
        SCOPED_TRACE(c.stored);
        settings().setText(CurrentSettings::ColumnWidths, "");
        for (int col = 0; col < 6; ++col) // the defaults, as a start without the key has them
            grid()->horizontalHeader()->resizeSection(col, QList<int> { 49, 92, 124, 104, 163, 64 }[col]);
        settings().setText(CurrentSettings::ColumnWidths, c.stored);
        QList<int> shown;
        for (int col = 0; col < 6; ++col)
            shown << grid()->columnWidth(col);
        EXPECT_EQ(shown, c.shown);
    }
    // Too wide for the grid: scaled down into it.
    settings().setText(CurrentSettings::ColumnWidths, "400,400,400,400,400,400");
    int sum = 0;
    for (int col = 0; col < 6; ++col)
        sum += grid()->columnWidth(col);
    EXPECT_LE(sum, grid()->viewport()->width());
    EXPECT_GT(sum, grid()->viewport()->width() - 20);
}

class GridWidthsAtStart : public AppFixture
{
};

TEST_F(GridWidthsAtStart, TheSettingsFilesWidthsAreShown)
{
    writeList("vedom.dat", { { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1" } });
    writeIni("[FirmData]\r\nName=x\r\n[Grid]\r\nColumnWidths=60,100,100,100,150,70\r\n");
    start();
    auto *grid = form().DataStringGrid;
    EXPECT_EQ(grid->columnWidth(1), 100);
    EXPECT_EQ(grid->columnWidth(5), 70);
}
