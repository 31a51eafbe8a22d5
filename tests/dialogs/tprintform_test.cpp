// The template dialog as laid out, and the result codes of its four buttons and its close box
// when shown modally; Esc does nothing, since it has no cancel button.
#include "app/modal.h"
#include "dialogs/tprintform.h"
#include "platform/apperror.h"
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The next widget Tab reaches: the focus chain less the parts of a widget and the unfocusable.
QWidget *nextTabStop(QWidget *from)
{
    QWidget *w = from->nextInFocusChain();
    // Passes over widgets that Tab does not stop at and those inside the starting widget, such as
    // a list's viewport. The chain is circular, so reaching the start again ends the loop, and the
    // start itself is returned when there is no other stop.
    while (w != from && (!(w->focusPolicy() & Qt::TabFocus) || from->isAncestorOf(w)))
        w = w->nextInFocusChain();
    return w;
}

} // namespace

TEST(PrintForm, LayoutAsDesigned)
{
    TPrintForm form;
    EXPECT_EQ(form.objectName(), "PrintForm");
    EXPECT_EQ(form.windowTitle(), "Печатать");
    EXPECT_EQ(form.size(), QSize(316, 140));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";
    EXPECT_EQ(form.ListBoxTemplates->geometry(), QRect(0, 2, 201, 135));
    EXPECT_EQ(form.ListBoxTemplates->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(form.ListBoxTemplates->isSortingEnabled());
    // The rows stand in the expected Tab order, because the loop below checks each button as the
    // next stop after the one before it.
    const struct
    {
        QPushButton *button;
        const char *name;
        QRect geometry;
        const char *caption;
    } buttons[] = { { form.ButtonPrint, "ButtonPrint", QRect(208, 8, 105, 25), "Печатать" },
                    { form.ButtonView, "ButtonView", QRect(208, 40, 105, 25), "Просмотреть" },
                    { form.ButtonEdit, "ButtonEdit", QRect(208, 72, 105, 25), "Редактировать" },
                    { form.ButtonExit, "ButtonExit", QRect(208, 112, 105, 25), "Отмена" } };
    // The walk begins at the list, so the first button must be the stop right after it.
    QWidget *previous = form.ListBoxTemplates;
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->objectName(), b.name);
        EXPECT_EQ(b.button->geometry(), b.geometry) << b.name;
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_FALSE(b.button->isDefault()) << b.name;
        EXPECT_FALSE(b.button->autoDefault()) << b.name;
        EXPECT_EQ(nextTabStop(previous), b.button) << "tab order reaches " << b.name;
        previous = b.button;
    }
}

