// The preview and the designer step their zoom alike, along the one scale.
#include "engine/designer/designerwindow.h"
#include "engine/preview/previewwindow.h"
#include "engine/report.h"
#include <QAction>
#include <gtest/gtest.h>

TEST(WindowZoom, PreviewAndDesignerStepAlike)
{
    TfrReport report;
    fr::DesignerWindow designer(report);
    fr::PreparedReport pages;
    // One empty page is enough to give the preview something to show.
    pages.pages.resize(1);
    fr::PreviewWindow preview(pages, pbZoom, pzDefault);
    // A zoom between two steps moves to the neighbour in the chosen direction, so 0.83 goes to 1
    // or 0.75. At 4 and 0.1 the scale ends and the zoom stays put.
    const struct
    {
        double from;
        const char *action;
        double to;
    } cases[] = { { 1, "ActionZoomIn", 1.25 }, { 1, "ActionZoomOut", 0.75 },
                  { 0.83, "ActionZoomIn", 1 }, { 0.83, "ActionZoomOut", 0.75 },
                  { 4, "ActionZoomIn", 4 },    { 0.1, "ActionZoomOut", 0.1 } };
    for (const auto &c : cases) {
        designer.canvas()->setZoom(c.from);
        preview.setZoom(c.from);
        // Actions are found by object name, so both windows must keep the same names; a renamed
        // one would give null here.
        designer.findChild<QAction *>(c.action)->trigger();
        preview.findChild<QAction *>(c.action)->trigger();
        EXPECT_DOUBLE_EQ(designer.canvas()->zoom(), c.to) << c.from << " " << c.action;
        EXPECT_DOUBLE_EQ(preview.zoom(), c.to) << c.from << " " << c.action;
    }
}
