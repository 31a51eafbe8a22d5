// The print command end to end over a real template folder, the real PrintForm, the engine and
// its windows, driven by a script that answers each modal window in turn: the listing, the loop
// back to the dialog with the same selection, the ways out, the failures, and a template edited
// in the designer being used by the next action of the same dialog.
#include "dialogs/tprintform.h"
#include "engine/designer/designerwindow.h"
#include "engine/model/templatefile.h"
#include "engine/model/userdataset.h"
#include "engine/output/preparedfile.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include "platform/apperror.h"
#include "report/printcommand.h"
#include "settings/workdir.h"
#include "support/scriptedenginedialogs.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers modal windows in order: each step waits for a window of its type that it has not
// answered yet, and acts on it.
class ModalScript : public QObject
{
public:
    // A step is a type test and an action that share the window type W. The cast in the action is
    // never null, because poll() runs an action only after the step's own test has accepted that
    // same window.
    template<class W> ModalScript &then(std::function<void(W *)> action)
    {
        m_steps.append({ [](QWidget *w) { return qobject_cast<W *>(w) != nullptr; },
                         [action](QWidget *w) { action(qobject_cast<W *>(w)); } });
        return *this;
    }
    void start()
    {
        // The timer fires from whichever event loop is running, a modal window's own loop
        // included, so the steps act while runPrintCommand has not yet returned. Call this once
        // per script: a second call would connect poll() twice.
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }
    // Counts the steps started so far. The tests print it when finished() is false, and it is then
    // the index of the step that never got its window.
    int done() const { return m_next; }
    bool finished() const { return m_next == m_steps.size(); }

private:
    struct Step
    {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> act;
    };
    // Acts at most once per tick. A window of the wrong type is left alone and looked at again on
    // the next tick, so a step simply waits until its window is the active modal one.
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            // With no modal window up, the last answer is forgotten, so the same form object
            // counts as a new window when it is shown again.
            m_last = nullptr;
            return;
        }
        if (w == m_last || m_next >= m_steps.size() || !m_steps[m_next].matches(w))
            return;
        // The window and the step are marked as used before the action runs, since the action may
        // close this window or bring up the next one.
        m_last = w;
        m_steps[m_next++].act(w);
    }
    QVector<Step> m_steps;
    int m_next = 0;
    // Compared as an address only and never followed, so it may outlive its window.
    QWidget *m_last = nullptr;
    QTimer m_timer;
};

fr::ReportObject textObject(const QString &text)
{
    fr::ReportObject o;
    o.rect = QRectF(0, 0, 120, 6);
    o.text = text;
    return o;
}

// A template of a title and a data band naming the program's row variable.
fr::ReportTemplate templateSaying(const QString &title)
{
    fr::ReportTemplate t;
    fr::Band head;
    head.type = fr::BandType::ReportTitle;
    head.objects = { textObject(title) };
    fr::Band data;
    data.type = fr::BandType::MasterData;
    // The same name as the fixture's dataset is constructed with; the two must be changed
    // together.
    data.dataset = "UserDataset";
    data.height = 6;
    data.objects = { textObject("[T_LAST_NAME]") };
    t.bands = { head, data };
    return t;
}

// Gives one string per printed item in page order, an item's lines joined by line breaks. For
// templateSaying() and the fixture's two names that is the title, then Иванов, then Петрова.
QStringList texts(const fr::PreparedReport &report)
{
    QStringList out;
    // The preview holds its pages packed.
    for (const fr::PreparedPage &page : report.pages) {
        for (const fr::PreparedItem &item : fr::unpackedPage(page).items)
            out.append(QStringList(item.lines.begin(), item.lines.end()).join('\n'));
    }
    return out;
}

