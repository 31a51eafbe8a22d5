// The property tables' texts as the panel shows them.
#include "engine/designer/designerproperty.h"
#include <gtest/gtest.h>

namespace {

// UTF-8 read as Latin-1 shows as characters of U+0080..U+00FF, which no Russian label has.
bool readable(const QString &text)
{
    // For example, "И" is U+0418 and passes, but its UTF-8 bytes D0 98 read as Latin-1 give U+00D0
    // and U+0098, which fail. Quotes like « and the no-break space also fall in this range, so
    // labels cannot use them.
    for (QChar c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0xFF)
            return false;
    }
    return true;
}

} // namespace

TEST(DesignerProperty, EveryLabelGroupTipAndChoiceReadsAsRussian)
{
    // The loops run over enumeration numbers up to Rect and ReportSummary; a type added after
    // those would escape the check.
    QVector<QVector<fr::PropertyInfo>> lists = { fr::pageProperties() };
    for (int t = 0; t <= int(fr::ObjectType::Rect); ++t)
        lists.append(fr::objectProperties(fr::ObjectType(t)));
    for (int t = 0; t <= int(fr::BandType::ReportSummary); ++t)
        lists.append(fr::bandProperties(fr::BandType(t)));
    for (const auto &list : lists) {
        for (const fr::PropertyInfo &info : list) {
            EXPECT_TRUE(readable(info.label)) << info.key.toStdString();
            EXPECT_TRUE(readable(info.group)) << info.key.toStdString();
            EXPECT_TRUE(readable(info.toolTip)) << info.key.toStdString();
            for (const QString &choice : info.choices)
                EXPECT_TRUE(readable(choice)) << info.key.toStdString();
        }
    }
    // One exact label is compared as well, because readable() also accepts an empty or a plain
    // ASCII text.
    EXPECT_EQ(fr::objectProperties(fr::ObjectType::Text)[0].label, "Имя");
}

TEST(DesignerProperty, AFrameSideIsLabelledByItsSide)
{
    QStringList labels;
    // Only the on/off switches among the frame properties are collected, and their order in the
    // table must be left, top, right, bottom.
    for (const fr::PropertyInfo &info : fr::objectProperties(fr::ObjectType::Text)) {
        if (info.key.startsWith("frame") && info.kind == fr::PropertyKind::Bool)
            labels.append(info.label);
    }
    EXPECT_EQ(labels,
              (QStringList { "Линия слева", "Линия сверху", "Линия справа", "Линия снизу" }));
}
