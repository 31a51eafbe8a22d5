// The designer window on a report loaded from a file: a round trip without edits leaves the file
// as it was, mouse and keys edit with the grid and undo, the panel edits the whole selection, the
// question before dropping changes, and a preview prepared from the edited template.
#include "engine/designer/designerpanel.h"
#include "engine/designer/designerwindow.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include "support/reportfixture.h"
#include "support/scriptedenginedialogs.h"
#include "support/testfiles.h"
#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// SOURCE_DIR has to be a string literal given by the build, as it is joined to the rest of the
// path at compile time. The tests save only to copies of this file.
const QString Shipped = QStringLiteral(SOURCE_DIR "/examples/workdir/templates/Ведомость.frf");

// GoogleTest makes a new fixture object for each test, so a file saved or a template changed by
// one test is never seen by the next.
class DesignerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scripted dialogs are set before the file is loaded, so anything the loading has to
        // tell is recorded and fails the check below instead of opening a box.
        report.setDialogs(&dialogs);
        path = dir.filePath("Ведомость.frf");
        ASSERT_TRUE(QFile::copy(Shipped, path));
        // The bytes are kept before a window exists; the tests that save compare the file with
        // them.
        original = contents(path);
        report.LoadFromFile(path);
        ASSERT_TRUE(dialogs.told.isEmpty()) << dialogs.texts().join('\n').toStdString();
    }

    // The first text object of the data band, and where its centre is on the canvas.
    fr::ObjectRef dataText(const fr::DesignerWindow &w) const
    {
        // The cast only lets a const window be asked for its document; the template is just read
        // here.
        const fr::ReportTemplate &t = const_cast<fr::DesignerWindow &>(w).document()->report();
        for (int b = 0; b < t.bands.size(); ++b) {
            if (t.bands[b].type == fr::BandType::MasterData)
                return { b, 0 };
        }
        // Without a data band the result is a default reference. The tests use it as an index
        // straight away, so they rely on the template having that band with its cells in it.
        return {};
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    // Declared before the report, and so destroyed after it: the report holds a pointer to these
    // dialogs.
    ScriptedEngineDialogs dialogs;
    TfrReport report;
};

} // namespace

// The comparison is of bytes, not of loaded templates, so a changed order, number format or
// encoding in the writer fails it too.
TEST_F(DesignerWindowTest, SavingWithoutEditsLeavesTheFileAsItWas)
{
    fr::DesignerWindow window(report);
    EXPECT_FALSE(window.document()->isModified());
    ASSERT_TRUE(window.save());
    EXPECT_EQ(contents(path), original);
}

TEST_F(DesignerWindowTest, DraggingMovesOnTheGridAsOneUndoStep)
{
    fr::DesignerWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    fr::DesignerCanvas *canvas = window.canvas();
    canvas->setZoom(1);
    const fr::ObjectRef ref = dataText(window);
    const QRectF before = window.document()->report().bands[ref.band].objects[ref.object].rect;
    const QPoint from = canvas->objectRect(ref).center().toPoint();
    const double k = canvas->pixelsPerMm();
    // 10.3 mm is deliberately off the grid: the object has to land 10 mm further on. The drag is
    // level, so the top must stay exactly where it was.
    const QPoint to = from + QPoint(qRound(10.3 * k), 0);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from + QPoint(5, 0));
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    const QRectF after = window.document()->report().bands[ref.band].objects[ref.object].rect;
    EXPECT_DOUBLE_EQ(after.x(), before.x() + 10) << "snapped to the 1 mm grid";
    EXPECT_DOUBLE_EQ(after.y(), before.y());
    // The press, both moves and the release together may leave a single entry, or one undo would
    // take back only a piece of the drag.
    EXPECT_EQ(window.document()->undoStack()->count(), 1);
    // Qt matches a window's shortcuts only while that window is active, so Ctrl+Z waits for the
    // activation.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    // The window edits a document of its own and the report keeps the loaded template until a
    // save, which makes report.Template() the unedited state to compare with.
    EXPECT_EQ(window.document()->report(), report.Template());
}