// One form, one report and one dataset serve a whole test, so what one action leaves in them meets
// the next. The dataset has no rows of its own: its handlers move the index row over names, and
// OnGetValue turns that index into a value.
class PrintCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report.setDialogs(&engineDialogs);
        workDir = WorkDir(dir.path());
        QDir(dir.path()).mkdir("templates");
        // With two names the walk covers rows 0 and 1, and OnCheckEOF reports the end once row is
        // 2.
        dataset.OnFirst = [this] { row = 0; };
        dataset.OnNext = [this] { ++row; };
        dataset.OnCheckEOF = [this](bool &eof) { eof = row >= int(names.size()); };
        report.registerDataset(&dataset);
        report.OnGetValue = [this](const QString &name, QVariant &value) {
            // The range check covers row at -1, before a walk, and at names.size(), after one. In
            // those cases, and for other names, value is left as it came.
            if (name.toUpper() == "T_LAST_NAME" && row >= 0 && row < names.size())
                value = names[row];
        };
        // Turned off here so that the preview test can tell that the command turns it on by
        // itself.
        report.ShowProgress = false;
    }

    QString templateFile(const QString &fileName) const
    {
        return dir.path() + "/templates/" + fileName;
    }
    void addTemplate(const QString &fileName, const QString &title)
    {
        fr::saveTemplateFile(templateSaying(title), templateFile(fileName));
    }
    // Runs the command; returns the AppError text, or "" when it ended without one.
    QString run()
    {
        // The script has to be running first, because runPrintCommand does not return until the
        // dialog has been answered.
        script.start();
        try {
            runPrintCommand(workDir, form, report);
        } catch (const AppError &e) {
            return e.text();
        }
        return {};
    }

    QTemporaryDir dir;
    WorkDir workDir;
    TPrintForm form;
    TfrReport report;
    TfrUserDataset dataset { "UserDataset" };
    QStringList names { "Иванов", "Петрова" };
    int row = -1;
    ScriptedEngineDialogs engineDialogs;
    ModalScript script;
};

} // namespace

