// The preview's file commands, help and failures go through the dialogs of its report, with the
// report's PDF entries in what it writes.
#include "engine/output/pdfobjects.h"
#include "engine/output/preparedfile.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include "support/scriptedenginedialogs.h"
#include "support/testfiles.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Message = fr::EngineDialogs::Message;

// Shows the report and returns the first visible preview among the top-level widgets, or null if
// none is open. ModalPreview is off so that the call returns while the window stays open; the
// caller deletes the window.
fr::PreviewWindow *openPreview(TfrReport &report)
{
    report.ModalPreview = false;
    report.ShowPreparedReport();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<fr::PreviewWindow *>(w); preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}

// Runs a command through the QAction of that object name. ASSERT_NE leaves only this helper, so
// the test that called it carries on after a missing action.
void trigger(fr::PreviewWindow *window, const char *name)
{
    QAction *action = window->findChild<QAction *>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

} // namespace

TEST(PreviewDialogs, FilesHelpAndFailuresGoThroughTheReportsDialogs)
{
    QTemporaryDir dir;
    ScriptedEngineDialogs dialogs;
    TfrReport report;
    report.setDialogs(&dialogs);
    report.pdfInfo = { "Создатель", "Производитель" };
    // Two blank pages are enough: their number is what shows later that the .frp was read back.
    report.Prepared().pages.resize(2);
    fr::PreviewWindow *window = openPreview(report);
    ASSERT_NE(window, nullptr);

    // A name without an extension under the PDF type becomes a .pdf.
    dialogs.answerSaveFile(dir.filePath("plain"), 0);
    trigger(window, "ActionSave");
    ASSERT_EQ(dialogs.fileAsks.size(), 1);
    EXPECT_EQ(dialogs.fileAsks[0].filters,
              (QStringList { "Документ PDF (*.pdf)", "Подготовленный отчёт (*.frp)" }));
    const QByteArray pdf = contents(dir.filePath("plain.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // pdfTextString gives the text in the form the PDF holds it, so the raw bytes can be searched.
    EXPECT_TRUE(pdf.contains(fr::pdfTextString("Создатель")));
    EXPECT_TRUE(pdf.contains(fr::pdfTextString("Производитель")));
    // A typed extension wins over the type chosen.
    dialogs.answerSaveFile(dir.filePath("kept.frp"), 0);
    trigger(window, "ActionSave");
    // Type 0 is PDF, yet the file must load as a prepared report with both its pages.
    EXPECT_EQ(fr::loadPreparedReport(dir.filePath("kept.frp")).pages.size(), 2);
    // Nothing answered: cancelled, nothing written.
    trigger(window, "ActionSave");
    // The two files are plain.pdf and kept.frp.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    dialogs.answerOpenFile(dir.filePath("missing.frp"));
    trigger(window, "ActionLoad");
    // One message in all, so the saves and the cancelled dialog before it told nothing.
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_EQ(dialogs.told[0].kind, Message::Failure);
    EXPECT_TRUE(dialogs.told[0].text.contains("missing.frp")) << dialogs.told[0].text.toStdString();

    trigger(window, "ActionHelp");
    // The list keeps the earlier failure, so help is the second entry.
    ASSERT_EQ(dialogs.told.size(), 2);
    EXPECT_EQ(dialogs.told[1].kind, Message::Information);
    delete window;
}
