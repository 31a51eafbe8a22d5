// The designer on a blank page: each drawing tool makes its object where it is drawn, the canvas
// follows the paper and the bands, and after a preview (shown or failed) the keys go to the canvas
// again.
#include "engine/designer/designerpanel.h"
#include "engine/designer/designerwindow.h"
#include "engine/model/engineerror.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include "support/scriptedenginedialogs.h"
#include "support/reportfixture.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using fr::ObjectType;

namespace {

constexpr double kMarginLeft = 15;

class DesignerTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report.setDialogs(&dialogs);
        report.Template().page.marginLeft = kMarginLeft;
        report.Template().bands
            = { enginetest::band(fr::BandType::ReportTitle, 60, {}),
                enginetest::band(fr::BandType::MasterData, 10,
                                 { enginetest::text(0, 40, "[NAME]") }, "UserDataset") };
    }

    // A window shown at 1:1 with a 1 mm grid.
    void open(fr::DesignerWindow &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.canvas()->setZoom(1);
        window.canvas()->setGrid(1);
        window.canvas()->setSnap(true);
    }

    // The canvas point of a spot in the title band, in its millimetres.
    static QPoint at(fr::DesignerCanvas *canvas, QPointF mm)
    {
        const QRectF band = canvas->bandRect(0);
        const double k = canvas->pixelsPerMm();
        const double left = band.left() + kMarginLeft * k;
        return QPoint(qRound(left + mm.x() * k), qRound(band.top() + mm.y() * k));
    }

    // What the window does when the preview is closed or fails: closes a preview or a message
    // box as soon as it shows, keeping the box's text.
    void closeWhatShows(QWidget *parent, QString *boxText, bool *previewShown)
    {
        auto *timer = new QTimer(parent);
        QObject::connect(timer, &QTimer::timeout, parent, [=] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *preview = qobject_cast<fr::PreviewWindow *>(modal)) {
                *previewShown = true;
                preview->reject();
                timer->stop();
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                *boxText = box->windowTitle() + ": " + box->text();
                box->reject();
                timer->stop();
            }
        });
        timer->start(10);
    }

    TfrReport report;
    TfrUserDataset dataset { "UserDataset" };
    enginetest::TableSource source { report, dataset };
    ScriptedEngineDialogs dialogs;
};

} // namespace

TEST_F(DesignerTools, EachToolDrawsItsObjectWhereItIsDrawn)
{
    fr::DesignerWindow window(report);
    open(window);
    fr::DesignerCanvas *canvas = window.canvas();
    const struct
    {
        const char *action;
        ObjectType type;
        QPointF from, to;
        QRectF rect; // in the band, mm
    } cases[] = {
        { "ToolText", ObjectType::Text, { 10.2, 5.1 }, { 50, 12 }, { 10, 5, 40, 7 } },
        { "ToolLine", ObjectType::Line, { 10, 30 }, { 90.3, 30 }, { 10, 30, 80, 0 } },
        { "ToolRect", ObjectType::Rect, { 100, 20 }, { 150, 45 }, { 100, 20, 50, 25 } },
        { "ToolText", ObjectType::Text, { 120, 50 }, { 120, 50 }, { 120, 50, 40, 5 } },
    };
    int count = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        auto *tool = window.findChild<QAction *>(c.action);
        ASSERT_TRUE(tool);
        tool->trigger();
        const QPoint from = at(canvas, c.from), to = at(canvas, c.to);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        if (from != to) {
            QTest::mouseMove(canvas, from + (to - from) / 2);
            QTest::mouseMove(canvas, to);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        const QVector<fr::ReportObject> &objects = window.document()->report().bands[0].objects;
        ASSERT_EQ(objects.size(), ++count);
        EXPECT_EQ(objects.last().type, c.type);
        EXPECT_EQ(objects.last().rect, c.rect);
        // Its outline and handles are where it lies on the page.
        const QRectF shown = canvas->objectRect({ 0, count - 1 });
        EXPECT_LE((shown.topLeft() - QPointF(at(canvas, c.rect.topLeft()))).manhattanLength(), 2);
        EXPECT_LE(
            (shown.bottomRight() - QPointF(at(canvas, c.rect.bottomRight()))).manhattanLength(), 2);
        EXPECT_EQ(window.document()->selectedObjects(), (fr::ObjectRefs { { 0, count - 1 } }));
        EXPECT_EQ(canvas->tool(), fr::DesignerCanvas::Tool::Select) << "one object per tool use";
        EXPECT_TRUE(window.findChild<QAction *>("ToolSelect")->isChecked());
    }
    EXPECT_EQ(window.document()->undoStack()->count(), count);
}

TEST_F(DesignerTools, CanvasFollowsThePaperAndTheBands)
{
    fr::DesignerWindow window(report);
    open(window);
    fr::DesignerCanvas *canvas = window.canvas();
    const auto sizeOfFresh = [&] {
        fr::DesignerCanvas fresh(window.document());
        fresh.setZoom(1);
        return fresh.size();
    };
    const QSize portrait = canvas->size();
    EXPECT_EQ(portrait, sizeOfFresh());

    fr::ReportTemplate t = window.document()->report();
    t.page.landscape = true;
    window.document()->change(t, "Страница");
    EXPECT_GT(canvas->width(), portrait.width());
    EXPECT_EQ(canvas->size(), sizeOfFresh());

    t.bands[1].height = 400; // longer than the paper
    window.document()->change(t, "Высота полосы");
    EXPECT_GT(canvas->height(), portrait.height());
    EXPECT_EQ(canvas->size(), sizeOfFresh());
}

