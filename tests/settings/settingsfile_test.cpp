/*
 * Checks how the settings are read from and written to vedom.ini, down to the exact bytes where
 * the layout matters. The file tests work in a temporary directory of their own: they fill a
 * CurrentSettings or a prepared file, pass it through WriteSettings or ReadSettings, and compare
 * the bytes or the values that come back. The remaining tests cover the joining of paths, the
 * conversion of dates to day counts and the change signal, and write no file.
 */
#include "platform/apperror.h"
#include "platform/qtprinters.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "support/testfiles.h"
#include <gtest/gtest.h>

namespace {

using F = CurrentSettings::Field;

} // namespace

TEST(Settings, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt)
{
    QTemporaryDir dir;
    const WorkDir wd(dir.path());
    CurrentSettings s;
    // Set beforehand to show that reading a missing file replaces old values with defaults instead
    // of leaving them.
    s.setText(F::OrgName, "stale");
    ReadSettings(s, wd);
    for (F f : { F::OrgName, F::DeptNumber, F::BranchNumber, F::ContractNumber, F::SignCommand })
        EXPECT_EQ(s.text(f), QString());
    EXPECT_EQ(s.text(F::DisketteDir), QStringLiteral("/media/floppy/"));
    EXPECT_EQ(s.text(F::BatchNumber), QStringLiteral("1"));
    WriteSettings(s, wd);
    // Empty values are written too, so the keys exist from the first write on. The batch number
    // has a default but no key in the file.
    EXPECT_EQ(contents(dir.filePath("vedom.ini")),
              QByteArray("[FirmData]\r\nName=\r\nNOtd=\r\nNFil=\r\nNCon=\r\n"
                         "[Settings]\r\nSingCommand=\r\nflop=/media/floppy/\r\n"));
}

TEST(Settings, ValuesRoundTripWithTheirBlanks)
{
    QTemporaryDir dir;
    const WorkDir wd(dir.path());
    CurrentSettings s;
    // Blanks at either end and an equals sign inside a value are the cases a careless parser would
    // lose.
    s.setText(F::OrgName, QStringLiteral("  ООО «Ромашка»  "));
    s.setText(F::DeptNumber, " 12");
    s.setText(F::BranchNumber, "7");
    s.setText(F::ContractNumber, "005 ");
    s.setText(F::SignCommand, "sign.sh --key=a");
    s.setText(F::DisketteDir, "/mnt/usb/");
    WriteSettings(s, wd);
    CurrentSettings back;
    ReadSettings(back, wd);
    for (F f : { F::OrgName, F::DeptNumber, F::BranchNumber, F::ContractNumber, F::SignCommand,
                 F::DisketteDir })
        EXPECT_EQ(back.text(f), s.text(f)) << f;
}

TEST(Settings, WriteKeepsEveryOtherByteAndMatchesNamesInAnyCase)
{
    QTemporaryDir dir;
    const WorkDir wd(dir.path());
    // The file has bare line feeds, names in other letter case, a key and a comment the program
    // does not know, and a flop in a foreign section that must be neither read nor changed.
    const QByteArray before = "; comment\n\n[firmdata]\nname=Old\nNOTD=1\nextra = kept \n"
                              "\n[Other]\nflop=not ours\n[SETTINGS]\nFlop=\n";
    put(wd.join("vedom.ini"), before);
    CurrentSettings s;
    ReadSettings(s, wd);
    EXPECT_EQ(s.text(F::OrgName), QStringLiteral("Old"));
    EXPECT_EQ(s.text(F::DeptNumber), QStringLiteral("1"));
    EXPECT_EQ(s.text(F::DisketteDir), QString()); // present and empty is not missing
    s.setText(F::OrgName, "New");
    WriteSettings(s, wd);
    // Only the value of name changes. Missing keys go after the last key of their section, before
    // the blank line, and take the file's own line ending.
    EXPECT_EQ(contents(wd.join("vedom.ini")),
              QByteArray("; comment\n\n[firmdata]\nname=New\nNOTD=1\nextra = kept \nNFil=\nNCon=\n"
                         "\n[Other]\nflop=not ours\n[SETTINGS]\nFlop=\nSingCommand=\n"));
}

TEST(Settings, LongValueIsCutTo2047)
{
    QTemporaryDir dir;
    const WorkDir wd(dir.path());
    put(wd.join("vedom.ini"), "[Settings]\r\nSingCommand=" + QByteArray(5000, 'c') + "\r\n");
    CurrentSettings s;
    ReadSettings(s, wd);
    EXPECT_EQ(s.text(F::SignCommand), QString(2047, 'c'));
}

TEST(Settings, FailedWriteNamesTheSettingsFile)
{
    QTemporaryDir dir;
    // The directory is never created, so the write has nowhere to go, and it must not create it
    // either.
    const WorkDir wd(dir.filePath("gone"));
    CurrentSettings s;
    try {
        WriteSettings(s, wd);
        FAIL() << "no exception";
    } catch (const AppError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Unable to write to ") + dir.path() + "/gone/vedom.ini");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("gone")));
}

TEST(WorkDir, JoinsWithOneSlashAsTheyStand)
{
    EXPECT_EQ(WorkDir("/home/u").join("vedom.ini"), QStringLiteral("/home/u/vedom.ini"));
    // The slash is added without a look at the path's end, so the root directory gives two.
    EXPECT_EQ(WorkDir("/").join("vedom.ini"), QStringLiteral("//vedom.ini"));
    EXPECT_EQ(WorkDir::fromCurrentDirectory().path(), QDir::currentPath());
}

TEST(CurrentSettings, DayCountSince1899)
{
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(2024, 3, 7), QTime(6, 0))), 45358.25);
    // Before day zero the time is taken away from the day number: six hours on day -1 give -1 -
    // 0.25 = -1.25, not -0.75.
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(CurrentSettings, ChangesAreSignalledOnce)
{
    CurrentSettings s;
    int signals = 0;
    QObject::connect(&s, &CurrentSettings::valueChanged, &s, [&](CurrentSettings::Field f) {
        EXPECT_EQ(f, F::ContractNumber);
        ++signals;
    });
    s.setText(F::ContractNumber, "5");
    s.setText(F::ContractNumber, "5");
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(s.text(F::ContractNumber), QStringLiteral("5"));
}

TEST(Settings, TheBanksBikHasAKeyOfItsOwnWrittenOnlyOnceItIsSet)
{
    QTemporaryDir dir;
    const WorkDir wd(dir.path());
    CurrentSettings s;
    s.setText(F::ContractNumber, "045");
    s.setText(F::BankBik, "044525225");
    WriteSettings(s, wd);
    // flop is empty here, unlike in the first test, because the defaults come from ReadSettings
    // and it was not called.
    EXPECT_EQ(contents(dir.filePath("vedom.ini")),
              QByteArray("[FirmData]\r\nName=\r\nNOtd=\r\nNFil=\r\nNCon=045\r\nBankBIK=044525225\r\n"
                         "[Settings]\r\nSingCommand=\r\nflop=\r\n"));
    CurrentSettings back;
    ReadSettings(back, wd);
    EXPECT_EQ(back.text(F::BankBik), "044525225");
    // Cleared, the key stays with an empty value: an old copy of the program keeps it as it is.
    back.setText(F::BankBik, QString());
    WriteSettings(back, wd);
    EXPECT_TRUE(contents(dir.filePath("vedom.ini")).contains("\r\nBankBIK=\r\n"));
    // s still holds the old number, so this shows that an empty key clears a value.
    ReadSettings(s, wd);
    EXPECT_EQ(s.text(F::BankBik), QString());
}
