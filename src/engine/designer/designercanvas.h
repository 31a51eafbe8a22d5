#pragma once
// The designer's page: the paper in millimetres at the current zoom, its bands stacked in template
// order with their labels in a column on the left, and the objects drawn as they will print.
// Mouse and keys select, move, resize and create; the result of each gesture is one change of the
// document, so one undo step.
#include "engine/designer/designerdocument.h"
#include <QWidget>

namespace fr {

class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    enum class Tool { Select, Text, Line, Rect };
    enum Handle {
        NoHandle = -1,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left,
        LineStart,
        LineEnd
    };

    explicit DesignerCanvas(DesignerDocument *document, QWidget *parent = nullptr);

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The zoom at which the paper fills a view of this width.
    double fitWidthZoom(int width) const;
    void setGrid(double mm);
    double grid() const { return m_grid; }
    void setSnap(bool on) { m_snap = on; }
    bool snap() const { return m_snap; }
    void setShowGrid(bool on);
    // The paper alone, as it prints: no bands, grid, margins, outlines or selection.
    void setPaperView(bool on);
    void setTool(Tool tool);
    Tool tool() const { return m_tool; }

    // Geometry, public for tests and the window (widget pixels <-> page millimetres).
    double pixelsPerMm() const;
    QPointF paperOrigin() const;
    QRectF bandRect(int band) const; // across the paper, in pixels
    QRectF bandLabelRect(int band) const;
    QRectF objectRect(const ObjectRef &ref) const;
    int bandAt(QPointF pos) const;
    ObjectRef objectAt(QPointF pos) const;
    // A point in the band's own millimetres.
    QPointF toBandMm(int band, QPointF pos) const;

    // A reference dropped at pos: into the text object there, or as a new text object in the
    // band there. False when pos is outside every band.
    bool dropText(const QString &text, QPointF pos);

    // Moves (or with resize, grows) the selection by steps of the grid, as the arrow keys do.
    void nudge(int dx, int dy, bool resize, bool fine);

Q_SIGNALS:
    void positionChanged(QPointF mm, int band); // the pointer over the page, band -1 outside
    void editTextRequested(ObjectRef ref);
    void toolFinished(); // a create tool made its object; the window resets its buttons

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandResize, Rubber, Create };

    const ReportTemplate &shown() const; // the drag's preview while dragging
    void relayout();
    double snapMm(double v) const;
    Handle handleAt(QPointF pos) const;
    int bandEdgeAt(QPointF pos) const;
    QVector<QRectF> handleRects(const ObjectRef &ref) const;
    void updateHoverCursor(QPointF pos);
    void finishCreate(QPointF pos);
    void drawObjects(QPainter &painter) const;
    void drawOutlines(QPainter &painter) const;
    void drawBands(QPainter &painter) const;

    DesignerDocument *m_document;
    double m_zoom = 1;
    double m_grid = 1;
    bool m_snap = true;
    bool m_showGrid = true;
    bool m_paperView = false;
    Tool m_tool = Tool::Select;

    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    Handle m_handle = NoHandle;
    int m_dragBand = -1;
    QRectF m_dragOriginal; // the object's rectangle, or the band's height in width()
    ReportTemplate m_dragTemplate;
    ObjectRefs m_dragSelection;
    QRectF m_rubber;
};

} // namespace fr
