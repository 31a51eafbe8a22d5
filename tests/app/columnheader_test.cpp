// The column titles' hint never measures the titles while their height is fixed: Qt's measuring
// loads a bold face just for that at start-up. Without a fixed height the hint is Qt's own.
#include "app/grid/columnheader.h"
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {
class CountingHeader : public ColumnHeader
{
public:
    mutable int measured = 0;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        ++measured;
        return ColumnHeader::sectionSizeFromContents(logicalIndex);
    }
};
} // namespace

TEST(ColumnHeader, FixedHeightHintsItsLengthWithoutMeasuringTitles)
{
    QStandardItemModel model(1, 3);
    model.setHorizontalHeaderLabels({ "№ фил.", "Фамилия", "Сумма" });
    CountingHeader header;
    header.setModel(&model);
    header.resizeSection(0, 49);
    header.resizeSection(1, 92);
    header.resizeSection(2, 64);
    header.setFixedHeight(18);
    EXPECT_EQ(header.sizeHint(), QSize(49 + 92 + 64, 18));
    EXPECT_EQ(header.measured, 0);

    header.setMinimumHeight(0);
    header.setMaximumHeight(QWIDGETSIZE_MAX);
    const QSize qts = header.sizeHint();
    EXPECT_GT(header.measured, 0);
    EXPECT_GT(qts.height(), 0);
}
