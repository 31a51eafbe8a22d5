// Qt's own windows as the user meets them through the program's commands: titles, labels,
// buttons, tooltips and context menus carry no Latin word, whatever the session's language.
#include "app/modal.h"
#include "app/mainwindow/tform1.h"
#include "engine/designer/designerpanel.h"
#include "engine/designer/designerwindow.h"
#include "engine/report.h"
#include "language/language.h"
#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reduces a caption to the words on screen: "&Копировать\tCtrl+C" becomes "Копировать". Without
// this the Latin letters of a shortcut would count as untranslated text.
QString shown(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.section(QLatin1Char('\t'), 0, 0); // a menu entry's shortcut is not a word
}

// Every text of the window a reader sees: title, labels, buttons and their tooltips.
QStringList visibleTexts(QWidget *window)
{
    // The title goes in even when it is empty, so the list holds at least one entry whenever this
    // has run. Tests use that to tell that a window really appeared.
    QStringList texts { window->windowTitle() };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // The print dialog's values of the chosen printer are the printer's own words.
        if (label->objectName() == QLatin1String("type")
            || label->objectName() == QLatin1String("location"))
            continue;
        // isVisibleTo() asks whether the label would show with its window, so labels the dialog
        // keeps hidden are left out.
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            texts << shown(label->text());
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window))
            continue;
        // Text and tooltip are taken separately because a button with only an icon has its words
        // in the tooltip alone.
        if (!button->text().isEmpty())
            texts << shown(button->text());
        if (!button->toolTip().isEmpty())
            texts << button->toolTip();
    }
    return texts;
}

// Texts with a Latin letter outside the names Russian texts use as they are: "OK" (the
// button of Russian Windows, and of the program's own plain message), formats PDF and HTML.
QStringList latinTexts(const QStringList &texts)
{
    // Whole words only: "PDF" by itself is dropped before the search, while "PDFs" stays and is
    // reported.
    static const QRegularExpression kept(QStringLiteral("\\b(OK|PDF|HTML)\\b"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList found;
    for (const QString &text : texts) {
        // The kept words are removed from a copy, so a failure message shows the text as it was on
        // screen.
        if (QString(text).remove(kept).contains(latin))
            found << text;
    }
    return found;
}

// Captions in the order the box returns them; the tests compare the whole list, so an extra or
// missing button fails too.
QStringList boxButtons(QDialogButtonBox *box)
{
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts << shown(b->text());
    return texts;
}

// Finds a main window button by object name. Callers click the result without a check, so the name
// must exist in the form.
QPushButton *formButton(const char *name)
{
    return startedForm().findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

TEST(QtTexts, SaveDialogAndItsOverwriteQuestion)
{
    QString title;
    QStringList texts, buttons, question, questionButtons;
    // Handlers are set before the click that opens the dialog, since a modal dialog holds up its
    // caller until it closes. They only collect texts, which are checked after the click returns.
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        texts = visibleTexts(dialog);
        buttons = boxButtons(dialog->findChild<QDialogButtonBox *>());
        const QString existing = QStringLiteral("есть.s22");
        // An empty file under the chosen name, made in the dialog's current folder, is what brings
        // up the overwrite question.
        QFile(dialog->directory().filePath(existing)).open(QIODevice::WriteOnly);
        // The name is captured by value: it is local to the outer handler, which has returned by
        // the time the question appears. The lists belong to the test and outlive both handlers.
        whenModal<QMessageBox>([&, existing](QMessageBox *box) {
            question = visibleTexts(box);
            // The file's extension has a Latin letter of its own, which is not part of Qt's
            // wording.
            question.replaceInStrings(existing, QString());
            for (QAbstractButton *b : box->buttons())
                questionButtons << shown(b->text());
            // Answering No returns to the file dialog, which must then be dismissed or the click
            // on the form would never end. The handler is set before the answer for that reason.
            whenModal<QFileDialog>([](QFileDialog *again) { again->reject(); });
            box->button(QMessageBox::No)->click();
        });
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(existing);
        // Queued, so that the dialog accepts after this handler has returned and the question
        // opens from the event loop. It is called by name because QFileDialog's accept() is
        // protected.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    formButton("BitBtnSave")->click();
    EXPECT_EQ(title, "Сохранить как");
    EXPECT_EQ(buttons, (QStringList { "Сохранить", "Отмена" }));
    EXPECT_TRUE(texts.contains("Имя файла:")) << texts.join(" | ").toStdString();
    EXPECT_EQ(latinTexts(texts), QStringList());
    // An empty list would pass the Latin check below, so a question that never appeared has to
    // fail here.
    ASSERT_FALSE(question.isEmpty()) << "no overwrite question";
    EXPECT_EQ(latinTexts(question), QStringList());
    EXPECT_EQ(questionButtons, (QStringList { "Да", "Нет" }));
}

TEST(QtTexts, OpenDialog)
{
    QString title;
    QStringList texts, buttons;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        texts = visibleTexts(dialog);
        buttons = boxButtons(dialog->findChild<QDialogButtonBox *>());
        // Nothing is chosen, so the main window's list stays as it was for the tests that follow.
        dialog->reject();
    });
    formButton("BitBtnOpen")->click();
    EXPECT_EQ(title, "Открыть");
    EXPECT_EQ(buttons, (QStringList { "Открыть", "Отмена" }));
    EXPECT_EQ(latinTexts(texts), QStringList());
}

TEST(QtTexts, DesignerAsksSaveDiscardCancel)
{
    TfrReport report;
    // The current directory is the run's temporary copy of the example folder, so the template
    // opened here is not the one in the source tree.
    report.LoadFromFile(QDir::current().filePath(QStringLiteral("templates/Ведомость.frf")));
    fr::DesignerWindow window(report);
    window.show();
    // Changing a margin gives the report an unsaved change; without one, closing the designer
    // would have nothing to ask about.
    window.panel()->apply("marginLeft", 25.0);
    QStringList texts;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        texts = visibleTexts(box);
        // Discard lets the window close without writing the changed margin to the template.
        box->button(QMessageBox::Discard)->click();
    });
    window.reject();
    // The template's name may appear in the question, and its extension is Latin.
    texts.replaceInStrings(QStringLiteral("Ведомость.frf"), QString());
    EXPECT_EQ(latinTexts(texts), QStringList());
    // Looked up one by one, since the list also holds the title and labels and the order of
    // buttons does not matter here.
    for (const char *button : { "Сохранить", "Не сохранять", "Отмена" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(button)))
            << button << " in " << texts.join(" | ").toStdString();
}