TEST_F(DesignerWindowTest, LeftHandleDragMovesOnlyTheLeftEdge)
{
    fr::DesignerWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    fr::DesignerCanvas *canvas = window.canvas();
    canvas->setZoom(1);
    const fr::ObjectRef ref = dataText(window);
    window.document()->select({ ref });
    const QRectF before = window.document()->report().bands[ref.band].objects[ref.object].rect;
    const QRectF shown = canvas->objectRect(ref);
    // The middle of the left edge, where the left handle is. Aiming at a corner would move the top
    // or the bottom as well.
    const QPoint from(qRound(shown.left()), qRound(shown.center().y()));
    const QPoint to = from + QPoint(qRound(3.3 * canvas->pixelsPerMm()), 0);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from + QPoint(5, 0));
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    const QRectF after = window.document()->report().bands[ref.band].objects[ref.object].rect;
    // 3.3 mm snaps to 3 and the right edge stays, so the object gets narrower: one from 10 to 50
    // mm would now run from 13 to 50.
    EXPECT_DOUBLE_EQ(after.left(), before.left() + 3);
    EXPECT_DOUBLE_EQ(after.right(), before.right());
    EXPECT_DOUBLE_EQ(after.top(), before.top());
    EXPECT_DOUBLE_EQ(after.bottom(), before.bottom());
}

TEST_F(DesignerWindowTest, ArrowKeysMoveAndResizeDeleteRemoves)
{
    fr::DesignerWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const fr::ObjectRef ref = dataText(window);
    window.document()->select({ ref });
    window.canvas()->setFocus();
    const QRectF before = window.document()->report().bands[ref.band].objects[ref.object].rect;
    // A plain arrow moves by one grid step and Shift with an arrow changes the size, so two
    // presses to the right and one Shift+Down give x + 2 and height + 1.
    QTest::keyClick(window.canvas(), Qt::Key_Right);
    QTest::keyClick(window.canvas(), Qt::Key_Right);
    QTest::keyClick(window.canvas(), Qt::Key_Down, Qt::ShiftModifier);
    const QRectF after = window.document()->report().bands[ref.band].objects[ref.object].rect;
    EXPECT_EQ(after, QRectF(before.x() + 2, before.y(), before.width(), before.height() + 1));
    const qsizetype count = window.document()->report().bands[ref.band].objects.size();
    QTest::keyClick(window.canvas(), Qt::Key_Delete);
    EXPECT_EQ(window.document()->report().bands[ref.band].objects.size(), count - 1);
    // The loop does not depend on how many entries the key presses made, as repeated moves may or
    // may not be joined into one. Back at the start the document must also count as unmodified,
    // not merely look the same.
    QUndoStack *undo = window.document()->undoStack();
    while (undo->canUndo())
        undo->undo();
    EXPECT_EQ(window.document()->report(), report.Template());
    EXPECT_FALSE(window.document()->isModified());
}

TEST_F(DesignerWindowTest, PanelEditsEverySelectedObjectAtOnce)
{
    fr::DesignerWindow window(report);
    const fr::ObjectRef first = dataText(window);
    // The test needs three neighbouring cells in the data band: two to select and the one after
    // them to show that an unselected object is left alone.
    const fr::ObjectRef second { first.band, first.object + 1 };
    window.document()->select({ first, second });
    window.panel()->apply("font.italic", true);
    // A reference into the document's template, read only before the undo below replaces what it
    // refers to.
    const fr::Band &band = window.document()->report().bands[first.band];
    EXPECT_TRUE(band.objects[first.object].font.italic);
    EXPECT_TRUE(band.objects[second.object].font.italic);
    EXPECT_FALSE(band.objects[second.object + 1].font.italic);
    // A single undo has to restore both objects, so the edit of a selection is one entry and not
    // one for each object.
    window.document()->undoStack()->undo();
    EXPECT_EQ(window.document()->report(), report.Template());
}

