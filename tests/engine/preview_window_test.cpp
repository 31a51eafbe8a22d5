// The preview window's commands: which buttons PreviewButtons allows, the zoom modes and page
// navigation by keys and by the page number field.
#include "engine/enginewindows.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include "app/modal.h"
#include "platform/currentdir.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Blank pages, for tests that need only their number.
fr::PreparedReport pages(int count)
{
    fr::PreparedReport r;
    r.pages.resize(count);
    return r;
}

} // namespace

TEST(PreviewWindow, OnlyTheAllowedCommandsExist)
{
    // Each row gives the button flags, an action's name and whether it must exist. The last row
    // has no flags at all: moving between pages does not depend on a button.
    const struct
    {
        int buttons;
        const char *action;
        bool present;
    } cases[] = { { pbZoom, "ActionZoomIn", true }, { pbLoad, "ActionZoomIn", false },
                  { pbFind, "ActionFind", true },   { pbZoom, "ActionFind", false },
                  { pbPrint, "ActionPrint", true }, { pbSave, "ActionPrint", false },
                  { pbSave, "ActionSave", true },   { pbLoad, "ActionLoad", true },
                  { pbHelp, "ActionHelp", true },   { pbExit, "ActionExit", true },
                  { 0, "ActionNextPage", true } };
    for (const auto &c : cases) {
        fr::PreviewWindow window(pages(2), c.buttons, pzDefault);
        // A command that is not allowed must be absent altogether; an action that was only hidden
        // or disabled would still be found and fail the case.
        EXPECT_EQ(window.findChild<QAction *>(c.action) != nullptr, c.present)
            << c.buttons << " " << c.action;
    }
}

TEST(PreviewWindow, EveryToolBarCommandHasATooltip)
{
    fr::PreviewWindow window(pages(2), 127, pzDefault);
    for (QAction *action : window.findChildren<QAction *>()) {
        // The name filter keeps to the preview's own commands, since findChildren also returns
        // actions that Qt's widgets may create for themselves.
        if (action->objectName().startsWith("Action"))
            EXPECT_FALSE(action->toolTip().isEmpty()) << action->objectName().toStdString();
    }
}

TEST(PreviewWindow, PagesShowWhatIsPrintedOnThem)
{
    fr::PreparedReport report = pages(1);
    fr::PreparedItem text;
    text.type = fr::ObjectType::Text;
    text.rect = QRectF(10, 10, 150, 20);
    text.lines = { "ИТОГО ИТОГО ИТОГО" };
    report.pages[0].items = { text };
    fr::PreviewWindow window(report, 127, pzDefault);
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *shown = window.findChild<QWidget *>("PreviewPages");
    ASSERT_TRUE(shown);
    // Only the widget with the pages is grabbed, so dark icons and labels on the tool bar cannot
    // count as ink.
    const QImage image = shown->grab().toImage();
    int ink = 0; // the text's pixels: darker than the paper, the desk and the page edge
    // Adds 1 for each pixel with a grey value below 60. The check asks for just over 20 of them,
    // as the exact number changes with font and zoom.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 60;
    EXPECT_GT(ink, 20);
}

TEST(PreviewWindow, OpensAtPageWidthAndSwitchesZoomModes)
{
    fr::PreviewWindow window(pages(3), 127, pzDefault);
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.zoomMode(), fr::PreviewWindow::ZoomMode::PageWidth);
    const double width = window.zoom();
    // Both zooms are read at the same window size, so the difference comes from the mode alone.
    window.setZoomMode(fr::PreviewWindow::ZoomMode::WholePage);
    const double whole = window.zoom();
    EXPECT_LT(whole, width) << "a whole A4 page in a landscape window is smaller than its width";
    window.findChild<QAction *>("ActionZoom100")->trigger();
    EXPECT_DOUBLE_EQ(window.zoom(), 1.0);
    window.findChild<QAction *>("ActionZoomIn")->trigger();
    EXPECT_GT(window.zoom(), 1.0);
    window.findChild<QAction *>("ActionZoomOut")->trigger();
    // One step out must undo one step in. The tolerance is for rounding, as the zoom is a double
    // that has been changed twice.
    EXPECT_NEAR(window.zoom(), 1.0, 1e-9);
}