TEST(PrintForm, EachWayOutGivesItsCode)
{
    const struct
    {
        const char *what;
        std::function<void(TPrintForm *)> act;
        // The codes are written as numbers, so a changed constant in the dialog fails here. The
        // close box gives 2 and the cancel button 10, which lets a caller tell them apart.
        int code;
    } cases[] = {
        { "print", [](TPrintForm *f) { f->ButtonPrint->click(); }, 11 },
        { "view", [](TPrintForm *f) { f->ButtonView->click(); }, 12 },
        { "edit", [](TPrintForm *f) { f->ButtonEdit->click(); }, 13 },
        { "exit", [](TPrintForm *f) { f->ButtonExit->click(); }, 10 },
        { "close box", [](TPrintForm *f) { f->close(); }, 2 },
        { "Esc, then the close box",
          [](TPrintForm *f) {
              // Esc must leave the dialog open, so the close after it is what ends exec() and
              // gives the 2.
              QTest::keyClick(f, Qt::Key_Escape);
              EXPECT_TRUE(f->isVisible()) << "Esc does not close the dialog";
              f->close();
          },
          2 },
        { "Enter on the focused view button",
          [](TPrintForm *f) {
              // These buttons are not auto-default, as the layout test checks, so this shows that
              // Enter still presses the one with the focus.
              f->ButtonView->setFocus();
              QTest::keyClick(f->ButtonView, Qt::Key_Return);
          },
          12 },
    };
    for (const auto &c : cases) {
        // A new dialog for each case keeps an earlier result from passing for this one.
        TPrintForm form;
        // Has to come before exec(), which does not return until the action has closed the dialog.
        whenModal<TPrintForm>(c.act);
        EXPECT_EQ(form.exec(), c.code) << c.what;
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(PrintForm, SelectedNameOrTheListError)
{
    TPrintForm form;
    try {
        // Nothing is in the list, so the index is -1, the number quoted in the error text.
        form.selectedName();
        FAIL() << "no entry, no name";
    } catch (const AppError &e) {
        EXPECT_EQ(e.text(), "List index out of bounds (-1)");
    }
    form.ListBoxTemplates->addItems({ "Ведомость", "Реестр" });
    // Rows count from 0, so row 1 is the second name.
    form.ListBoxTemplates->setCurrentRow(1);
    EXPECT_EQ(form.itemIndex(), 1);
    EXPECT_EQ(form.selectedName(), "Реестр");
}

TEST(PrintForm, EachShowingIsCentredOnTheMainWindowWithinTheScreen)
{
    QWidget main;
    // The fixed size keeps the centring offsets below constant.
    main.setFixedSize(665, 391);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The usable area need not begin at (0, 0), for instance beside a panel, so all positions are
    // taken from its corner.
    const QRect area = main.screen()->availableGeometry();
    // One dialog is shown for every case, so its place has to be worked out at each showing and
    // not only at the first.
    TPrintForm form(&main);
    // Where the dialog's frame lies for a main window at mainAt: centred, (665 - 316) / 2 and
    // (391 - 140) / 2 from the main window's corner, or pushed back whole onto the screen.
    const QPoint centred(174, 125);
    // The halves, 174.5 and 125.5, lose their fraction in whole-pixel division.
    const struct
    {
        QPoint mainAt;
        // Judges the frame of the shown dialog. A main window 300 left of and 200 above the area
        // would centre it at (-126, -75) from the corner, so the third case expects it pushed to
        // the corner itself; the last expects the same at the opposite corner.
        std::function<bool(const QRect &)> placed;
    } cases[] = {
        { area.topLeft() + QPoint(100, 50),
          [&](const QRect &r) {
              // That is (274, 175) from the corner of the area.
              return r.topLeft() == area.topLeft() + QPoint(100, 50) + centred;
          } },
        { area.topLeft() + QPoint(3, 7),
          [&](const QRect &r) { return r.topLeft() == area.topLeft() + QPoint(3, 7) + centred; } },
        { area.topLeft() - QPoint(300, 200),
          [&](const QRect &r) { return r.topLeft() == area.topLeft(); } },
        { area.bottomRight(),
          [&](const QRect &r) { return r.bottomRight() == area.bottomRight(); } },
    };
    for (const auto &c : cases) {
        main.move(c.mainAt);
        // A window system may carry out a move later, so it gets time before the dialog is placed
        // by it.
        QTest::qWait(20);
        QRect seen;
        whenModal<TPrintForm>([&seen](TPrintForm *f) {
            // Read while the dialog is up, before the click closes it.
            seen = f->frameGeometry();
            f->ButtonExit->click();
        });
        EXPECT_EQ(form.exec(), TPrintForm::ResultExit);
        EXPECT_TRUE(c.placed(seen))
            << "main window at " << c.mainAt.x() << "," << c.mainAt.y() << ", main frame "
            << main.frameGeometry().x() << "," << main.frameGeometry().y() << ", dialog frame "
            << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height();
    }
}

TEST(PrintForm, TheTemplateListCannotBeLeftWithoutAChoice)
{
    const auto clickRow = [](TPrintForm *f, int row, Qt::KeyboardModifiers modifiers) {
        // The entry's rectangle is in viewport coordinates, so the click is sent to the viewport
        // and not to the list around it.
        const QRect r = f->ListBoxTemplates->visualItemRect(f->ListBoxTemplates->item(row));
        QTest::mouseClick(f->ListBoxTemplates->viewport(), Qt::LeftButton, modifiers, r.center());
    };
    const struct
    {
        const char *what;
        std::function<void(TPrintForm *)> act;
        int chosen;
    } cases[] = {
        { "Ctrl+click on the chosen entry",
          [&](TPrintForm *f) { clickRow(f, 0, Qt::ControlModifier); }, 0 },
        { "Ctrl+click twice on another",
          [&](TPrintForm *f) {
              // The first click chooses the entry; the second would normally take the choice away
              // again, since Ctrl+click toggles.
              clickRow(f, 2, Qt::ControlModifier);
              clickRow(f, 2, Qt::ControlModifier);
          },
          2 },
        { "click, then Ctrl+click on it",
          [&](TPrintForm *f) {
              clickRow(f, 1, Qt::NoModifier);
              clickRow(f, 1, Qt::ControlModifier);
          },
          1 },
        { "Ctrl+Space on the chosen entry",
          [](TPrintForm *f) {
              f->ListBoxTemplates->setFocus();
              // Ctrl+Space is the keyboard's way to toggle the current entry.
              QTest::keyClick(f->ListBoxTemplates, Qt::Key_Space, Qt::ControlModifier);
          },
          0 },
        { "click below the last entry",
          [](TPrintForm *f) {
              // The three entries end above this point, which lies in the blank part of the list.
              QTest::mouseClick(f->ListBoxTemplates->viewport(), Qt::LeftButton, Qt::NoModifier,
                                QPoint(20, 120));
          },
          0 },
    };
    for (const auto &c : cases) {
        // New windows for each case, so each begins with row 0 chosen.
        QWidget main;
        main.show();
        TPrintForm form(&main);
        form.ListBoxTemplates->addItems({ "Ведомость", "Реестр", "Список" });
        form.ListBoxTemplates->setCurrentRow(0);
        // Shown without exec(), so the test can act on the dialog directly and look at it
        // afterwards.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        c.act(&form);
        EXPECT_EQ(form.itemIndex(), c.chosen) << c.what;
        // Qt keeps the current entry and the selection apart, so an entry can stay current with
        // nothing selected; both are checked.
        EXPECT_EQ(form.ListBoxTemplates->selectedItems().size(), 1) << c.what;
        // An index of -1 would make this throw, as the test of the empty list shows.
        EXPECT_NO_THROW(form.selectedName()) << c.what;
    }
}