TEST_F(DesignerWindowTest, NewBandsAndObjectsAndInsertedReferences)
{
    fr::DesignerWindow window(report);
    // The calls build on the selection each one leaves: the new band is selected, the new object
    // goes into that band and is selected in turn, and the reference goes into that object.
    window.addBand(fr::BandType::MasterFooter);
    const int footer = window.document()->selectedBand();
    ASSERT_GE(footer, 0);
    // The footer is put directly after the data band, not at the end of the list or at the place
    // of the selection.
    EXPECT_EQ(window.document()->report().bands[footer - 1].type, fr::BandType::MasterData);
    window.addObject(fr::ObjectType::Text);
    ASSERT_EQ(window.document()->selectedObjects().size(), 1);
    window.insertReference("[PAGE#]");
    const fr::ObjectRef ref = window.document()->selectedObjects().first();
    EXPECT_EQ(ref.band, footer);
    // A new text object starts with the text "Текст", and an inserted reference is added at its
    // end instead of replacing it.
    EXPECT_EQ(window.document()->report().bands[footer].objects[ref.object].text, "Текст[PAGE#]");
}

TEST_F(DesignerWindowTest, DroppingChangesAsksFirst)
{
    // For each answer, whether the window goes away and whether the file on disk differs
    // afterwards.
    const struct
    {
        fr::EngineDialogs::SaveAnswer answer;
        bool closes;
        bool fileChanged;
    } cases[] = { { fr::EngineDialogs::SaveAnswer::Cancel, false, false },
                  { fr::EngineDialogs::SaveAnswer::Discard, true, false },
                  { fr::EngineDialogs::SaveAnswer::Save, true, true } };
    // The file is put back for each case but the report is not loaded again. Save therefore comes
    // last: it leaves a left margin of 25 in the template, and a case after it would start from
    // that and have nothing to change.
    for (const auto &c : cases) {
        ASSERT_TRUE(QFile::remove(path) && QFile::copy(Shipped, path));
        fr::DesignerWindow window(report);
        // The dialogs are shared by the cases, so the questions are cleared to count those of this
        // case only.
        dialogs.questions.clear();
        dialogs.answerSave(c.answer);
        window.show();
        window.panel()->apply("marginLeft", 25.0);
        window.reject();
        const QStringList &asked = dialogs.questions;
        EXPECT_EQ(asked.size(), 1);
        // value(0) gives an empty string when nothing was asked, so a missing question shows as a
        // failed check and not as a crash.
        EXPECT_TRUE(asked.value(0).contains("Ведомость.frf")) << asked.value(0).toStdString();
        EXPECT_EQ(!window.isVisible(), c.closes) << int(c.answer);
        EXPECT_EQ(contents(path) != original, c.fileChanged) << int(c.answer);
        // After Cancel the window is still open with its edit pending, so there is no outcome to
        // check. Otherwise the margin is 25 when saved and the template's own 15 when discarded.
        if (c.closes)
            EXPECT_EQ(report.Template().page.marginLeft, c.fileChanged ? 25.0 : 15.0)
                << "the report holds what its file holds";
    }
}

TEST_F(DesignerWindowTest, SaveAsAsksTheReportsDialogsForTheFile)
{
    fr::DesignerWindow window(report);
    const QString other = dir.filePath("другой.frf");
    // Cancelled: nothing is written.
    EXPECT_FALSE(window.saveAs());
    dialogs.answerSaveFile(other);
    EXPECT_TRUE(window.saveAs());
    // Both calls are recorded, the cancelled one included, so index 1 is the second. It still
    // offers the original path, as the cancelled call changed nothing.
    ASSERT_EQ(dialogs.fileAsks.size(), 2);
    EXPECT_EQ(dialogs.fileAsks[1].current, path);
    EXPECT_EQ(dialogs.fileAsks[1].filters, QStringList { "Шаблоны отчётов (*.frf)" });
    // Nothing was edited, so the file under the new name has the same bytes as the first one.
    EXPECT_EQ(contents(other), original);
    // A file that cannot be written is told as a failure.
    dialogs.answerSaveFile(dir.filePath("нет/такой.frf"));
    // The folder "нет" does not exist in the temporary directory, so the file cannot be created.
    // One message in the whole test also means that cancelling was not told as a failure.
    EXPECT_FALSE(window.saveAs());
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_EQ(dialogs.told[0].kind, fr::EngineDialogs::Message::Failure);
}

