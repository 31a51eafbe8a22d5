// The preview's commands as a user meets them: the find bar's controls in one row, hits marked on
// the page and a search that finds nothing, F1's help, and the save dialog's format by its filter.
#include "engine/preview/previewpages.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include "support/pdfcheck.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

fr::PreparedItem textItem(const QRectF &rect, const QString &line)
{
    fr::PreparedItem it;
    it.type = fr::ObjectType::Text;
    it.rect = rect;
    it.lines = { line };
    return it;
}

// One page: "Иванов" twice, each at the left of a wide cell whose right part is bare paper.
fr::PreparedReport sample()
{
    // Tests address these items by index: 0 and 2 are the hits for "Иванов", 1 is the one that
    // must stay unmarked.
    fr::PreparedReport r;
    r.pages.resize(1);
    r.pages[0].items = { textItem(QRectF(20, 20, 150, 10), "Иванов"),
                         textItem(QRectF(20, 50, 150, 10), "Петров"),
                         textItem(QRectF(20, 80, 150, 10), "Иванов") };
    return r;
}

// Runs act, and handles the first modal window that shows during it; false when none showed.
bool withModal(const std::function<void()> &act, const std::function<void(QWidget *)> &handle)
{
    // act is expected to block in the modal window's own event loop. The timer fires inside that
    // loop, so handle runs while act is still waiting, and act returns once the window is closed.
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && !seen) {
            // Set, and the timer stopped, before handle is called: handle may send keys or run
            // events itself, and a further tick must not handle the same window twice.
            seen = true;
            timer.stop();
            handle(modal);
        }
    });
    timer.start(10);
    // Nothing came: close whatever the command opened so that the test ends.
    QTimer guard;
    // Fires once, five seconds after the start, and also ends a window that handle left open. Both
    // timers are local, so neither outlives the call and the references their lambdas hold.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(5000);
    act();
    return seen;
}

class PreviewCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(1000, 700);
        window.show();
        // Positions and grabbed pixels are read from the window, so it has to be laid out and on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        pages = window.findChild<fr::PreviewPages *>();
        ASSERT_TRUE(pages);
    }

    // The shown colour of a bare spot of the cell, near its right end.
    QRgb bareSpotOf(int item)
    {
        // The item's rectangle is used directly as a position in the grabbed picture. The spot is
        // 10 pixels in from the right end at half height, far from the short word at the left, so
        // its colour is that of the paper or of the mark over it.
        const QRectF r = pages->itemRect(0, item);
        const QImage image = pages->grab().toImage();
        return image.pixel(QPoint(int(r.right() - 10), int(r.center().y())));
    }

    fr::PreviewWindow window { sample(), 127, pzDefault };
    fr::PreviewPages *pages = nullptr;
};

} // namespace

