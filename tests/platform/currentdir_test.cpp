/*
 * Exercises the working directory calls against temporary folders: a failed change raises
 * EInOutError, while a failed creation stays silent and shows only through isDirectory.
 */
#include "platform/currentdir.h"
#include "platform/einouterror.h"
#include "platform/qtprinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CurrentDir, ChangesAndReportsTheCurrentDirectory)
{
    const QString before = GetCurrentDirectory();
    QTemporaryDir dir;
    SetCurrentDirectory(dir.path());
    // The temporary path may run through a symbolic link, while the system reports the resolved
    // directory, hence canonicalPath.
    EXPECT_EQ(GetCurrentDirectory(), QDir(dir.path()).canonicalPath());
    // The working directory belongs to the whole process, so it is restored before the temporary
    // folder is removed.
    SetCurrentDirectory(before);
    EXPECT_EQ(GetCurrentDirectory(), before);
}

TEST(CurrentDir, FailedChangeRaisesTheRuntimeError)
{
    QTemporaryDir dir;
    try {
        SetCurrentDirectory(dir.filePath("missing"));
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("File not found"));
    }
}

TEST(CurrentDir, CreateDirectoryMakesOneLevelAndIgnoresFailure)
{
    QTemporaryDir dir;
    CreateDirectory(dir.filePath("a/b")); // the parent is missing: nothing happens
    EXPECT_FALSE(isDirectory(dir.filePath("a")));
    CreateDirectory(dir.filePath("a"));
    CreateDirectory(dir.filePath("a"));
    CreateDirectory(dir.filePath("a/b"));
    EXPECT_TRUE(isDirectory(dir.filePath("a/b")));
    EXPECT_FALSE(isDirectory(dir.filePath("a/b/c")));
}
