// Frame sides on one line become one line; sides apart, or on other lines, stay apart.
#include "engine/output/framebatch.h"
#include <gtest/gtest.h>

namespace {

TEST(FrameLines, SidesOnOneLineAreJoined)
{
    // Joined lines are expected left to right or top to bottom, whatever way the sides were drawn:
    // 40 to 20 and 0 to 20 give 0 to 40. A gap of 1 keeps sides apart, and so does a step of 1
    // between rows that meet at x = 10. Slanted sides stay separate even when they touch on one
    // slope.
    const struct
    {
        const char *name;
        QList<QLineF> sides;
        QList<QLineF> joined;
    } cases[] = {
        { "a row's cells side by side",
          { QLineF(0, 10, 50, 10), QLineF(50, 10, 80, 10), QLineF(80, 10, 120, 10) },
          { QLineF(0, 10, 120, 10) } },
        { "a column's cells one under another, given bottom to top",
          { QLineF(5, 40, 5, 20), QLineF(5, 0, 5, 20) },
          { QLineF(5, 0, 5, 40) } },
        { "a shared side twice, and one inside another",
          { QLineF(0, 0, 30, 0), QLineF(0, 0, 30, 0), QLineF(10, 0, 20, 0) },
          { QLineF(0, 0, 30, 0) } },
        { "edges that differ in the last bits",
          { QLineF(0, 10, 50.000000001, 10), QLineF(50, 10.000000001, 70, 10.000000001) },
          { QLineF(0, 10, 70, 10) } },
        { "a gap between two sides",
          { QLineF(0, 0, 10, 0), QLineF(11, 0, 20, 0) },
          { QLineF(0, 0, 10, 0), QLineF(11, 0, 20, 0) } },
        { "two rows",
          { QLineF(0, 0, 10, 0), QLineF(10, 1, 20, 1) },
          { QLineF(0, 0, 10, 0), QLineF(10, 1, 20, 1) } },
        { "a slanted line stays",
          { QLineF(0, 0, 10, 5), QLineF(10, 5, 20, 10) },
          { QLineF(0, 0, 10, 5), QLineF(10, 5, 20, 10) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QLineF> got = fr::joinedLines(c.sides);
        // Stops here on a different count, since the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(got.size(), c.joined.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            // Lines are compared by position, so their order counts too. The tolerance covers the
            // 1e-9 differences in the "last bits" case, whichever of the close values is kept.
            EXPECT_NEAR(got[i].x1(), c.joined[i].x1(), 1e-6);
            EXPECT_NEAR(got[i].y1(), c.joined[i].y1(), 1e-6);
            EXPECT_NEAR(got[i].x2(), c.joined[i].x2(), 1e-6);
            EXPECT_NEAR(got[i].y2(), c.joined[i].y2(), 1e-6);
        }
    }
}

} // namespace
