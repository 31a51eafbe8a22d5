// A setting tells its followers (the settings file, the fields on the page) only when its value
// changes: the same value again is no edit, and a field it does not have is not one.
#include "settings/currentsettings.h"
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(CurrentSettingsChanges, OnlyAChangedValueIsTold)
{
    CurrentSettings settings;
    QSignalSpy told(&settings, &CurrentSettings::valueChanged);
    settings.setText(CurrentSettings::OrgName, "ООО Ромашка");
    settings.setText(CurrentSettings::OrgName, "ООО Ромашка");
    settings.setText(CurrentSettings::BranchNumber, "0123");
    settings.setText(CurrentSettings::BranchNumber, "0123");
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0][0].value<CurrentSettings::Field>(), CurrentSettings::OrgName);
    EXPECT_EQ(told[1][0].value<CurrentSettings::Field>(), CurrentSettings::BranchNumber);
    const QDateTime date(QDate(2004, 12, 1), QTime());
    settings.setListDate(date);
    settings.setListDate(date);
    EXPECT_EQ(told.size(), 3);
    // Not a text field: the list date has its own setter.
    settings.setText(CurrentSettings::ListDate, "01.12.2004");
    EXPECT_EQ(told.size(), 3);
    EXPECT_EQ(settings.text(CurrentSettings::OrgName), "ООО Ромашка");
}
