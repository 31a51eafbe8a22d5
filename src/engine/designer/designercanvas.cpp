// Painting reads the document's template (or the drag's preview of it); gestures build a changed
// copy with the edit functions and hand it to the document once, on release.
#include "engine/designer/designercanvas.h"
#include "engine/layout/textfit.h"
#include "engine/output/render.h"
#include "engine/windows/zoomsteps.h"
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace fr {

namespace {

// The gutter and margins are plain pixels and do not scale with the zoom, so the paper's left edge
// stays at x = 118 + 16 = 134 however large the paper gets. paperOrigin(), relayout() and
// fitWidthZoom() all count on the same two values.
constexpr double Gutter = 118; // px, the band labels' column left of the paper
constexpr double Margin = 16; // px around the paper
constexpr double HandleSize = 7;
constexpr double EdgeGrip = 4; // px either side of a band's bottom edge

QColor bandTint(BandType type)
{
    switch (type) {
    case BandType::ReportTitle:
    case BandType::ReportSummary:
        return QColor(0xe8, 0xf1, 0xfb);
    case BandType::PageHeader:
    case BandType::PageFooter:
        return QColor(0xf0, 0xee, 0xf8);
    case BandType::ColumnHeader:
        return QColor(0xfb, 0xf3, 0xe4);
    case BandType::MasterData:
        return QColor(0xe9, 0xf6, 0xea);
    case BandType::MasterFooter:
        return QColor(0xf5, 0xf5, 0xe6);
    }
    return Qt::white;
}

// Projects p onto the line through a and b as a fraction t of its length, then clamps t to 0..1 so
// that beyond an end the distance runs to that end. With a = (0, 0), b = (10, 0) and p = (13, 4),
// t is 1.3, clamped to 1, and the result is 5. A zero-length segment would divide by zero, so it
// uses t = 0, the distance to a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p - a).x() * d.x() + (p - a).y() * d.y()) / len2 : 0;
    t = qBound(0.0, t, 1.0);
    const QPointF q = a + t * d - p;
    return std::sqrt(q.x() * q.x() + q.y() * q.y());
}

} // namespace

DesignerCanvas::DesignerCanvas(DesignerDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("DesignerCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and neither the hover cursor
    // nor positionChanged would follow a free pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(document, &DesignerDocument::changed, this, [this] {
        relayout();
        update();
    });
    // Selecting does not alter the page's size, so a repaint is enough here, while a changed
    // document also needs relayout().
    connect(document, &DesignerDocument::selectionChanged, this, [this] { update(); });
    relayout();
}

void DesignerCanvas::setZoom(double zoom)
{
    m_zoom = boundedZoom(zoom);
    relayout();
    update();
}

// The floor of 0.1 mm matters to drawBands(), which multiplies the step until the dots are far
// enough apart: a step of zero would loop there for ever.
void DesignerCanvas::setGrid(double mm)
{
    m_grid = qMax(0.1, mm);
    update();
}

void DesignerCanvas::setPaperView(bool on)
{
    m_paperView = on;
    update();
}

void DesignerCanvas::setShowGrid(bool on)
{
    m_showGrid = on;
    update();
}

