// The grid's context menu worked from the keyboard alone: the Menu key opens it over the open
// editor, arrows reach an entry, Return runs it, and the grid's current cell then takes the next
// keys (F8, an arrow), delivered as the window system delivers them, without a click. On a real X
// display: the offscreen platform deactivates the main window when a popup closes, which X does
// not, so there no key would reach the window whatever the grid did.
#include "app/showngrid.h"
#include "app/typing.h"
#include "list/listchecks.h"
#include "platform/widgets/qtdialogs.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

class GridMenuKeys;

namespace {

struct MenuCase
{
    const char *entry;
    // Brings the grid to a state in which the entry is enabled and has something to do.
    void (*prepare)(GridMenuKeys &);
    // What the entry has done.
    void (*check)(GridMenuKeys &);
};

void nothing(GridMenuKeys &)
{
}

void PrintTo(const MenuCase &c, std::ostream *os)
{
    *os << c.entry;
}

} // namespace

// Cell 1:2 holds a look-alike, 5:3 an amount that does not read: two stops for F8.
class GridMenuKeys : public ShownGrid, public ::testing::WithParamInterface<MenuCase>
{
public:
    void typeHere(const QString &text) { typeText(editor(), text); }
    void undo() { commands().history().undo(); }
    void selectAllHere() { editor()->selectAll(); }
    void clip(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    QString clipped() { return QGuiApplication::clipboard()->text(); }
    QString cell(int col, int row) { return list().CellText(col, row); }
    QString at() { return QString("%1:%2").arg(grid()->col()).arg(grid()->row()); }
    int fileDialogs() { return int(dialogs.opens.size()); }

protected:
    void SetUp() override
    {
        ShownGrid::SetUp();
        list().setCellText(1, 2, "Д’Артаньян");
        list().setCellText(5, 3, "сто");
        goTo(1, 2);
    }
    // A key as the window system hands it over: to whatever widget has the focus.
    void key(Qt::Key k)
    {
        QTest::keyClick(form().windowHandle(), k);
        QApplication::processEvents();
    }
    // The Menu key: Qt's window turns it into a keyboard context-menu event for the focus widget
    // at its text cursor (the platform, not QKeyEvent, carries that step, so it is done here).
    void menuKey()
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        const QPoint cursor = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, cursor, w->mapToGlobal(cursor));
        QApplication::sendEvent(w, &event);
    }
    // Opens the menu with the Menu key, walks down to the entry with arrows and presses Return.
    // The entries the arrows reached, in order.
    QStringList chooseByKeys(const QString &entry)
    {
        QStringList walked;
        QTimer::singleShot(0, grid(), [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            while (walked.size() < 20 && walked.value(walked.size() - 1) != entry) {
                QTest::keyClick(menu, Qt::Key_Down);
                walked << (menu->activeAction() ? menu->activeAction()->text() : QString());
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        menuKey();
        return walked;
    }
};

TEST_P(GridMenuKeys, TheCurrentCellTakesTheNextKeys)
{
    const MenuCase &c = GetParam();
    c.prepare(*this);
    QApplication::processEvents();
    const QStringList walked = chooseByKeys(QString::fromUtf8(c.entry));
    ASSERT_EQ(walked.value(walked.size() - 1), QString::fromUtf8(c.entry))
        << walked.join(", ").toStdString();
    QApplication::processEvents();
    c.check(*this);

    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(grid()->isAncestorOf(focus)) << focus->metaObject()->className();
    commands().checks().complete();
    const std::optional<CellPos> stop
        = commands().checks().nextStop({ grid()->col(), grid()->row() }, false);
    ASSERT_TRUE(stop.has_value());
    key(Qt::Key_F8);
    EXPECT_EQ(at(), QString("%1:%2").arg(stop->col).arg(stop->row));
    key(Qt::Key_Up);
    EXPECT_EQ(at(), QString("%1:%2").arg(stop->col).arg(stop->row - 1));
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    EveryEntry, GridMenuKeys,
    ::testing::Values(MenuCase { "Отменить", [](GridMenuKeys &t) { t.typeHere("x"); },
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.cell(1, 2), "Д’Артаньян"); } },
                      MenuCase { "Повторить",
                                 [](GridMenuKeys &t) {
                                     t.typeHere("x");
                                     t.undo();
                                 },
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.cell(1, 2), "Д’Артаньянx"); } },
                      MenuCase { "Копировать", [](GridMenuKeys &t) { t.selectAllHere(); },
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.clipped(), "Д’Артаньян"); } },
                      MenuCase { "Копировать весь список", nothing,
                                 [](GridMenuKeys &t) {
                                     EXPECT_TRUE(t.clipped().contains("\tД’Артаньян\t"))
                                         << t.clipped().toStdString();
                                 } },
                      MenuCase { "Вставить", [](GridMenuKeys &t) { t.clip("X"); },
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.cell(1, 2), "Д’АртаньянX"); } },
                      MenuCase { "Вставить", [](GridMenuKeys &t) { t.clip("А\tБ\nВ\tГ\n"); },
                                 [](GridMenuKeys &t) {
                                     EXPECT_EQ((QStringList { t.cell(1, 2), t.cell(2, 2),
                                                              t.cell(1, 3), t.cell(2, 3) }),
                                               (QStringList { "А", "Б", "В", "Г" }));
                                 } },
                      MenuCase { "Следующая ошибка", nothing,
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.at(), "5:3"); } },
                      MenuCase { "Предыдущая ошибка", nothing,
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.at(), "5:3"); } },
                      MenuCase { "Заменить похожими", nothing,
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.cell(1, 2), "Д'Артаньян"); } },
                      // The file dialog is answered "cancel" by the test's dialogs.
                      MenuCase { "Сравнить со списком…", nothing,
                                 [](GridMenuKeys &t) { EXPECT_EQ(t.fileDialogs(), 1); } }));

// With the program's real boxes: an entry whose box takes the focus ("Следующая ошибка" when
// nothing is marked) gives it back to the current cell once the box is closed.
class GridMenuKeysRealDialogs : public GridMenuKeys
{
protected:
    void SetUp() override
    {
        GridMenuKeys::SetUp();
        windows.reset();
        start(real, starter);
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        grid()->setFocus();
        goTo(1, 2);
    }
    // Closes the next modal window once it is up and active (activated here if need be, as a
    // window manager would).
    void closeNextModal()
    {
        auto *timer = new QTimer(grid());
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            if (QApplication::activeWindow() != w) {
                w->activateWindow();
                return;
            }
            timer->stop();
            timer->deleteLater();
            w->close();
        });
        timer->start(10);
    }
    // A window manager activates the main window again when its dialog goes; this display has
    // none.
    void dialogGone()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    QtDialogs real;
};

TEST_F(GridMenuKeysRealDialogs, TheBoxOfAnEntryGivesTheFocusBack)
{
    list().setCellText(1, 2, "Д'Артаньян");
    list().setCellText(5, 3, "1");
    goTo(1, 2);
    closeNextModal();
    const QStringList walked = chooseByKeys("Следующая ошибка");
    ASSERT_EQ(walked.value(walked.size() - 1), "Следующая ошибка");
    dialogGone();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(grid()->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Up);
    EXPECT_EQ(at(), "1:1");
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->hasFocus());
}
