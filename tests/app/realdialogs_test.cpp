// The real modal windows behind Dialogs, driven by a timer that finds and clicks them.
#include "app/appfixture.h"
#include "app/modal.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/qtdialogs.h"
#include "platform/widgets/topendialog.h"
#include "platform/widgets/tsavedialog.h"
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {
QPushButton *buttonWithText(QMessageBox *box, const QString &text)
{
    // The caption must match exactly. The callers click the result at once, so the text they pass
    // has to be that of a button the box really has.
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == text)
            return qobject_cast<QPushButton *>(b);
    }
    return nullptr;
}
} // namespace

TEST(RealMessageBox, ButtonsIconCaptionAndTheAnswer)
{
    QtDialogs dialogs;
    QString caption, text, defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The action is set up before messageBox is called, because that call returns only after a
    // button is clicked. What the test compares is copied out while the box still exists.
    whenModal<QMessageBox>([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultText = box->defaultButton()->text();
        buttonWithText(box, "Нет")->click();
    });
    // The line break given as \n\r must reach the box as a plain \n. No default button is named in
    // the flags, so the first one, Да, has to be the default.
    EXPECT_EQ(
        dialogs.messageBox("Файлы\n\rсохранены", "Цифровая подпись", MB_ICONQUESTION | MB_YESNO),
        IDNO);
    EXPECT_EQ(caption, "Цифровая подпись");
    EXPECT_EQ(text, "Файлы\nсохранены");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(defaultText, "Да");
}

TEST(RealMessageBox, IsWideEnoughForItsTitle)
{
    QtDialogs dialogs;
    const QString caption = "Сохранение списком по умолчанию";
    int width = 0, needed = 0;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        QFont bold = box->font();
        bold.setBold(true);
        // The title is measured in bold, with 100 pixels added for the rest of the title bar.
        needed = QFontMetrics(bold).horizontalAdvance(caption) + 100;
        width = box->width();
        buttonWithText(box, "Отмена")->click();
    });
    EXPECT_EQ(dialogs.messageBox("Очистить?", caption, MB_YESNOCANCEL | MB_DEFBUTTON1), IDCANCEL);
    EXPECT_GE(width, needed);
}

TEST(RealMessageBox, EscapeOnYesNoCancelAnswersCancel)
{
    QtDialogs dialogs;
    // Escape must count as the Cancel button and not as No.
    whenModal<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.messageBox("?", "c", MB_YESNOCANCEL), IDCANCEL);
}

TEST(RealMessageBox, PlainMessageHasNoIconAndTheTitle)
{
    QtDialogs dialogs;
    QString caption;
    // Starts as an icon the box must not have, so NoIcon at the end can only have been read from
    // the box.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QStringList buttons;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        caption = box->windowTitle();
        icon = box->icon();
        for (auto *b : box->buttons())
            buttons << b->text();
        box->buttons().first()->click();
    });
    dialogs.showMessage("В списке обнаружены ошибки!!!");
    EXPECT_EQ(caption, applicationTitle());
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QStringList { "OK" });
}

TEST(RealFileDialog, NameTypedWithoutExtensionGetsTheProposedOne)
{
    QTemporaryDir dir;
    QtDialogs dialogs;
    TSaveDialog save(dialogs);
    save.Filter = "Все файлы|*.*";
    save.Options = ofOverwritePrompt | ofHideReadOnly | ofOldStyleDialog | ofEnableSizing;
    save.FileName = "00120051.s05";
    save.InitialDir = dir.path();
    QString proposed;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        // fileNameEdit is the name Qt gives the input line of its own file dialog; a native dialog
        // would have no such child.
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        proposed = name->text();
        name->setText("april");
        // Queued, so that the dialog is accepted from its event loop after this action has
        // returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(proposed, "00120051.s05");
    // The name typed was april, and the .s05 comes from the proposed 00120051.s05.
    EXPECT_EQ(save.FileName, dir.path() + "/april.s05");
}

TEST(RealFileDialog, ARecentFileIsOpenedByADoubleClickInItsPane)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("2027");
    // Each file is created empty and closed at once, as the temporary QFile is destroyed at the
    // end of the statement.
    for (const char *name : { "2027/a.s01", "b.s02" })
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    QtDialogs dialogs;
    TOpenDialog open(dialogs);
    open.Filter = "Файлы данных|*.s??";
    open.InitialDir = dir.path();
    // The two files lie in different folders, so the pane must show names without folders, yet
    // open the second by its full path.
    open.RecentFiles = { dir.filePath("b.s02"), dir.filePath("2027/a.s01") };
    QStringList shown;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>("RecentFiles");
        // Without the pane the dialog is rejected, so the test fails on its expectations and does
        // not hang in Execute.
        if (!list) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        // The place of an item on the screen is measured only once the window is exposed.
        QTest::qWaitForWindowExposed(dialog);
        const QRect item = list->visualItemRect(list->item(1));
        // Item 1 is a.s01, the second of the recent files.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // Whatever the click did, the dialog ends for the test to read.
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(shown, (QStringList { "b.s02", "a.s01" }));
    EXPECT_EQ(open.FileName, dir.filePath("2027/a.s01"));
}

// Built on AppFixture and not on StartedApp, so that a test can put its files and its modal action
// in place before it calls start() with the real dialogs.
class RealDialogsApp : public AppFixture
{
protected:
    QtDialogs real;
};

TEST_F(RealDialogsApp, MakeDefaultThroughTheRealBox)
{
    writeList("vedom.dat", { { "1", "Ким", "Юрий", "Олегович", "1", "10" } });
    start(real, starter);
    whenModal<QMessageBox>([](QMessageBox *box) { buttonWithText(box, "Да")->click(); });
    child<QPushButton>("BitBtnMakeDefault")->click();
    // The amount 10 loaded at the start must be gone from the grid once the answer is Да.
    EXPECT_EQ(list().CellText(5, 1), "");
    EXPECT_EQ(readBytes("vedom.dat").right(1), "|");
}

TEST_F(RealDialogsApp, StartUpErrorShownInTheRealErrorBox)
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The error box opens inside start(), so the action has to be waiting before that call. Unlike
    // the test above, this one writes no vedom.dat first.
    whenModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        icon = box->icon();
        box->buttons().first()->click();
    });
    start(real, starter);
    EXPECT_EQ(text, "File not found.");
    EXPECT_EQ(icon, QMessageBox::Critical);
}