// Of seven files and a directory five are listed: x.txt, frf and y.frfx do not end in .frf.
// Capitals in the extension, a leading dot or being a directory do not keep an entry out. Only
// four characters are cut, so c.d.frf gives c.d.
TEST_F(PrintCommandTest, ListsEveryMatchingEntryLessItsLastFourCharacters)
{
    for (const char *name :
         { "Ведомость.frf", "B.FRF", "c.d.frf", ".hidden.frf", "x.txt", "frf", "y.frfx" })
        QFile(templateFile(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("templates/Папка.frf");
    QStringList listed = listTemplateNames(workDir);
    // Sorted so that the test does not depend on the listing's order. The sort goes by character
    // code: the dot, then B, then c, then the Cyrillic names.
    listed.sort();
    EXPECT_EQ(listed, QStringList({ ".hidden", "B", "c.d", "Ведомость", "Папка" }));
    EXPECT_TRUE(listTemplateNames(WorkDir(dir.path() + "/nowhere")).isEmpty());
    // templatePath only builds a path from the name, while openableTemplatePath gives the entry as
    // the folder spells it, here with the capital extension.
    EXPECT_EQ(templatePath(workDir, "c.d"), dir.path() + "/templates/c.d.frf");
    EXPECT_EQ(openableTemplatePath(workDir, "B"), dir.path() + "/templates/B.FRF");
}

// One entry per folder, so the answer cannot come from the order of the directory listing.
TEST_F(PrintCommandTest, OpensOnlyTheEntryThatDiffersInTheExtensionsCase)
{
    // entry is the one file in the folder, and opened is the file name expected when B is asked
    // for. Where the entry does not match, the plain B.frf comes back although no such file
    // exists.
    const struct
    {
        const char *entry, *opened;
    } cases[] = {
        { "B.FRF", "B.FRF" }, // the extension in other letters
        { "B.frf", "B.frf" }, // the name itself
        { "C.FRF", "B.frf" }, // the same length, another name
        { "Bx.FRF", "B.frf" }, // starts with the name
        { "B.txt", "B.frf" },
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString root = dir.path() + "/case" + QString::number(++n);
        QDir().mkpath(root + "/templates");
        QFile(root + "/templates/" + c.entry).open(QIODevice::WriteOnly);
        EXPECT_EQ(openableTemplatePath(WorkDir(root), "B").toStdString(),
                  (root + "/templates/" + c.opened).toStdString());
    }
}

TEST_F(PrintCommandTest, PreviewThenBackToTheSameSelectionUntilExit)
{
    addTemplate("Первый.frf", "Шаблон один");
    addTemplate("Второй.frf", "Шаблон два");
    QStringList listed, shown;
    // Neither a row nor the -1 that indexOf gives for a missing name, so the comparison below
    // fails if the last step never ran.
    int selectedOnReturn = -2;
    script
        .then<TPrintForm>([&](TPrintForm *f) {
            for (int i = 0; i < f->ListBoxTemplates->count(); ++i)
                listed.append(f->ListBoxTemplates->item(i)->text());
            EXPECT_EQ(f->itemIndex(), 0) << "the first entry is selected";
            // listed still has the order of the list box here, so an index in it is a row number.
            // It is sorted only after the run.
            f->ListBoxTemplates->setCurrentRow(listed.indexOf("Второй"));
            f->ButtonView->click();
        })
        .then<fr::PreviewWindow>([&](fr::PreviewWindow *p) {
            shown = texts(p->report());
            p->reject();
        })
        .then<TPrintForm>([&](TPrintForm *f) {
            selectedOnReturn = f->itemIndex();
            f->ButtonExit->click();
        });
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(script.finished()) << script.done();
    listed.sort();
    EXPECT_EQ(listed, QStringList({ "Второй", "Первый" }));
    EXPECT_EQ(shown, QStringList({ "Шаблон два", "Иванов", "Петрова" }));
    EXPECT_EQ(selectedOnReturn, int(listTemplateNames(workDir).indexOf("Второй")));
    EXPECT_EQ(report.FileName(), templateFile("Второй.frf"));
    // SetUp() had switched this off, so the command must have set it.
    EXPECT_TRUE(report.ShowProgress);
    EXPECT_TRUE(report.ModalPreview);
    EXPECT_EQ(report.PreviewButtons, pbZoom | pbLoad | pbSave | pbPrint | pbFind | pbHelp | pbExit);
    EXPECT_EQ(report.InitialZoom, pzDefault);
}

TEST_F(PrintCommandTest, CtrlClickOnTheChosenTemplateKeepsItForTheNextAction)
{
    addTemplate("Ведомость.frf", "Шаблон");
    const bool noPrinter = QPrinterInfo::defaultPrinterName().isEmpty();
    // A Ctrl-click on a selected item of a Qt list can take its selection away. The template must
    // stay chosen all the same, or the next action would have no entry to work on.
    const auto ctrlClickChosen = [](TPrintForm *f) {
        QListWidget *list = f->ListBoxTemplates;
        const QRect r = list->visualItemRect(list->item(f->itemIndex()));
        // A Qt item view gets its mouse events through the viewport, and visualItemRect is in
        // viewport coordinates too.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    };
    QStringList shown;
    script
        .then<TPrintForm>([&](TPrintForm *f) {
            ctrlClickChosen(f);
            f->ButtonView->click();
        })
        .then<fr::PreviewWindow>([&](fr::PreviewWindow *p) {
            shown = texts(p->report());
            p->reject();
        })
        .then<TPrintForm>([&](TPrintForm *f) {
            ctrlClickChosen(f);
            // Without a printer, printing goes as far as the printer's own error; with one, it
            // would really print.
            (noPrinter ? f->ButtonPrint : f->ButtonExit)->click();
        });
    const QString error = run();
    // This is the text an action fails with when nothing is chosen, as the test with an empty
    // folder shows.
    EXPECT_FALSE(error.contains("List index")) << error.toStdString();
    if (noPrinter)
        EXPECT_TRUE(error.contains("принтер", Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_TRUE(script.finished()) << script.done();
    EXPECT_EQ(shown.value(0), "Шаблон");
}

TEST_F(PrintCommandTest, TheCloseBoxEndsTheCommandQuietly)
{
    addTemplate("Первый.frf", "Шаблон один");
    // Goes through the window's close() instead of ButtonExit; both ways out must end the command
    // without an error.
    script.then<TPrintForm>([](TPrintForm *f) { f->close(); });
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(script.finished());
}

TEST_F(PrintCommandTest, WithNoTemplateEveryActionFailsWithTheListError)
{
    // A round has a script of its own, while the form and the report are shared, so the later
    // rounds also check that a failed action leaves the form fit to be shown again.
    for (const char *button : { "ButtonPrint", "ButtonView", "ButtonEdit" }) {
        ModalScript local;
        local.then<TPrintForm>([button](TPrintForm *f) {
            EXPECT_EQ(f->ListBoxTemplates->count(), 0);
            // Found by object name, so these strings must match the names the form gives its
            // buttons.
            f->findChild<QPushButton *>(button)->click();
        });
        local.start();
        QString error;
        try {
            runPrintCommand(workDir, form, report);
        } catch (const AppError &e) {
            error = e.text();
        }
        EXPECT_EQ(error, "List index out of bounds (-1)") << button;
        EXPECT_TRUE(local.finished());
        EXPECT_FALSE(form.isVisible()) << "the dialog is not shown again";
    }
    script.then<TPrintForm>([](TPrintForm *f) { f->ButtonExit->click(); });
    EXPECT_EQ(run(), "") << "Отмена leaves an empty dialog quietly";
}

TEST_F(PrintCommandTest, AFileThatCannotBeOpenedEndsTheCommandWithItsPath)
{
    addTemplate("Был.frf", "Шаблон");
    QDir(dir.path()).mkdir("templates/Папка.frf");
    // Both names can be chosen and neither can be opened: one file is deleted once the dialog has
    // listed it, the other entry is a directory. In the second round Был is already gone, so the
    // removal does nothing and Папка is the only entry.
    for (const QString &name : { QString("Был"), QString("Папка") }) {
        ModalScript local;
        local.then<TPrintForm>([this, name](TPrintForm *f) {
            QFile::remove(templateFile("Был.frf")); // removed after the listing
            const auto found = f->ListBoxTemplates->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            f->ListBoxTemplates->setCurrentItem(found.first());
            f->ButtonView->click();
        });
        local.start();
        QString error;
        try {
            runPrintCommand(workDir, form, report);
        } catch (const AppError &e) {
            error = e.text();
        }
        EXPECT_EQ(error, "Cannot open file " + dir.path() + "/templates/" + name + ".frf");
    }
}

TEST_F(PrintCommandTest, ATemplateSavedInTheDesignerIsUsedByTheNextAction)
{
    addTemplate("Ведомость.frf", "Старый заголовок");
    QStringList shown;
    script.then<TPrintForm>([](TPrintForm *f) { f->ButtonEdit->click(); })
        .then<fr::DesignerWindow>([](fr::DesignerWindow *d) {
            // t is a copy, and the document learns of the edit only through change(). Band 0 is
            // the title, because templateSaying() puts it first.
            fr::ReportTemplate t = d->document()->report();
            t.bands[0].objects[0].text = "Новый заголовок";
            d->document()->change(t, "Текст");
            // The save comes before the window is closed, so the following view action can find
            // the new title in the file.
            EXPECT_TRUE(d->save());
            d->reject();
        })
        .then<TPrintForm>([](TPrintForm *f) { f->ButtonView->click(); })
        .then<fr::PreviewWindow>([&](fr::PreviewWindow *p) {
            shown = texts(p->report());
            p->reject();
        })
        .then<TPrintForm>([](TPrintForm *f) { f->ButtonExit->click(); });
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(script.finished()) << script.done();
    // The title is the first item printed. The old text here would mean that the view used the
    // template as it was before the edit.
    EXPECT_EQ(shown.value(0), "Новый заголовок");
}

// No printer at all, or (run by tests/cups) the project's own server's default queue refusing
// jobs: either way the printer's error, never a page on the machine's printer.
TEST_F(PrintCommandTest, APrinterErrorEndsTheCommandInTheErrorBox)
{
    addTemplate("Ведомость.frf", "Шаблон");
    // One step is enough: the error leaves the command, so the dialog does not come back for a
    // second answer.
    script.then<TPrintForm>([](TPrintForm *f) { f->ButtonPrint->click(); });
    const QString error = run();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains("принтер", Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(form.isVisible());
}