TEST_F(DesignerTools, KeysReachTheCanvasAfterAPreviewShownOrFailed)
{
    source.rows = { { { "NAME", "Иванов" } } };
    for (bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "failed" : "shown");
        report.OnGetValue = [&, fails](const QString &name, QVariant &value) {
            if (fails)
                throw fr::EngineError("Нет данных для " + name);
            value = source.rows[0].value(name);
        };
        fr::DesignerWindow window(report);
        open(window);
        window.document()->select({ { 1, 0 } });
        auto *field = window.panel()->findChild<QLineEdit *>();
        ASSERT_TRUE(field);
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));

        QString box;
        bool previewShown = false;
        closeWhatShows(&window, &box, &previewShown);
        window.preview();
        EXPECT_EQ(previewShown, !fails);
        // The failure is told through the report's dialogs, no box of Qt's of its own.
        EXPECT_EQ(box, "");
        QStringList told;
        for (const ScriptedEngineDialogs::Told &t : dialogs.told)
            told << t.caption + ": " + t.text;
        EXPECT_EQ(told, fails ? QStringList{ "Дизайнер отчёта: Нет данных для NAME" } : QStringList());
        dialogs.told.clear();
        // The window is active again once the modal box or preview has gone.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), window.canvas());

        // The arrow keys move the selection, by the grid or, with Ctrl, by a tenth of a mm.
        const QRectF before = window.document()->report().bands[1].objects[0].rect;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(window.document()->report().bands[1].objects[0].rect, before.translated(1, 0.1));
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// Each handle of a rectangle moves its own edges only, on the grid; a line's ends move alone;
// the object itself moves down as well as across.
TEST_F(DesignerTools, HandlesMoveTheirEdgesAndDragsGoEveryWay)
{
    using H = fr::DesignerCanvas::Handle;
    const QRectF box(50, 10, 40, 20);
    const QRectF line(20, 40, 60, 0);
    const struct
    {
        const char *what;
        bool isLine;
        int handle; // -1: the object's middle, a move
        double left, top, right, bottom; // expected change of each edge, mm
        bool shift = false; // a line kept level or upright
        QPointF drag { 3.3, 4.4 }; // mm
    } cases[] = {
        { "top left", false, H::TopLeft, 3, 4, 0, 0 },
        { "top", false, H::Top, 0, 4, 0, 0 },
        { "top right", false, H::TopRight, 0, 4, 3, 0 },
        { "right", false, H::Right, 0, 0, 3, 0 },
        { "bottom right", false, H::BottomRight, 0, 0, 3, 4 },
        { "bottom", false, H::Bottom, 0, 0, 0, 4 },
        { "bottom left", false, H::BottomLeft, 3, 0, 0, 4 },
        { "left", false, H::Left, 3, 0, 0, 0 },
        { "move", false, -1, 3, 4, 3, 4 },
        { "line start", true, H::LineStart, 3, 4, 0, 0 },
        { "line end", true, H::LineEnd, 0, 0, 3, 4 },
        { "line end kept level", true, H::LineEnd, 0, 0, 5, 0, true, { 5.2, 1.3 } },
        { "line start kept upright", true, H::LineStart, 60, -20, 0, 0, true, { 59.2, -19.6 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fr::ReportObject object;
        object.type = c.isLine ? ObjectType::Line : ObjectType::Rect;
        object.name = "Shape";
        object.rect = c.isLine ? line : box;
        report.Template().bands[0].objects = { object };
        fr::DesignerWindow window(report);
        open(window);
        fr::DesignerCanvas *canvas = window.canvas();
        window.document()->select({ { 0, 0 } });
        const QRectF shown = canvas->objectRect({ 0, 0 });
        const QPointF points[] = { shown.topLeft(),     { shown.center().x(), shown.top() },
                                   shown.topRight(),    { shown.right(), shown.center().y() },
                                   shown.bottomRight(), { shown.center().x(), shown.bottom() },
                                   shown.bottomLeft(),  { shown.left(), shown.center().y() },
                                   shown.topLeft(),     shown.bottomRight() };
        const QPoint from = (c.handle < 0 ? shown.center() : points[c.handle]).toPoint();
        const double k = canvas->pixelsPerMm();
        const QPoint to = from + QPoint(qRound(c.drag.x() * k), qRound(c.drag.y() * k));
        const Qt::KeyboardModifiers mods = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, from + QPoint(3, 3));
        // QTest's moves carry no keys: the move a user makes holding Shift, sent as Qt sends it.
        QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, mods);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, mods, to);
        const QRectF before = object.rect;
        const QRectF after = window.document()->report().bands[0].objects[0].rect;
        EXPECT_DOUBLE_EQ(after.left(), before.left() + c.left);
        EXPECT_DOUBLE_EQ(after.top(), before.top() + c.top);
        EXPECT_DOUBLE_EQ(after.right(), before.right() + c.right);
        EXPECT_DOUBLE_EQ(after.bottom(), before.bottom() + c.bottom);
        EXPECT_EQ(window.document()->undoStack()->count(), 1);
    }
}