TEST_F(PreviewCommands, FindBarKeepsItsControlsInOneRow)
{
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    auto *field = window.findChild<QLineEdit *>("FindText");
    auto *caseBox = window.findChild<QCheckBox *>("FindCase");
    auto *status = window.findChild<QLabel *>("FindStatus");
    ASSERT_TRUE(field && caseBox && status);
    ASSERT_TRUE(field->isVisible() && caseBox->isVisible());
    QWidget *bar = field->parentWidget();
    ASSERT_EQ(caseBox->parentWidget(), bar);
    // Left to right, none over another: the field, its buttons, the case box, the status.
    QList<QWidget *> row { field };
    // Only the bar's own buttons: one nested in another control, such as the field, has
    // coordinates relative to that control. Hidden ones take no place in the row.
    for (QToolButton *button : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (button->isVisible())
            row.append(button);
    row << caseBox << status;
    // Sorts the buttons alone, leaving the field first and the case box and the status last,
    // because findChildren does not list them by position. The field and the last two are thus
    // held to their places by the check below.
    std::sort(row.begin() + 1, row.end() - 2,
              [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    for (int i = 1; i < row.size(); ++i) {
        // right() is the last column inside the widget: one at x 10 and 20 wide ends at 29, and a
        // neighbour that touches it starts at 30.
        EXPECT_GE(row[i]->x(), row[i - 1]->geometry().right())
            << row[i]->objectName().toStdString() << " overlaps "
            << row[i - 1]->objectName().toStdString();
        // The strip is as high as the field and as wide as the bar. A control wrapped to a second
        // row would not meet it, though its x could still look right.
        EXPECT_TRUE(
            row[i]->geometry().intersects(QRect(0, field->y(), bar->width(), field->height())))
            << row[i]->objectName().toStdString() << " is out of the bar's row";
    }
}

TEST_F(PreviewCommands, HitsAreMarkedAndASearchForNothingSaysSo)
{
    // Taken before any search, as the colour that unmarked cells must keep or return to.
    const QRgb paper = bareSpotOf(0);
    EXPECT_EQ(paper, qRgb(255, 255, 255));
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    auto *field = window.findChild<QLineEdit *>("FindText");
    auto *status = window.findChild<QLabel *>("FindStatus");
    ASSERT_TRUE(field && status);

    // Setting the text is enough to search, with no Return. The lower-case word finds "Иванов"
    // because the case box is left unchecked.
    field->setText("иванов");
    ASSERT_EQ(window.hits().size(), 2);
    EXPECT_EQ(status->text(), "Совпадение 1 из 2, страница 1");
    // Hit 0 is item 0 and hit 1 is item 2, and the first is the current one.
    const QRgb current = bareSpotOf(0), other = bareSpotOf(2);
    // Both hits are tinted towards yellow or orange (blue taken away), the current one more.
    EXPECT_LT(qBlue(current), 200) << std::hex << current;
    EXPECT_GT(qRed(current), 220) << std::hex << current;
    EXPECT_LT(qBlue(other), 220) << std::hex << other;
    EXPECT_GT(qRed(other), 220) << std::hex << other;
    EXPECT_LT(qGreen(current), qGreen(other)) << "the current hit stands out";
    EXPECT_EQ(bareSpotOf(1), paper) << "no mark where there is no hit";

    field->setText("сидоров");
    EXPECT_TRUE(window.hits().isEmpty());
    EXPECT_EQ(window.currentHit(), -1);
    EXPECT_EQ(status->text(), "Не найдено");
    // Stepping forwards or back with no hits must change nothing: there is no current hit to move
    // from.
    QTest::keyClick(&window, Qt::Key_F3);
    QTest::keyClick(&window, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(status->text(), "Не найдено");
    EXPECT_EQ(bareSpotOf(0), paper) << "the old hits are no longer marked";
    EXPECT_EQ(bareSpotOf(2), paper);
}

TEST_F(PreviewCommands, F1ShowsTheKeys)
{
    // Copied out while the window is open, as it may be gone once act returns. text stays empty if
    // the window is no message box, and the check for Ctrl+F then fails.
    QString title, text;
    const bool shown = withModal([&] { QTest::keyClick(&window, Qt::Key_F1); },
                                 [&](QWidget *modal) {
                                     title = modal->windowTitle();
                                     if (auto *box = qobject_cast<QMessageBox *>(modal))
                                         text = box->text();
                                     modal->close();
                                 });
    ASSERT_TRUE(shown) << "F1 opened nothing";
    EXPECT_EQ(title, "Справка — просмотр отчёта");
    EXPECT_TRUE(text.contains("Ctrl+F")) << text.toStdString();
}

TEST_F(PreviewCommands, SaveDialogWritesTheFormatOfItsFilter)
{
    QTemporaryDir dir;
    // An ending that is no format's, such as ".декабрь", stays part of the name and gets the
    // filter's suffix after it. A format's own ending is not doubled, whatever its case. In the
    // last row the typed ".pdf" outweighs the filter, and the file is a PDF.
    const struct
    {
        const char *typed, *filter, *written;
        bool pdf;
    } cases[] = {
        { "ведомость.декабрь", "Документ PDF (*.pdf)", "ведомость.декабрь.pdf", true },
        { "ведомость", "Документ PDF (*.pdf)", "ведомость.pdf", true },
        { "отчёт.PDF", "Документ PDF (*.pdf)", "отчёт.PDF", true },
        { "отчёт", "Подготовленный отчёт (*.frp)", "отчёт.frp", false },
        { "сводка.pdf", "Подготовленный отчёт (*.frp)", "сводка.pdf", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const bool shown
            = withModal([&] { window.findChild<QAction *>("ActionSave")->trigger(); },
                        [&](QWidget *modal) {
                            auto *dialog = qobject_cast<QFileDialog *>(modal);
                            // A failed assertion in here leaves only this lambda. The dialog then
                            // stays open until withModal's guard closes it, and the test fails on
                            // the missing file.
                            ASSERT_TRUE(dialog);
                            dialog->setDirectory(dir.path());
                            // Chosen as a user does, which also sets the suffix
                            // a bare name gets.
                            auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
                            // The names looked up are those of the widgets in Qt's own file
                            // dialog. A native dialog has no such children, and the test would
                            // stop here.
                            ASSERT_TRUE(types);
                            // One step down is enough when the wanted filter follows the selected
                            // one. The assertion after it catches any other order.
                            if (dialog->selectedNameFilter() != c.filter)
                                QTest::keyClick(types, Qt::Key_Down);
                            ASSERT_EQ(dialog->selectedNameFilter(), c.filter);
                            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                            ASSERT_TRUE(name);
                            name->setText(c.typed);
                            // Return accepts the dialog, which ends its event loop and lets
                            // trigger() return to the test.
                            QTest::keyClick(name, Qt::Key_Return);
                        });
        ASSERT_TRUE(shown);
        const QString path = dir.filePath(c.written);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly))
            << "not written: " << QDir(dir.path()).entryList(QDir::Files).join(", ").toStdString();
        // A PDF starts with these five bytes. The comparison works both ways: a prepared report
        // saved under .frp must not start with them.
        EXPECT_EQ(file.read(5) == "%PDF-", c.pdf);
        file.close();
        if (c.pdf) {
            EXPECT_TRUE(enginetest::isSoundPdf(path));
        } else {
            // The saved report is read back into a preview that starts empty, so the one page
            // counted must come from the file. The title is fixed because only one case writes an
            // .frp.
            fr::PreviewWindow loaded(fr::PreparedReport(), pbLoad, pzDefault);
            loaded.loadFrom(path);
            EXPECT_EQ(loaded.pageCount(), 1);
            EXPECT_EQ(loaded.windowTitle(), "Предварительный просмотр — отчёт.frp");
        }
        // Each case starts with an empty directory: no earlier file can pass for its own, and the
        // list in the failure message shows only what it wrote.
        QFile::remove(path);
    }
}

TEST_F(PreviewCommands, TheWheelScrollsAndWithCtrlZooms)
{
    // Zoomed in first, to leave room for zooming out. The value is read back as the window reports
    // it and used for both comparisons.
    window.setZoom(2);
    const double zoom = window.zoom();
    const auto wheel = [&](Qt::KeyboardModifiers mods) {
        const QPointF at(pages->width() / 2.0, 100);
        // One notch of the wheel is 120 units, and a negative turn is towards the user. The pixel
        // delta is left empty, as with a plain mouse.
        QWheelEvent event(at, pages->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pages, &event);
        QApplication::processEvents();
    };
    // The plain turn comes first: once it has left the zoom alone, the Ctrl turn can be compared
    // with the same starting value.
    wheel(Qt::NoModifier);
    EXPECT_DOUBLE_EQ(window.zoom(), zoom) << "a plain turn of the wheel is a scroll";
    wheel(Qt::ControlModifier);
    EXPECT_LT(window.zoom(), zoom) << "Ctrl and the wheel turned towards the user zoom out";
}

// The preview of a template from a file says which one; one made in the program says no name.
TEST(PreviewTitle, NamesTheTemplatesFile)
{
    QTemporaryDir dir;
    for (const bool fromFile : { true, false }) {
        TfrReport report;
        if (fromFile) {
            // Saving and loading again gives the report a file to be named after. The other round
            // prepares the template of a fresh report, which has none.
            const QString path = dir.filePath("Ведомость.frf");
            report.Template().bands
                = { { fr::BandType::ReportTitle, "Заголовок", 20, {}, true, true, {} } };
            report.SaveToFile(path);
            report.LoadFromFile(path);
        }
        ASSERT_TRUE(report.PrepareReport());
        QString title;
        const bool shown = withModal([&] { report.ShowPreparedReport(); },
                                     [&](QWidget *modal) {
                                         title = modal->windowTitle();
                                         modal->close();
                                     });
        ASSERT_TRUE(shown);
        // The template's name shows without its extension, whereas a prepared report opened from
        // an .frp keeps it in the title.
        EXPECT_EQ(title,
                  fromFile ? "Предварительный просмотр — Ведомость" : "Предварительный просмотр");
    }
}

// A search starts at the page in view: its first hit is the first at or after that page, and
// before them all only when none comes after.
TEST(PreviewFindFrom, TheFirstHitIsAtOrAfterThePageInView)
{
    fr::PreparedReport r;
    r.pages.resize(3);
    r.pages[0].items = { textItem(QRectF(20, 20, 150, 10), "Иванов") };
    r.pages[1].items = { textItem(QRectF(20, 20, 150, 10), "Петров") };
    r.pages[2].items = { textItem(QRectF(20, 20, 150, 10), "Иванов") };
    // All counted from 0. Hit 0 is on page 0 and hit 1 on page 2, so a search from page 1, which
    // has no hit, goes on to hit 1 and moves the view to page 2.
    const struct
    {
        int from, hit, page;
    } cases[] = { { 0, 0, 0 }, { 1, 1, 2 }, { 2, 1, 2 } };
    for (const auto &c : cases) {
        // A new window for each case, so that no earlier search or current hit affects where this
        // one starts.
        fr::PreviewWindow window(r, 127, pzDefault);
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.goToPage(c.from);
        // The search starts from the current page, so the case means nothing unless the move
        // worked.
        ASSERT_EQ(window.currentPage(), c.from);
        // The count covers the whole report, whichever page the search starts from.
        ASSERT_EQ(window.find("иванов"), 2);
        EXPECT_EQ(window.currentHit(), c.hit) << "from page " << c.from + 1;
        EXPECT_EQ(window.currentPage(), c.page) << "from page " << c.from + 1;
    }
    // Past the last hit: the search goes round to the first.
    r.pages.append(r.pages[1]);
    // The page just added repeats page 1 and has no hit. From page 3 nothing follows, and the
    // search ends at hit 0.
    fr::PreviewWindow window(r, 127, pzDefault);
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.goToPage(3);
    ASSERT_EQ(window.find("иванов"), 2);
    EXPECT_EQ(window.currentHit(), 0);
}
