#pragma once
// The started program shown and active, its grid focused with the editor open: the state in
// which the user types, pastes and presses the grid's shortcuts.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

class ShownGrid : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        grid()->setFocus();
        QApplication::processEvents();
    }
    ::DataStringGrid *grid() { return child<::DataStringGrid>("DataStringGrid"); }
    GridCommands &commands() { return form().gridCommands(); }
    QLineEdit *editor()
    {
        QApplication::processEvents();
        return qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->currentIndex()));
    }
    // Makes (col, row) current with its editor open and the cursor at the end.
    QLineEdit *goTo(int col, int row)
    {
        grid()->setSelection({ col, row, col, row });
        QLineEdit *e = editor();
        if (e)
            e->end(false);
        return e;
    }
    // A key with modifiers pressed where the user is: the open editor, else the grid.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = editor() ? static_cast<QWidget *>(editor()) : grid();
        QTest::keyClick(target, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    // After a modal dialog or a menu: the window active again and the grid focused, as the user
    // finds it.
    void backToWindow()
    {
        form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
        grid()->setFocus();
        QApplication::processEvents();
    }
    QStringList rowTexts(int row)
    {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out << list().CellText(c, row);
        return out;
    }
};