void DesignerCanvas::setTool(Tool tool)
{
    m_tool = tool;
    setCursor(tool == Tool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Takes the fixed pixels (gutter, both margins, 4 to spare) off the width and divides by the
// paper's width at zoom 1. At 96 dpi a 210 mm paper is about 794 px, so a view of 944 px leaves
// 790 and gives a zoom just under 1. The result is held within 0.25..2 and is only returned; the
// caller has to pass it to setZoom().
double DesignerCanvas::fitWidthZoom(int width) const
{
    const double paper = pageSizeMm(m_document->report().page).width() * logicalDpiX() / 25.4;
    return qBound(0.25, (width - Gutter - 2 * Margin - 4) / paper, 2.0);
}

// The one scale for painting and hit tests: about 3.78 px per mm at zoom 1 on a 96 dpi screen.
double DesignerCanvas::pixelsPerMm() const
{
    return m_zoom * logicalDpiX() / 25.4;
}

QPointF DesignerCanvas::paperOrigin() const
{
    return QPointF(Gutter + Margin, Margin);
}

// The hit tests, rectangles and painting go through here, so during a move or resize they agree on
// the preview. Rubber and Create change no template until release and keep reading the document.
// mousePressEvent() fills m_dragTemplate before it sets m_drag, so the preview is never one left
// from an earlier gesture.
const ReportTemplate &DesignerCanvas::shown() const
{
    return m_drag == Drag::None || m_drag == Drag::Rubber || m_drag == Drag::Create
        ? m_document->report()
        : m_dragTemplate;
}

// The widget is as tall as the sheet or as the bands plus 20 mm, whichever is more: with a 297 mm
// sheet and 290 mm used, the height is 310 mm plus the margins. It measures the document's
// template, not the preview. Call it whenever the zoom or the template changes.
void DesignerCanvas::relayout()
{
    const ReportTemplate &report = m_document->report();
    const QSizeF paper = pageSizeMm(report.page);
    double used = report.page.marginTop + report.page.marginBottom;
    for (const Band &band : report.bands)
        used += band.height;
    const double k = pixelsPerMm();
    setFixedSize(int(Gutter + 2 * Margin + paper.width() * k),
                 int(2 * Margin + qMax(paper.height(), used + 20) * k));
}

// The band spans the full paper width, page margins included; vertically it starts below the top
// margin at its offset from bandTops(). An index out of range gives a null rectangle, which
// bandLabelRect() passes on.
QRectF DesignerCanvas::bandRect(int band) const
{
    const ReportTemplate &report = shown();
    if (band < 0 || band >= report.bands.size())
        return {};
    const double k = pixelsPerMm();
    const QVector<double> tops = bandTops(report);
    const QSizeF paper = pageSizeMm(report.page);
    const QPointF o = paperOrigin();
    return QRectF(o.x(), o.y() + (report.page.marginTop + tops[band]) * k, paper.width() * k,
                  report.bands[band].height * k);
}

QRectF DesignerCanvas::bandLabelRect(int band) const
{
    const QRectF r = bandRect(band);
    return r.isNull() ? r : QRectF(4, r.top(), Gutter - 8, r.height());
}

// Objects are stored in millimetres from the left page margin and the top of their band. At 4 px
// per mm, with a left margin of 10 and x = 5, the left edge is at 134 + 15 * 4 = 194. The
// rectangle is not normalized, because the signs of a line's width and height tell which way it
// runs; callers that need a plain box normalize it themselves.
QRectF DesignerCanvas::objectRect(const ObjectRef &ref) const
{
    const ReportTemplate &report = shown();
    if (!isValid(report, ref))
        return {};
    const double k = pixelsPerMm();
    const QRectF band = bandRect(ref.band);
    const QRectF r = report.bands[ref.band].objects[ref.object].rect;
    return QRectF(band.left() + (report.page.marginLeft + r.x()) * k, band.top() + r.y() * k,
                  r.width() * k, r.height() * k);
}

// The top edge belongs to a band and the bottom edge does not, so a point on a shared edge falls
// in the lower band only. The range in x begins at 0, so the label column counts as part of its
// band, and a band of zero height is never found.
int DesignerCanvas::bandAt(QPointF pos) const
{
    for (int i = 0; i < shown().bands.size(); ++i) {
        const QRectF r = bandRect(i);
        if (pos.y() >= r.top() && pos.y() < r.bottom() && pos.x() >= 0 && pos.x() <= r.right())
            return i;
    }
    return -1;
}

ObjectRef DesignerCanvas::objectAt(QPointF pos) const
{
    const ReportTemplate &report = shown();
    const double slop = 4;
    // Topmost first: later objects are painted over earlier ones.
    for (int b = int(report.bands.size()) - 1; b >= 0; --b) {
        const QVector<ReportObject> &objects = report.bands[b].objects;
        for (int o = int(objects.size()) - 1; o >= 0; --o) {
            const QRectF r = objectRect({ b, o });
            // A diagonal line's box is mostly empty, so a line is hit by distance, within 4 px,
            // and not by its rectangle. Other objects are hit up to 2 px outside their box, which
            // keeps very thin ones within reach.
            if (objects[o].type == ObjectType::Line) {
                if (distanceToSegment(pos, r.topLeft(), r.bottomRight()) <= slop)
                    return { b, o };
            } else if (r.normalized().adjusted(-2, -2, 2, 2).contains(pos)) {
                return { b, o };
            }
        }
    }
    return {};
}

// The inverse of objectRect(). x is negative in the left page margin and in the label column, y is
// negative above the band, and callers that create objects clamp what they can't use. The band
// must exist.
QPointF DesignerCanvas::toBandMm(int band, QPointF pos) const
{
    const QRectF r = bandRect(band);
    const double k = pixelsPerMm();
    return QPointF((pos.x() - r.left()) / k - shown().page.marginLeft, (pos.y() - r.top()) / k);
}

// With snapping off, values still round to a tenth of a millimetre, so 12.34 becomes 12.3 and
// stored positions carry no pixel noise.
double DesignerCanvas::snapMm(double v) const
{
    return m_snap ? snapToGrid(v, m_grid) : std::round(v * 10) / 10;
}

// The result is indexed by Handle and has ten entries; those that don't apply to the object's type
// stay null, and both handleAt() and paintEvent() skip null ones. The reference must be valid for
// shown(), since the objects are indexed without a check.
QVector<QRectF> DesignerCanvas::handleRects(const ObjectRef &ref) const
{
    const QRectF r = objectRect(ref);
    auto box = [](QPointF c) {
        return QRectF(c.x() - HandleSize / 2, c.y() - HandleSize / 2, HandleSize, HandleSize);
    };
    QVector<QRectF> rects(LineEnd + 1);
    // A line has handles at its two ends only, taken from the rectangle before normalizing so that
    // LineStart stays on the start even when the line runs up or to the left.
    if (shown().bands[ref.band].objects[ref.object].type == ObjectType::Line) {
        rects[LineStart] = box(r.topLeft());
        rects[LineEnd] = box(r.bottomRight());
        return rects;
    }
    const QRectF n = r.normalized();
    rects[TopLeft] = box(n.topLeft());
    rects[Top] = box(QPointF(n.center().x(), n.top()));
    rects[TopRight] = box(n.topRight());
    rects[Right] = box(QPointF(n.right(), n.center().y()));
    rects[BottomRight] = box(n.bottomRight());
    rects[Bottom] = box(QPointF(n.center().x(), n.bottom()));
    rects[BottomLeft] = box(n.bottomLeft());
    rects[Left] = box(QPointF(n.left(), n.center().y()));
    return rects;
}

// Handles exist only while exactly one object is selected. Each is hit 2 px beyond its drawn
// square, and where the handles of a small object overlap, the first in enum order wins.
DesignerCanvas::Handle DesignerCanvas::handleAt(QPointF pos) const
{
    const ObjectRefs &sel = m_document->selectedObjects();
    if (sel.size() != 1 || !isValid(shown(), sel.first()))
        return NoHandle;
    const QVector<QRectF> rects = handleRects(sel.first());
    for (int h = 0; h < rects.size(); ++h) {
        if (!rects[h].isNull() && rects[h].adjusted(-2, -2, 2, 2).contains(pos))
            return Handle(h);
    }
    return NoHandle;
}

int DesignerCanvas::bandEdgeAt(QPointF pos) const
{
    for (int i = 0; i < shown().bands.size(); ++i) {
        const QRectF r = bandRect(i);
        // Mostly above the edge: the top pixels of the next band stay with its own objects.
        if (pos.y() >= r.bottom() - EdgeGrip && pos.y() <= r.bottom() + 1 && pos.x() >= 0
            && pos.x() <= r.right())
            return i;
    }
    return -1;
}

// Tries handle, object and band edge in the same order as mousePressEvent(), so the cursor
// announces what a press would start. Change the two together.
void DesignerCanvas::updateHoverCursor(QPointF pos)
{
    if (m_tool != Tool::Select) {
        setCursor(Qt::CrossCursor);
        return;
    }
    switch (handleAt(pos)) {
    case TopLeft:
    case BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        return;
    case TopRight:
    case BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        return;
    case Top:
    case Bottom:
        setCursor(Qt::SizeVerCursor);
        return;
    case Left:
    case Right:
        setCursor(Qt::SizeHorCursor);
        return;
    case LineStart:
    case LineEnd:
        setCursor(Qt::CrossCursor);
        return;
    case NoHandle:
        break;
    }
    if (isValid(shown(), objectAt(pos)))
        setCursor(Qt::SizeAllCursor);
    else if (bandEdgeAt(pos) >= 0)
        setCursor(Qt::SplitVCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    m_pressPos = pos;
    // Copied before the kind of drag is known, so that a press released without any move still has
    // a complete template to show and to hand over.
    m_dragTemplate = m_document->report();
    const bool toggle = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);

    if (m_tool != Tool::Select) {
        // Drawing starts only over a band, because the new object needs one to belong to. A press
        // elsewhere leaves m_drag at None and the tool active.
        m_dragBand = bandAt(pos);
        if (m_dragBand >= 0) {
            m_drag = Drag::Create;
            m_rubber = QRectF(pos, pos);
        }
        return;
    }
    // Handles come first because they stick out past their object and may lie over a neighbour. A
    // handle found also means that exactly one valid object is selected, which the first() below
    // depends on.
    const Handle handle = handleAt(pos);
    if (handle != NoHandle) {
        m_drag = Drag::Resize;
        m_handle = handle;
        const ObjectRef ref = m_document->selectedObjects().first();
        m_dragOriginal = m_document->report().bands[ref.band].objects[ref.object].rect;
        m_dragSelection = { ref };
        return;
    }
    // Objects come before band edges: a row's cells reach its bottom, and the edge stays
    // reachable in the margins beside them.
    const ObjectRef hit = objectAt(pos);
    const int edge = isValid(m_document->report(), hit) ? -1 : bandEdgeAt(pos);
    if (edge >= 0) {
        m_drag = Drag::BandResize;
        m_dragBand = edge;
        m_dragOriginal = QRectF(0, 0, m_document->report().bands[edge].height, 0);
        m_document->selectBand(edge);
        return;
    }
    if (isValid(m_document->report(), hit)) {
        ObjectRefs sel = m_document->selectedObjects();
        if (toggle) {
            // With Ctrl or Shift the press only adds the object to the selection or takes it out,
            // and no drag begins.
            if (sel.contains(hit))
                sel.removeAll(hit);
            else
                sel.append(hit);
            m_document->select(sel);
            return;
        }
        // Pressing an object that is already selected keeps the whole selection, so a group can be
        // dragged by any of its members. Pressing another one replaces the selection first, and
        // the drag then takes the new one.
        if (!sel.contains(hit))
            m_document->select({ hit });
        m_drag = Drag::Move;
        m_dragSelection = m_document->selectedObjects();
        // The first selected object, not necessarily the one pressed, is the anchor that
        // mouseMoveEvent() snaps to the grid.
        const ObjectRef first = m_dragSelection.first();
        m_dragOriginal
            = m_document->report().bands[first.band].objects[first.object].rect.normalized();
        return;
    }
    const int band = bandAt(pos);
    // A press on a label selects the band and starts no rubber rectangle; anywhere else on empty
    // ground does both.
    if (band >= 0 && bandLabelRect(band).contains(pos)) {
        m_document->selectBand(band);
        return;
    }
    m_drag = Drag::Rubber;
    m_dragBand = band;
    m_rubber = QRectF(pos, pos);
    // With Ctrl or Shift the selection stays as it is, so that the release can add the caught
    // objects to it. Outside the bands, the band passed on is -1.
    if (!toggle)
        m_document->selectBand(band);
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const double k = pixelsPerMm();
    const int band = bandAt(pos);
    Q_EMIT positionChanged(band >= 0 ? toBandMm(band, pos) : QPointF(), band);
    // The distance since the press, in millimetres. Each move applies this whole distance to the
    // document's template, not to the last preview, so rounding doesn't build up and bringing the
    // pointer back restores the start.
    const QPointF d = (pos - m_pressPos) / k;
    const ReportTemplate &base = m_document->report();
    switch (m_drag) {
    case Drag::None:
        updateHoverCursor(pos);
        return;
    case Drag::Move: {
        // The first object's corner lands on the grid; the others keep their distances to it.
        const double dx = snapMm(m_dragOriginal.left() + d.x()) - m_dragOriginal.left();
        const double dy = snapMm(m_dragOriginal.top() + d.y()) - m_dragOriginal.top();
        m_dragTemplate = moveObjects(base, m_dragSelection, dx, dy);
        break;
    }
    case Drag::Resize: {
        QRectF r = m_dragOriginal;
        const ObjectRef ref = m_dragSelection.first();
        const bool line = base.bands[ref.band].objects[ref.object].type == ObjectType::Line;
        if (line) {
            // Only the gripped end moves. The rectangle stays unnormalized, so the line may be
            // pulled past its other end and simply change direction.
            QPointF p = (m_handle == LineStart ? r.topLeft() : r.bottomRight()) + d;
            p = QPointF(snapMm(p.x()), snapMm(p.y()));
            // Shift keeps a line straight, as drawing programs do.
            const QPointF other = m_handle == LineStart ? r.bottomRight() : r.topLeft();
            if (event->modifiers() & Qt::ShiftModifier) {
                // The longer direction wins: 30 mm across and 4 mm down gives a horizontal line.
                // Equal distances give a vertical one.
                if (std::abs(p.x() - other.x()) > std::abs(p.y() - other.y()))
                    p.setY(other.y());
                else
                    p.setX(other.x());
            }
            if (m_handle == LineStart)
                r.setTopLeft(p);
            else
                r.setBottomRight(p);
        } else {
            r = r.normalized();
            // A corner handle passes two of these tests and a side handle one. Each edge stops at
            // the opposite edge, so pulling the right edge of a box from 10 to 40 back to 5 leaves
            // it at 10 with zero width and doesn't turn the box over.
            if (m_handle == TopLeft || m_handle == Left || m_handle == BottomLeft)
                r.setLeft(qMin(snapMm(r.left() + d.x()), r.right()));
            if (m_handle == TopRight || m_handle == Right || m_handle == BottomRight)
                r.setRight(qMax(snapMm(r.right() + d.x()), r.left()));
            if (m_handle == TopLeft || m_handle == Top || m_handle == TopRight)
                r.setTop(qMin(snapMm(r.top() + d.y()), r.bottom()));
            if (m_handle == BottomLeft || m_handle == Bottom || m_handle == BottomRight)
                r.setBottom(qMax(snapMm(r.bottom() + d.y()), r.top()));
        }
        m_dragTemplate = setObjectRect(base, ref, r);
        break;
    }
    case Drag::BandResize:
        // width() holds the band's height at the press, as no object rectangle is needed in this
        // drag.
        m_dragTemplate = setBandHeight(base, m_dragBand, snapMm(m_dragOriginal.width() + d.y()));
        relayout();
        break;
    case Drag::Rubber:
    case Drag::Create:
        // May have negative width or height. Release and painting normalize it for areas, while a
        // line preview uses the corners as they are, from press to pointer.
        m_rubber = QRectF(m_pressPos, pos);
        break;
    }
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Drag drag = m_drag;
    // Ended before the result is handed over, so whatever change() sets off reads the document
    // through shown() and not the finished preview. The cases below work from the saved copy in
    // drag.
    m_drag = Drag::None;
    const QPointF pos = event->position();
    switch (drag) {
    case Drag::None:
        break;
    case Drag::Move: {
        DesignerState after = m_document->state();
        after.report = m_dragTemplate;
        after.objects = m_dragSelection;
        // Dropped on another band: the objects go to it, keeping their place on the page.
        bool oneBand = true;
        // Only objects that all come from one band are moved to another; a mixed selection keeps
        // its bands and just takes the new offsets.
        for (const ObjectRef &ref : m_dragSelection)
            oneBand = oneBand && ref.band == m_dragSelection.first().band;
        const ObjectRef first = m_dragSelection.first();
        m_drag = Drag::Move; // measure on the drag's template, where the objects now are
        const QRectF r = objectRect(first).normalized();
        // The first object's top decides the band, taken 1 px lower so that an object flush with a
        // band's top isn't counted to the band above by rounding. An object dragged to y = -5 mm
        // therefore lands in the band above, if that one is at least so high.
        const int target = bandAt(QPointF(r.center().x(), r.top() + 1));
        m_drag = Drag::None;
        // With no band under the object, target is -1 and it stays in its old band at the dragged
        // offset. The references go in by pointer because an object's band and index change when
        // it moves over.
        if (oneBand && target >= 0 && target != first.band)
            after.report
                = moveObjectsToBand(m_dragTemplate, m_dragSelection, target, &after.objects);
        m_document->change(after, QStringLiteral("Перемещение"));
        break;
    }
    case Drag::Resize:
        m_document->change(m_dragTemplate, QStringLiteral("Изменение размера"));
        break;
    case Drag::BandResize:
        m_document->change(m_dragTemplate, QStringLiteral("Высота полосы"));
        break;
    case Drag::Rubber: {
        const QRectF area = m_rubber.normalized();
        // Less than 3 px in both directions counts as a click and catches nothing; a flat drag of
        // 40 by 1 px still selects.
        if (area.width() < 3 && area.height() < 3)
            break;
        // The modifiers are read again at release, so they, and not those of the press, decide
        // whether the catch is added to the selection.
        ObjectRefs sel = (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
            ? m_document->selectedObjects()
            : ObjectRefs();
        const ReportTemplate &report = m_document->report();
        for (int b = 0; b < report.bands.size(); ++b) {
            for (int o = 0; o < report.bands[b].objects.size(); ++o) {
                // QRectF::intersects() is false for a rectangle without width or height, so a
                // horizontal or vertical line would never be caught without the extra half pixel
                // on each side.
                const QRectF r = objectRect({ b, o }).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
                if (area.intersects(r) && !sel.contains(ObjectRef { b, o }))
                    sel.append({ b, o });
            }
        }
        if (!sel.isEmpty())
            m_document->select(sel);
        break;
    }
    case Drag::Create:
        finishCreate(pos);
        break;
    }
    relayout();
    update();
}

void DesignerCanvas::finishCreate(QPointF pos)
{
    const int band = m_dragBand;
    // The index dates from the press, so it is checked against the current template before use.
    if (band < 0 || band >= m_document->report().bands.size())
        return;
    const QPointF a = toBandMm(band, m_pressPos), b = toBandMm(band, pos);
    // A drag that leaves the band upward is cut at the band's top. x is not cut, so an object may
    // begin in the left page margin.
    QPointF p1(snapMm(a.x()), snapMm(qMax(a.y(), 0.0)));
    QPointF p2(snapMm(b.x()), snapMm(qMax(b.y(), 0.0)));
    const bool clicked = (pos - m_pressPos).manhattanLength() < 4;
    ObjectType type = ObjectType::Text;
    QRectF rect;
    switch (m_tool) {
    case Tool::Line:
        type = ObjectType::Line;
        if (clicked)
            p2 = p1 + QPointF(40, 0);
        // Not normalized, unlike the other shapes, so that the line keeps its direction.
        rect = QRectF(p1, p2);
        break;
    case Tool::Rect:
        type = ObjectType::Rect;
        rect = clicked ? QRectF(p1, QSizeF(30, 10)) : QRectF(p1, p2).normalized();
        break;
    default:
        rect = clicked ? QRectF(p1, QSizeF(40, 5)) : QRectF(p1, p2).normalized();
        break;
    }
    const ReportTemplate &report = m_document->report();
    ReportObject object = makeObject(report, type, rect);
    if (type == ObjectType::Text)
        object.text = QStringLiteral("Текст");
    DesignerState after = m_document->state();
    after.report = addObject(report, band, object);
    // The count before the object was added is its index afterwards, given that addObject() puts
    // it last. It must be read here, while report still refers to the unchanged template.
    after.objects = { { band, int(report.bands[band].objects.size()) } };
    after.band = -1;
    m_document->change(after, QStringLiteral("Новый объект: %1").arg(object.name));
    // A tool serves for one object. It goes back to Select before the signal, so listeners already
    // see the new tool.
    setTool(Tool::Select);
    Q_EMIT toolFinished();
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const ObjectRef hit = objectAt(event->position());
    if (isValid(m_document->report(), hit)
        && m_document->report().bands[hit.band].objects[hit.object].type == ObjectType::Text)
        Q_EMIT editTextRequested(hit);
}

void DesignerCanvas::nudge(int dx, int dy, bool resize, bool fine)
{
    // One key press is 0.1 mm when fine, else one grid step, or 1 mm with snapping off. It is a
    // relative shift and the result isn't snapped: on a 5 mm grid, an object at 12.3 is asked to
    // move to 17.3.
    const double step = fine ? 0.1 : (m_snap ? m_grid : 1.0);
    const ObjectRefs &sel = m_document->selectedObjects();
    const ReportTemplate &report = m_document->report();
    // With no object selected, the arrows can change only the selected band's height, by the
    // vertical keys with resize: down makes it higher, up lower.
    if (sel.isEmpty()) {
        const int band = m_document->selectedBand();
        if (band >= 0 && resize && dy != 0)
            m_document->change(setBandHeight(report, band, report.bands[band].height + dy * step),
                               QStringLiteral("Высота полосы"), 3);
        return;
    }
    if (resize)
        m_document->change(resizeObjects(report, sel, dx * step, dy * step),
                           QStringLiteral("Изменение размера"), 2);
    else
        m_document->change(moveObjects(report, sel, dx * step, dy * step),
                           QStringLiteral("Перемещение"), 1);
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    const bool fine = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Left:
        nudge(-1, 0, resize, fine);
        return;
    case Qt::Key_Right:
        nudge(1, 0, resize, fine);
        return;
    case Qt::Key_Up:
        nudge(0, -1, resize, fine);
        return;
    case Qt::Key_Down:
        nudge(0, 1, resize, fine);
        return;
    case Qt::Key_Escape:
        // Escape undoes one level at a time: first the create tool, then the selection. With
        // neither, it falls through to the base class, as other unused keys do, which leaves the
        // event to the parent widget.
        if (m_tool != Tool::Select) {
            setTool(Tool::Select);
            Q_EMIT toolFinished();
            return;
        }
        if (!m_document->selectedObjects().isEmpty() || m_document->selectedBand() >= 0) {
            m_document->clearSelection();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_document->selectedObjects().size() == 1) {
            const ObjectRef ref = m_document->selectedObjects().first();
            if (m_document->report().bands[ref.band].objects[ref.object].type == ObjectType::Text) {
                Q_EMIT editTextRequested(ref);
                return;
            }
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool DesignerCanvas::dropText(const QString &text, QPointF pos)
{
    const ReportTemplate &report = m_document->report();
    const ObjectRef hit = objectAt(pos);
    DesignerState after = m_document->state();
    if (isValid(report, hit)
        && report.bands[hit.band].objects[hit.object].type == ObjectType::Text) {
        // The text is added to the copy in after, so the document itself changes only through
        // change() below, as with a mouse gesture.
        after.report.bands[hit.band].objects[hit.object].text += text;
        after.objects = { hit };
    } else {
        const int band = bandAt(pos);
        if (band < 0)
            return false;
        const QPointF at = toBandMm(band, pos);
        // Dropping on the label column or the left page margin gives a negative x, which becomes
        // 0, so the new text begins at the margin.
        ReportObject object
            = makeObject(report, ObjectType::Text,
                         QRectF(snapMm(qMax(at.x(), 0.0)), snapMm(qMax(at.y(), 0.0)), 40, 5));
        object.text = text;
        after.report = addObject(report, band, object);
        after.objects = { { band, int(report.bands[band].objects.size()) } };
    }
    after.band = -1;
    m_document->change(after, QStringLiteral("Вставка %1").arg(text));
    return true;
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepted for any text, wherever it enters, since Qt sends no move events after a refused
    // entry. dragMoveEvent() then judges each position.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText() && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasText() && dropText(event->mimeData()->text(), event->position())) {
        event->acceptProposedAction();
        // Takes the keyboard from the widget the drag came from, so the arrow keys can place the
        // dropped object at once.
        setFocus();
    }
}

void DesignerCanvas::drawBands(QPainter &painter) const
{
    const ReportTemplate &report = shown();
    const double k = pixelsPerMm();
    QFont labelFont = font();
    labelFont.setPointSizeF(7.5);
    painter.setFont(labelFont);
    for (int b = 0; b < report.bands.size(); ++b) {
        const Band &band = report.bands[b];
        const QRectF r = bandRect(b);
        // A band shows as selected only while no object is, which is also when nudge() acts on it.
        const bool selected
            = m_document->selectedBand() == b && m_document->selectedObjects().isEmpty();
        const QRectF content(r.left() + report.page.marginLeft * k, r.top(),
                             r.width() - (report.page.marginLeft + report.page.marginRight) * k,
                             r.height());
        painter.fillRect(content, bandTint(band.type));
        if (m_showGrid) {
            // Dots every grid step, or every 5 mm when the grid would be too dense to see.
            double step = m_grid;
            // The factor is applied as often as needed to get dots at least 6 px apart. At 3.78 px
            // per mm a 0.1 mm grid goes from 0.38 px to 1.9 and then 9.4, so the dots stand 2.5 mm
            // apart. Snapping still uses m_grid itself.
            while (step * k < 6)
                step *= 5;
            painter.setPen(QPen(QColor(0xa8, 0xb0, 0xb8), 1));
            // The small allowance keeps the last row and column, which repeated addition of a step
            // such as 0.1 could push just past the limit.
            for (double y = 0; y <= band.height + 1e-6; y += step) {
                for (double x = 0; x <= content.width() / k + 1e-6; x += step)
                    painter.drawPoint(QPointF(content.left() + x * k, r.top() + y * k));
            }
        }
        QPen edge(selected ? QColor(0x1f, 0x6f, 0xd0) : QColor(0x9a, 0xa4, 0xb0), selected ? 2 : 1,
                  Qt::DashLine);
        painter.setPen(edge);
        painter.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));

        const QRectF label = bandLabelRect(b).adjusted(0, 1, 0, -1);
        painter.setPen(selected ? QColor(0x1f, 0x6f, 0xd0) : QColor(0x8a, 0x94, 0xa0));
        painter.setBrush(selected ? QColor(0xd6, 0xe6, 0xfa) : bandTint(band.type).darker(104));
        painter.drawRoundedRect(label, 3, 3);
        painter.setPen(QColor(0x20, 0x28, 0x30));
        QString text = bandTypeTitle(band.type);
        if (band.type == BandType::MasterData && !band.dataset.isEmpty())
            text += QStringLiteral(": ") + band.dataset;
        const QRectF inner = label.adjusted(5, 1, -4, -1);
        const QFontMetricsF metrics(labelFont);
        // Wrapping needs about two and a half text lines of height. The label's font doesn't scale
        // with the zoom, so the same band may wrap when zoomed in and be shortened when zoomed
        // out.
        if (inner.height() < 2.5 * metrics.height()) {
            // A low band has room for one line: the title, shortened if need be.
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(text, Qt::ElideRight, inner.width()));
        } else {
            painter.drawText(inner.adjusted(0, 1, 0, 0),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        }
    }
}

// The objects as they print, through the page renderer, with their texts as written.
void DesignerCanvas::drawObjects(QPainter &painter) const
{
    const ReportTemplate &report = shown();
    const QVector<double> tops = bandTops(report);
    QVector<PreparedItem> items;
    for (int b = 0; b < report.bands.size(); ++b) {
        for (const ReportObject &o : report.bands[b].objects) {
            PreparedItem item = layoutObject(o, o.text, styleOf(o));
            // Moves the item from its band's millimetres to the page's. The pixel offset of the
            // paper comes from the painter and the scale from renderItems(), so neither belongs
            // here.
            item.rect.translate(report.page.marginLeft, report.page.marginTop + tops[b]);
            items.append(item);
        }
    }
    // Restoring matters because drawOutlines() and the selection paint in widget pixels and would
    // otherwise be shifted by the paper's origin.
    painter.save();
    painter.translate(paperOrigin());
    renderItems(painter, items, pixelsPerMm());
    painter.restore();
}

// An unframed text would be invisible when empty; a faint outline shows where it is.
void DesignerCanvas::drawOutlines(QPainter &painter) const
{
    const ReportTemplate &report = shown();
    painter.setPen(QPen(QColor(0xb8, 0xc0, 0xc8), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (int b = 0; b < report.bands.size(); ++b) {
        for (int i = 0; i < report.bands[b].objects.size(); ++i) {
            const ReportObject &o = report.bands[b].objects[i];
            // One visible frame side is enough to show where the text is, so the outline appears
            // only when all four are off.
            if (o.type == ObjectType::Text && !o.frameLeft.visible && !o.frameTop.visible
                && !o.frameRight.visible && !o.frameBottom.visible)
                painter.drawRect(objectRect({ b, i }));
        }
    }
}

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x8c, 0x93, 0x9a));
    painter.fillRect(QRectF(0, 0, Gutter, height()), QColor(0xe4, 0xe7, 0xea));
    const ReportTemplate &report = shown();
    const double k = pixelsPerMm();
    const QSizeF paperMm = pageSizeMm(report.page);
    const QPointF o = paperOrigin();
    double used = report.page.marginTop + report.page.marginBottom;
    for (const Band &band : report.bands)
        used += band.height;
    // The white area grows with the bands when they need more than one sheet, so no band is
    // painted on the grey ground. The 20 mm that relayout() adds below are not part of it.
    const QRectF paper(o, QSizeF(paperMm.width() * k, qMax(paperMm.height(), used) * k));
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    if (m_paperView) {
        drawObjects(painter);
        return;
    }
    // Where the sheet ends: bands below this line would not fit on one page.
    if (used > paperMm.height()) {
        painter.setPen(QPen(QColor(0xd0, 0x40, 0x30), 1, Qt::DashDotLine));
        painter.drawLine(QPointF(paper.left(), o.y() + paperMm.height() * k),
                         QPointF(paper.right(), o.y() + paperMm.height() * k));
    }
    painter.setPen(QPen(QColor(0xb0, 0xc4, 0xde), 1, Qt::DotLine));
    painter.drawRect(
        QRectF(o.x() + report.page.marginLeft * k, o.y() + report.page.marginTop * k,
               (paperMm.width() - report.page.marginLeft - report.page.marginRight) * k,
               (paperMm.height() - report.page.marginTop - report.page.marginBottom) * k));
    // The bands fill their background, so they must come before the objects or they would cover
    // them.
    drawBands(painter);

    drawObjects(painter);
    drawOutlines(painter);

    const ObjectRefs &sel = m_drag == Drag::Move ? m_dragSelection : m_document->selectedObjects();
    const QColor blue(0x1f, 0x6f, 0xd0);
    for (const ObjectRef &ref : sel) {
        // A reference may not fit the template being shown, and objectRect() and the type lookup
        // below need one that does.
        if (!isValid(report, ref))
            continue;
        painter.setPen(QPen(blue, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        const QRectF r = objectRect(ref);
        if (report.bands[ref.band].objects[ref.object].type == ObjectType::Line)
            painter.drawLine(r.topLeft(), r.bottomRight());
        else
            painter.drawRect(r.normalized());
    }
    // A single object gets the handles that handleAt() can grip. Several get small solid corner
    // squares, which only mark them and can't be dragged to resize.
    if (sel.size() == 1 && isValid(report, sel.first())) {
        painter.setPen(QPen(blue, 1));
        painter.setBrush(Qt::white);
        for (const QRectF &h : handleRects(sel.first())) {
            if (!h.isNull())
                painter.drawRect(h);
        }
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(blue);
        for (const ObjectRef &ref : sel) {
            if (isValid(report, ref)) {
                const QRectF r = objectRect(ref).normalized();
                for (QPointF c : { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() })
                    painter.drawRect(QRectF(c - QPointF(2.5, 2.5), QSizeF(5, 5)));
            }
        }
    }
    if (m_drag == Drag::Rubber || m_drag == Drag::Create) {
        painter.setPen(QPen(blue, 1, Qt::DashLine));
        painter.setBrush(QColor(0x1f, 0x6f, 0xd0, 40));
        // The line tool previews the line itself; the other tools and the rubber rectangle show
        // the area covered.
        if (m_tool == Tool::Line && m_drag == Drag::Create)
            painter.drawLine(m_rubber.topLeft(), m_rubber.bottomRight());
        else
            painter.drawRect(m_rubber.normalized());
    }
}

} // namespace fr
