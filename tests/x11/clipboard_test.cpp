// Ctrl+V and Ctrl+C in the grid with the X clipboard: what another program (xclip here, a
// spreadsheet for the user) offers is pasted as a block, and what the grid copies is what the
// other program reads.
#include "app/appfixture.h"
#include "app/grid/datastringgrid.h"
#include "app/grid/gridcommands.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// xclip keeps serving the selection from the background until another owner takes it. Its
// taking over reaches this program as an X event, after which the clipboard reads the new text.
void offerOnClipboard(const QByteArray &utf8)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start("xclip", { "-selection", "clipboard", "-i" });
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(utf8);
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(10000));
    ASSERT_EQ(xclip.exitCode(), 0);
    const QString text = QString::fromUtf8(utf8);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text() == text; }, 10000));
}

// Reads the clipboard as another program does; the event loop runs meanwhile, since this
// program owns the selection and must answer xclip's request.
QByteArray readClipboard()
{
    QProcess xclip;
    xclip.start("xclip", { "-selection", "clipboard", "-o" });
    QSignalSpy done(&xclip, &QProcess::finished);
    EXPECT_TRUE(done.wait(10000));
    return xclip.readAllStandardOutput();
}

class X11Clipboard : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        grid()->setFocus();
        QApplication::processEvents();
    }
    ::DataStringGrid *grid() { return child<::DataStringGrid>("DataStringGrid"); }
    GridCommands &commands() { return form().gridCommands(); }
};

TEST_F(X11Clipboard, BlockFromAnotherProgramIsPastedRightAndDown)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    offerOnClipboard("Орлов\tОлег\n\"Ким\"\tЛи\nРомашкин\t\n");
    grid()->setSelection({ 1, 3, 1, 3 });
    commands().pasteAction->trigger();
    EXPECT_EQ(list().RowCount(), 6);
    EXPECT_EQ(list().CellText(1, 3), "Орлов");
    EXPECT_EQ(list().CellText(2, 3), "Олег");
    EXPECT_EQ(list().CellText(1, 4), "Ким");
    EXPECT_EQ(list().CellText(2, 4), "Ли");
    EXPECT_EQ(list().CellText(1, 5), "Ромашкин");
    EXPECT_EQ(list().CellText(3, 3), "Ильич");
    commands().undoAction->trigger();
    EXPECT_EQ(list().RowCount(), 4);
    EXPECT_EQ(list().CellText(1, 3), "Сидоров");
}

TEST_F(X11Clipboard, TooWideBlockFromAnotherProgramIsRefused)
{
    offerOnClipboard("1\t2\t3\n");
    grid()->setSelection({ 4, 1, 4, 1 });
    commands().pasteAction->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(list().CellText(4, 1), "40817810000000000001");
    EXPECT_EQ(list().CellText(5, 1), "1500.00");
}

TEST_F(X11Clipboard, CopiedRowIsWhatAnotherProgramReads)
{
    grid()->setSelection({ 1, 2, 1, 2 });
    child<QToolButton>("SpeedButtonUp")->click(); // the moved row is selected across
    commands().copyAction->trigger();
    EXPECT_EQ(QString::fromUtf8(readClipboard()),
              "1\tПетрова\tАнна\tСергеевна\t40817810000000000002\t2500.50\n");
}

} // namespace