TEST_F(DesignerWindowTest, PreviewUsesTheEditedTemplateAndTheProgramsData)
{
    TfrUserDataset dataset("UserDataset");
    // Supplies the rows below as the program would, through the report's and the dataset's
    // callbacks, and keeps a log of the calls.
    enginetest::TableSource source(report, dataset);
    source.rows = { { { "T_LAST_NAME", "Иванов" } }, { { "T_LAST_NAME", "Петрова" } } };
    fr::DesignerWindow window(report);
    {
        // The edit goes through a copy of the whole template, handed back with change(); this is
        // how the document gets to record it for undo.
        fr::ReportTemplate t = window.document()->report();
        const fr::ObjectRef ref = dataText(window);
        // Number and name stand in one text so that the check covers their pairing: the first row
        // must give №1 with Иванов, the second №2 with Петрова.
        t.bands[ref.band].objects[ref.object].text = "№[LINE#]:[T_LAST_NAME]";
        window.document()->change(t, "Текст");
    }
    QStringList shown;
    // preview() does not return until its window is closed. The timer still fires in the event
    // loop of that window, and so can read the preview and close it from inside the call.
    auto *timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, &window, [&shown, timer] {
        if (auto *preview = qobject_cast<fr::PreviewWindow *>(QApplication::activeModalWidget())) {
            timer->stop();
            // The texts are copied out before the preview is rejected, while its report is certain
            // to be there.
            shown = enginetest::allTexts(preview->report());
            preview->reject();
        }
    });
    timer->start(10);
    window.preview();
    EXPECT_TRUE(shown.contains("№1:Иванов")) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains("№2:Петрова"));
    // The log shows that the preview walked the program's own dataset and did not make up rows of
    // its own.
    EXPECT_TRUE(source.calls.contains("First"));
}

TEST_F(DesignerWindowTest, AReferenceDroppedOnThePageGoesIntoATextOrANewOne)
{
    fr::DesignerWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    fr::DesignerCanvas *canvas = window.canvas();
    const fr::ObjectRef ref = dataText(window);
    const QString before = window.document()->report().bands[ref.band].objects[ref.object].text;
    // dropText() takes a point of the canvas in pixels, not millimetres. On a text object the
    // reference is added to the end of its text.
    ASSERT_TRUE(canvas->dropText("[DATE]", canvas->objectRect(ref).center()));
    EXPECT_EQ(window.document()->report().bands[ref.band].objects[ref.object].text,
              before + "[DATE]");

    const int title = 0;
    // Taken before the drop, the count is also the index the new object will have: with 4 objects
    // there, the new one is number 4 counted from 0.
    const qsizetype count = window.document()->report().bands[title].objects.size();
    const QRectF band = canvas->bandRect(title);
    ASSERT_TRUE(canvas->dropText("[TIME]", QPointF(band.right() - 5, band.bottom() - 2)));
    const fr::Band &after = window.document()->report().bands[title];
    ASSERT_EQ(after.objects.size(), count + 1);
    EXPECT_EQ(after.objects.last().text, "[TIME]");
    EXPECT_EQ(window.document()->selectedObjects(), (fr::ObjectRefs { { title, int(count) } }));
    EXPECT_FALSE(canvas->dropText("[TIME]", QPointF(2, 2))) << "outside every band";
}

