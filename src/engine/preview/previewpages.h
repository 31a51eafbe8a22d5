#pragma once
// The preview's page area: all prepared pages one under another on a grey desk, painted by the
// engine's renderer at the current zoom, with the find hits laid over them.
#include "engine/layout/prepared.h"
#include "engine/preview/previewfind.h"
#include <QHash>
#include <QPixmap>
#include <QWidget>

namespace fr {

class PreviewPages : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewPages(QWidget *parent = nullptr);

    void setReport(const PreparedReport *report);
    // 1.0 shows a millimetre of paper as a millimetre of screen.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    double pixelsPerMm() const;
    void setHits(const QVector<FindHit> &hits, int current);

    QRect pageRect(int page) const;
    // The page under the vertical position y of this widget, the nearest one between pages.
    int pageAt(int y) const;
    QRectF itemRect(int page, int item) const;
    static constexpr int Gap = 14;

Q_SIGNALS:
    // Ctrl and the wheel: steps > 0 zoom in, around `at` in this widget's coordinates.
    void zoomRequested(int steps, QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout();
    QPixmap pagePixmap(int page);

    const PreparedReport *m_report = nullptr;
    double m_zoom = 1;
    QVector<QRect> m_pageRects;
    QVector<FindHit> m_hits;
    int m_currentHit = -1;
    QHash<int, QPixmap> m_cache; // rendered pages at the current zoom
    int m_wheelAngle = 0;
};

} // namespace fr