TEST(PreviewWindow, PageKeysAndPageNumberField)
{
    fr::PreviewWindow window(pages(5), 127, pzDefault);
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *number = window.findChild<QSpinBox *>("PageNumber");
    ASSERT_TRUE(number);
    // The field counts pages from 1 while currentPage() counts from 0, so page index 4 is shown as
    // 5.
    EXPECT_EQ(number->value(), 1);
    EXPECT_EQ(number->maximum(), 5);
    QTest::keyClick(&window, Qt::Key_PageDown);
    EXPECT_EQ(window.currentPage(), 1);
    QTest::keyClick(&window, Qt::Key_End);
    EXPECT_EQ(window.currentPage(), 4);
    // The keys must also update the field, not just the page.
    EXPECT_EQ(number->value(), 5);
    QTest::keyClick(&window, Qt::Key_PageUp);
    EXPECT_EQ(window.currentPage(), 3);
    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(window.currentPage(), 0);
    // The other direction: a number put into the field moves the view, here 3 to page index 2.
    number->setValue(3);
    EXPECT_EQ(window.currentPage(), 2);
}

TEST(PreviewWindow, EscapeCloses)
{
    fr::PreviewWindow window(pages(1), 127, pzDefault);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window is on the stack and is asked for its state afterwards, so Escape may hide it but
    // must not delete it.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The preview's print jobs are titled by the template the pages were made from, or by the
// prepared-report file they were loaded from.
TEST(PreviewWindow, PrintJobsAreTitledByTheirTemplate)
{
    TfrReport report;
    // Not modal, so that showPreviewWindow returns and the test can reach the open window.
    report.ModalPreview = false;
    report.LoadFromFile(SOURCE_DIR "/examples/workdir/templates/Список счетов.frf");
    ASSERT_TRUE(report.PrepareReport());
    fr::showPreviewWindow(report, nullptr);
    fr::PreviewWindow *window = nullptr;
    // The window is not returned, so it is looked up among the top-level widgets. If several
    // previews were open the last one would be taken, so none may be left over from elsewhere.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<fr::PreviewWindow *>(w))
            window = p;
    ASSERT_TRUE(window);
    // The title is the file's name without folder and extension.
    EXPECT_EQ(window->jobTitle().toStdString(), "Список счетов");
    QTemporaryDir dir;
    const QString saved = dir.filePath("Ведомость за май.frp");
    window->saveTo(saved);
    // Loading is what changes the title: the pages now come from the saved file and no longer from
    // the template.
    window->loadFrom(saved);
    EXPECT_EQ(window->jobTitle().toStdString(), "Ведомость за май");
    delete window;
}

TEST(PreviewWindow, SaveOffersPdfFirstInTheWorkingDirectory)
{
    QTemporaryDir dir;
    // The current directory belongs to the whole process, so it is kept here and put back below;
    // otherwise later tests would run in a temporary folder that is gone.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir(dir.path()).mkdir("saved"));
    SetCurrentDirectory(dir.path());
    {
        // A file dialog of the window that went into saved/ last.
        QFileDialog other(nullptr, "Открыть", dir.path() + "/saved");
        other.setOption(QFileDialog::DontUseNativeDialog);
        // The dialog is destroyed at the end of this block, before the preview opens its own. The
        // Save dialog must then start in the working directory and not in the folder visited here.
        other.setDirectory(dir.path() + "/saved");
    }
    fr::PreviewWindow window(pages(1), pbSave, pzDefault);
    QStringList filters;
    QString selected, directory, suffix;
    // Must be set up before the action is triggered, because the modal dialog holds up trigger()
    // until it closes. The values are copied out for checking later, as the dialog is not
    // available once trigger() has returned.
    whenModal<QFileDialog>([&](QFileDialog *d) {
        filters = d->nameFilters();
        selected = d->selectedNameFilter();
        directory = d->directory().absolutePath();
        suffix = d->defaultSuffix();
        // Cancels the dialog, which lets trigger() return without saving a file.
        d->reject();
    });
    window.findChild<QAction *>("ActionSave")->trigger();
    // Put back before the checks and before the temporary folder is removed, so the process is not
    // left in a deleted directory.
    SetCurrentDirectory(previous);
    EXPECT_EQ(filters, (QStringList { "Документ PDF (*.pdf)", "Подготовленный отчёт (*.frp)" }));
    EXPECT_EQ(selected, "Документ PDF (*.pdf)");
    EXPECT_EQ(suffix, "pdf");
    EXPECT_EQ(directory, QDir(dir.path()).absolutePath());
}