TEST_F(DesignerWindowTest, CopyAndPasteMakeRenamedCopiesInOneStep)
{
    fr::DesignerWindow window(report);
    const fr::ObjectRef first = dataText(window);
    const fr::ObjectRef second { first.band, first.object + 1 };
    window.document()->select({ first, second });
    window.copySelection();
    // Pasting goes into the selected band, so the title band is selected between copying and
    // pasting.
    window.document()->selectBand(0);
    window.paste();
    const fr::Band &title = window.document()->report().bands[0];
    const fr::Band &data = window.document()->report().bands[first.band];
    ASSERT_EQ(title.objects.size(), report.Template().bands[0].objects.size() + 2);
    // Pasted objects are added at the end in the order they were copied, so the copy of the first
    // cell is the last but one.
    const fr::ReportObject &copy = title.objects[title.objects.size() - 2];
    EXPECT_EQ(copy.text, data.objects[first.object].text);
    EXPECT_EQ(copy.rect, data.objects[first.object].rect) << "another band: same place";
    // The copies must not share a name with their originals, which are still in the template.
    EXPECT_NE(copy.name, data.objects[first.object].name);
    EXPECT_EQ(window.document()->selectedObjects().size(), 2);
    window.document()->undoStack()->undo();
    EXPECT_EQ(window.document()->report(), report.Template());
}

TEST_F(DesignerWindowTest, PanelTextCommitsWhenTheFocusLeavesAndNeverIntoANewSelection)
{
    fr::DesignerWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Focus moves between widgets only in the active window, and the panel commits its text when
    // the focus leaves the editor.
    QApplication::setActiveWindow(&window);
    const fr::ObjectRef ref = dataText(window);
    window.document()->select({ ref });
    auto *edit = qobject_cast<QPlainTextEdit *>(window.panel()->editor("text"));
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->setPlainText("[T_ACCOUNT]!");
    window.canvas()->setFocus();
    EXPECT_EQ(window.document()->report().bands[ref.band].objects[ref.object].text, "[T_ACCOUNT]!");

    // The editor is looked up again because the commit may have made the panel build its editors
    // anew, which would leave the old pointer dangling.
    auto *again = qobject_cast<QPlainTextEdit *>(window.panel()->editor("text"));
    again->setFocus();
    again->setPlainText("не сюда");
    // A copy, not a reference: a reference would follow the document and the comparison below
    // would hold whatever had changed.
    const fr::ReportTemplate before = window.document()->report();
    window.document()->select({ { ref.band, ref.object + 1 } }); // same kind: editors stay
    EXPECT_EQ(window.document()->report(), before) << "a selection change commits nothing";
    // The editor now stands for the second object while the typed text was meant for the first, so
    // losing the focus must not write it there.
    window.canvas()->setFocus();
    EXPECT_EQ(window.document()->report().bands[ref.band].objects[ref.object + 1].text,
              before.bands[ref.band].objects[ref.object + 1].text)
        << "typing meant for one object never lands in the next";
}

