// The saved lists' folders under WorkDir and the control-sum file beside a list.
#include "list/savedlists.h"
#include "settings/currentsettings.h"
#include "settings/workdir.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SavedLists, MonthFolderOfTheListDateIsMadeLevelByLevel)
{
    QTemporaryDir dir;
    const WorkDir work(dir.path());
    // The path is put together from the working directory alone; the folder does not exist yet.
    EXPECT_EQ(savedListsFolder(work), dir.path() + "/saved");
    // saved/ itself is the working directory's: a missing one leaves no folder to make.
    EXPECT_EQ(makeSavedMonthFolder(work, QDate(2004, 3, 9)), dir.path() + "/saved/2004/3");
    // The call above still returned the full path, so a returned path does not prove that the
    // folder is there.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/saved"));

    // With saved/ in place, the calls below have to make the year and the month inside it
    // themselves.
    ASSERT_TRUE(QDir(dir.path()).mkdir("saved"));
    struct Case
    {
        QDate date;
        QString folder;
    };
    // Months are written without a leading zero, 3 and not 03. The second case finds the year 2004
    // already made by the first and adds only the month 12.
    const Case cases[] = {
        { QDate(2004, 3, 9), "/saved/2004/3" },
        { QDate(2004, 12, 31), "/saved/2004/12" },
        { QDate(2025, 1, 1), "/saved/2025/1" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(makeSavedMonthFolder(work, c.date), dir.path() + c.folder);
        EXPECT_TRUE(QFileInfo(dir.path() + c.folder).isDir()) << c.folder.toStdString();
    }
    // A folder already there is kept with what it holds.
    ASSERT_TRUE(QDir(dir.path()).mkpath("saved/2004/3/kept"));
    // The day plays no part in the path: 1 March leads to the same folder as 9 March did.
    EXPECT_EQ(makeSavedMonthFolder(work, QDate(2004, 3, 1)), dir.path() + "/saved/2004/3");
    EXPECT_TRUE(QFileInfo(dir.path() + "/saved/2004/3/kept").isDir());
}

TEST(SavedLists, ChecksumFileGoesIntoTheListsOwnFolder)
{
    CurrentSettings s;
    s.setText(CurrentSettings::DeptNumber, "12");
    s.setText(CurrentSettings::ContractNumber, "5");
    s.setText(CurrentSettings::BatchNumber, "1");
    s.setListDate(QDateTime(QDate(2004, 3, 5), QTime(10, 0)));
    const std::pair<QString, QString> cases[] = {
        { "/w/saved/2004/3/00120051.s05", "/w/saved/2004/3/00120051.k05" },
        { "/w/saved/my list.dat", "/w/saved/00120051.k05" },
        { "/list", "/00120051.k05" },
        { "bare", "00120051.k05" },
    };
    // Only the folder comes from the list's path. The name comes from the settings, so "my
    // list.dat" also gets 00120051.k05. A bare name gains no slash, and a list in the root keeps
    // its single one.
    for (const auto &[list, checksum] : cases)
        EXPECT_EQ(checksumFileBeside(list, s), checksum) << list.toStdString();
}
