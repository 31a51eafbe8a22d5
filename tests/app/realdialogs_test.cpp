// The real modal windows behind Dialogs, driven by a timer that finds and clicks them.
#include "app/appfixture.h"
#include "app/modal.h"
#include "platform/widgets/apptitle.h"
#include "platform/widgets/qtdialogs.h"
#include "platform/widgets/tsavedialog.h"
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {
QPushButton *buttonWithText(QMessageBox *box, const QString &text)
{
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
    whenModal<QMessageBox>([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultText = box->defaultButton()->text();
        buttonWithText(box, "Нет")->click();
    });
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
    whenModal<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.messageBox("?", "c", MB_YESNOCANCEL), IDCANCEL);
}

TEST(RealMessageBox, PlainMessageHasNoIconAndTheTitle)
{
    QtDialogs dialogs;
    QString caption;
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
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        proposed = name->text();
        name->setText("april");
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(proposed, "00120051.s05");
    EXPECT_EQ(save.FileName, dir.path() + "/april.s05");
}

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
    EXPECT_EQ(list().CellText(5, 1), "");
    EXPECT_EQ(readBytes("vedom.dat").right(1), "|");
}

TEST_F(RealDialogsApp, StartUpErrorShownInTheRealErrorBox)
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        icon = box->icon();
        box->buttons().first()->click();
    });
    start(real, starter);
    EXPECT_EQ(text, "File not found.");
    EXPECT_EQ(icon, QMessageBox::Critical);
}
