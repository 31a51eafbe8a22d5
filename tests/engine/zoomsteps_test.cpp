// The zoom scale shared by the preview and the designer: steps land on the scale from anywhere a
// fit left the zoom, and stop at its ends.
#include "engine/windows/zoomsteps.h"
#include <gtest/gtest.h>

TEST(ZoomSteps, StepsLandOnTheScaleAndStopAtItsEnds)
{
    const struct
    {
        double zoom;
        int steps;
        double expected;
    } cases[] = {
        { 1, 1, 1.25 },   { 1, -1, 0.75 },    { 1, 3, 2 },           { 1, -2, 0.5 },
        { 0.83, 1, 1 },   { 0.83, -1, 0.75 }, { 1.3, -1, 1.25 },     { 3.9, 1, 4 },
        { 4, 1, 4 },      { 0.1, -1, 0.1 },   { 2, 0, 2 },           { 9, 0, 4 },
        { 0.01, 0, 0.1 }, { 0.01, 1, 0.25 },  { 1 + 1e-9, 1, 1.25 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(fr::steppedZoom(c.zoom, c.steps), c.expected)
            << c.zoom << " by " << c.steps;
}

TEST(ZoomSteps, AStepInAndOutComesBack)
{
    for (double zoom : { 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0 })
        EXPECT_DOUBLE_EQ(fr::steppedZoom(fr::steppedZoom(zoom, 1), -1), zoom) << zoom;
}
