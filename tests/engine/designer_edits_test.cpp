// The designer's edits over a template: band order, group moves at the band's edge, deleting
// several objects, carrying objects to another band, and the grid.
#include "engine/designer/designeredits.h"
#include <gtest/gtest.h>

using fr::BandType;

namespace {

// Objects are named T0, T1 and so on by their position before any edit, so a test can tell
// afterwards which of them remain.
fr::Band bandOf(BandType type, double height, QVector<QRectF> rects = {})
{
    fr::Band band;
    band.type = type;
    band.height = height;
    for (const QRectF &r : rects) {
        fr::ReportObject o;
        o.rect = r;
        o.name = QStringLiteral("T%1").arg(band.objects.size());
        band.objects.append(o);
    }
    return band;
}

} // namespace

TEST(DesignerEdits, NewBandsGoWhereTheyPrint)
{
    fr::ReportTemplate t;
    t.bands = { bandOf(BandType::ReportTitle, 10), bandOf(BandType::MasterData, 6),
                bandOf(BandType::PageFooter, 8) };
    // Each number is the index the new band would take among title, data and page footer. A second
    // band of an existing type goes after the first, so a title gets 1. A report summary gets 2,
    // which puts it ahead of the page footer.
    const struct
    {
        BandType type;
        int at;
    } cases[] = { { BandType::ReportTitle, 1 },  { BandType::PageHeader, 1 },
                  { BandType::ColumnHeader, 1 }, { BandType::MasterData, 2 },
                  { BandType::MasterFooter, 2 }, { BandType::ReportSummary, 2 },
                  { BandType::PageFooter, 3 } };
    for (const auto &c : cases)
        EXPECT_EQ(fr::bandInsertPosition(t, c.type), c.at) << int(c.type);
}

TEST(DesignerEdits, AGroupStopsTogetherAtTheBandsEdge)
{
    fr::ReportTemplate t;
    t.bands = { bandOf(BandType::MasterData, 20, { QRectF(2, 5, 10, 5), QRectF(20, 1, 10, 5) }) };
    // The group asks for (-5, -3), but the first object has only 2 to spare on the left and the
    // second only 1 above. Both therefore move by (-2, -1), which gives x 0 and 18, and y 4 and 0.
    const fr::ReportTemplate moved = fr::moveObjects(t, { { 0, 0 }, { 0, 1 } }, -5, -3);
    EXPECT_EQ(moved.bands[0].objects[0].rect, QRectF(0, 4, 10, 5));
    EXPECT_EQ(moved.bands[0].objects[1].rect, QRectF(18, 0, 10, 5)) << "distances kept";
}

TEST(DesignerEdits, DeletingSeveralObjectsRemovesExactlyThose)
{
    fr::ReportTemplate t;
    t.bands = { bandOf(
        BandType::MasterData, 20,
        { QRectF(0, 0, 1, 1), QRectF(1, 0, 1, 1), QRectF(2, 0, 1, 1), QRectF(3, 0, 1, 1) }) };
    // Reference {0, 1} is given twice and band 5 does not exist. Removing index 1 a second time
    // would take T2, which has moved into its place, so duplicates must count once.
    const fr::ReportTemplate left
        = fr::deleteObjects(t, { { 0, 1 }, { 0, 3 }, { 0, 1 }, { 5, 0 } });
    ASSERT_EQ(left.bands[0].objects.size(), 2);
    EXPECT_EQ(left.bands[0].objects[0].name, "T0");
    EXPECT_EQ(left.bands[0].objects[1].name, "T2");
}

TEST(DesignerEdits, ObjectsCarriedToAnotherBandKeepTheirPlaceOnThePage)
{
    fr::ReportTemplate t;
    t.bands = { bandOf(BandType::ReportTitle, 30, { QRectF(5, 25, 10, 5) }),
                bandOf(BandType::MasterData, 10) };
    fr::ObjectRefs moved;
    // The object's top is 25 below the top of the page and the data band starts at 30, so its
    // place there would be -5, which is raised to 0. The last argument receives the objects' new
    // references, which a caller needs to keep them selected.
    const fr::ReportTemplate after = fr::moveObjectsToBand(t, { { 0, 0 } }, 1, &moved);
    EXPECT_TRUE(after.bands[0].objects.isEmpty());
    ASSERT_EQ(after.bands[1].objects.size(), 1);
    EXPECT_EQ(after.bands[1].objects[0].rect, QRectF(5, 0, 10, 5)) << "25 mm into a 30 mm band, "
                                                                      "clamped to the new top";
    EXPECT_EQ(moved, (fr::ObjectRefs { { 1, 0 } }));
}

TEST(DesignerEdits, SnappingAndUniqueNames)
{
    // The value goes to the nearest multiple of the step: 12.74 / 0.5 is 25.48, giving 25 steps or
    // 12.5, while 12.76 gives 26 steps or 13. A step of 0 leaves the value as it is.
    EXPECT_DOUBLE_EQ(fr::snapToGrid(12.74, 0.5), 12.5);
    EXPECT_DOUBLE_EQ(fr::snapToGrid(12.76, 0.5), 13.0);
    EXPECT_DOUBLE_EQ(fr::snapToGrid(3.3, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(fr::snapToGrid(3.3, 0), 3.3);
    fr::ReportTemplate t;
    t.bands = { bandOf(BandType::MasterData, 10) };
    // The template is passed in so that the new object's name can avoid those already taken.
    t.bands[0].objects.append(fr::makeObject(t, fr::ObjectType::Text, QRectF()));
    EXPECT_EQ(t.bands[0].objects[0].name, "Text1");
    EXPECT_EQ(fr::uniqueObjectName(t, fr::ObjectType::Text), "Text2");
    EXPECT_EQ(fr::setBandHeight(t, 0, -4).bands[0].height, 1.0) << "a band keeps some height";
}

TEST(DesignerEdits, AlignmentFollowsTheFirstSelectedObject)
{
    fr::ReportTemplate t;
    t.bands = { bandOf(BandType::MasterData, 30, { QRectF(10, 2, 20, 5), QRectF(3, 9, 8, 4) }) };
    // The order of the references counts: the first one is the anchor and the second is fitted to
    // it.
    const fr::ObjectRefs both { { 0, 0 }, { 0, 1 } };
    // For Right, the anchor ends at 10 + 20 = 30, so an object 8 wide starts at 22. For Bottom,
    // the anchor ends at 2 + 5 = 7, so an object 4 high starts at 3. The size changes only in the
    // last two cases.
    const struct
    {
        fr::Alignment alignment;
        QRectF second;
    } cases[] = { { fr::Alignment::Left, QRectF(10, 9, 8, 4) },
                  { fr::Alignment::Right, QRectF(22, 9, 8, 4) },
                  { fr::Alignment::Top, QRectF(3, 2, 8, 4) },
                  { fr::Alignment::Bottom, QRectF(3, 3, 8, 4) },
                  { fr::Alignment::SameWidth, QRectF(3, 9, 20, 4) },
                  { fr::Alignment::SameHeight, QRectF(3, 9, 8, 5) } };
    for (const auto &c : cases) {
        const fr::ReportTemplate after = fr::alignObjects(t, both, c.alignment);
        EXPECT_EQ(after.bands[0].objects[1].rect, c.second) << int(c.alignment);
        EXPECT_EQ(after.bands[0].objects[0].rect, t.bands[0].objects[0].rect);
    }
}