TEST(QtTexts, ContextMenusOfFieldAndMemo)
{
    auto *field = startedForm().findChild<QLineEdit *>(QStringLiteral("EditName"));
    auto *memo = startedForm().findChild<QPlainTextEdit *>(QStringLiteral("MemoError"));
    ASSERT_TRUE(field && memo);
    const struct
    {
        const char *name;
        QMenu *menu;
    } cases[] = { { "field", field->createStandardContextMenu() },
                  { "memo", memo->createStandardContextMenu() } };
    for (const auto &c : cases) {
        // createStandardContextMenu() leaves the menu to its caller to delete. The menu is never
        // shown; its actions can be read without that.
        std::unique_ptr<QMenu> menu(c.menu);
        QStringList texts;
        for (QAction *action : menu->actions()) {
            // Separators have no words, and counting them would let a menu of separators alone
            // pass the check for emptiness.
            if (!action->isSeparator())
                texts << shown(action->text());
        }
        EXPECT_FALSE(texts.isEmpty()) << c.name;
        EXPECT_EQ(latinTexts(texts), QStringList()) << c.name;
    }
}

TEST(QtTexts, ColourPrintAndTextDialogsOfTheEngine)
{
    // Each entry opens one dialog and returns only when it has closed, so the handler that closes
    // it must be in place before open() is called.
    const struct
    {
        const char *name;
        std::function<void()> open;
    } cases[] = {
        { "colour",
          [] {
              // Qt's own dialog is asked for because a platform's native one has no Qt widgets
              // whose texts could be read.
              QColorDialog::getColor(Qt::red, nullptr, QStringLiteral("Цвет"),
                                     QColorDialog::DontUseNativeDialog);
          } },
        { "print",
          [] {
              QPrinter printer;
              QPrintDialog(&printer).exec();
          } },
        { "text",
          [] {
              QInputDialog::getMultiLineText(nullptr, QStringLiteral("Текст"),
                                             QStringLiteral("Текст объекта:"));
          } },
    };
    for (const auto &c : cases) {
        QStringList texts;
        // Waits for the common base class, as the three dialogs are of different types.
        whenModal<QDialog>([&](QDialog *dialog) {
            texts = visibleTexts(dialog);
            // Group box titles are neither labels nor buttons, so visibleTexts() does not collect
            // them; they are added here.
            for (QGroupBox *box : dialog->findChildren<QGroupBox *>())
                texts << shown(box->title());
            dialog->reject();
        });
        c.open();
        // Since the title is always listed, an empty list means that the handler never ran for
        // this dialog.
        EXPECT_FALSE(texts.isEmpty()) << c.name;
        EXPECT_EQ(latinTexts(texts), QStringList()) << c.name;
    }
}