// Each template gets a report, a window and a folder of its own, so the fixture with its single
// loaded file is not used.
TEST(DesignerShippedTemplates, EachRoundTripsThroughTheDesignerUnchanged)
{
    // Kept outside the loop so that it outlives every report using it, and so that the check at
    // the end covers messages from all the templates.
    ScriptedEngineDialogs dialogs;
    const QStringList shipped = enginetest::shippedTemplates();
    // With an empty list the loop would run zero times and the test would pass without having
    // checked a file.
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString &name : shipped) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("t.frf");
        ASSERT_TRUE(QFile::copy(name, path));
        const QByteArray original = contents(path);
        TfrReport report;
        report.setDialogs(&dialogs);
        report.LoadFromFile(path);
        fr::DesignerWindow window(report);
        ASSERT_TRUE(window.save());
        EXPECT_EQ(contents(path), original);
    }
    EXPECT_TRUE(dialogs.told.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

TEST_F(DesignerWindowTest, BandEdgeDragResizesAndARubberBandSelectsSeveral)
{
    fr::DesignerWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    fr::DesignerCanvas *canvas = window.canvas();
    canvas->setZoom(1);
    const int data = dataText(window).band;
    const double k = canvas->pixelsPerMm();
    const double height = window.document()->report().bands[data].height;
    const QRectF band = canvas->bandRect(data);
    // A point on the band's lower edge, just inside its left end. The vertical position must be
    // exact, as it is the edge that is dragged and not the band's inside.
    const QPoint edge(int(band.left() + 3), qRound(band.bottom()));
    const QPoint lower = edge + QPoint(0, qRound(4.2 * k));
    QTest::mousePress(canvas, Qt::LeftButton, {}, edge);
    QTest::mouseMove(canvas, lower);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, lower);
    // The drag of 4.2 mm snaps to 4, so the height of a band follows the grid as objects do.
    EXPECT_DOUBLE_EQ(window.document()->report().bands[data].height, height + 4);
    EXPECT_EQ(window.document()->selectedBand(), data);

    // From the left margin across the first two cells of the data row.
    const QRectF first = canvas->objectRect({ data, 0 });
    // The rectangle ends at the centre of the second cell and begins below the top of the first,
    // so it encloses neither completely: touching an object is enough to select it.
    const QRectF second = canvas->objectRect({ data, 1 });
    const QPoint from(int(first.left() - 4), int(first.top() + 3));
    const QPoint to(int(second.center().x()), int(second.center().y()));
    // The press has to be outside the objects, four pixels left of the first cell; on a cell it
    // would start moving that cell instead.
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    EXPECT_EQ(window.document()->selectedObjects(), (fr::ObjectRefs { { data, 0 }, { data, 1 } }));
}

TEST_F(DesignerWindowTest, SelectAllTakesEveryObjectAndTheGridShowsItsDots)
{
    fr::DesignerWindow window(report);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The action is found by its object name, so renaming it in the window breaks this test while
    // changing its visible caption does not.
    auto *selectAll = window.findChild<QAction *>("ActionSelectAll");
    ASSERT_NE(selectAll, nullptr);
    selectAll->trigger();
    int objects = 0;
    for (const fr::Band &b : window.document()->report().bands)
        objects += b.objects.size();
    // Guards the comparison after it, which would also hold for a template without objects, zero
    // against zero.
    EXPECT_GT(objects, 10);
    EXPECT_EQ(window.document()->selectedObjects().size(), objects);

    // The grid's dots are there while the grid is shown and gone without it; at this zoom every
    // millimetre of the grid is far enough apart to get its dot.
    window.canvas()->setZoom(2);
    // States the spacing the test relies on: with less than 6 pixels from one grid line to the
    // next, dots might be left out and the count below would mean nothing.
    ASSERT_GE(window.canvas()->pixelsPerMm() * window.canvas()->grid(), 6);
    auto *showGrid = window.findChild<QAction *>("ActionShowGrid");
    ASSERT_NE(showGrid, nullptr);
    // The grid may be on or off at the start. It is switched on here if needed, so the trigger
    // after the first picture surely switches it off.
    if (!showGrid->isChecked())
        showGrid->trigger();
    const QImage withGrid = window.canvas()->grab().toImage();
    showGrid->trigger();
    const QImage without = window.canvas()->grab().toImage();
    // The pixels are compared by the same coordinates in both pictures, so the sizes have to match
    // before the loop.
    ASSERT_EQ(withGrid.size(), without.size());
    int dots = 0;
    for (int y = 0; y < withGrid.height(); ++y)
        for (int x = 0; x < withGrid.width(); ++x)
            dots += withGrid.pixel(x, y) != without.pixel(x, y);
    // Only the grid was switched between the pictures, so the pixels that differ are its dots; the
    // limit is kept low so as not to depend on their exact number.
    EXPECT_GT(dots, 20);
}
