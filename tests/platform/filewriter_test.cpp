/*
 * Checks what a save leaves on disk and which runtime code a failure carries, for the atomic
 * writer and the whole-file readers. The writer tests look at the target and at the folder's file
 * list together, since a correct target with a leftover beside it is a failure too. A writer
 * changes the target at commit; one destroyed before that must leave the old file alone. Failing
 * calls are run through a helper that turns the exception into a number.
 */
#include "platform/codepage.h"
#include "platform/einouterror.h"
#include "platform/filereader.h"
#include "platform/filewriter.h"
#include "platform/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "support/testfiles.h"
#include <gtest/gtest.h>

namespace {

// Gives 0 when nothing is thrown. Exceptions of other types pass through and fail the test.
int errorCodeOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EInOutError &e) {
        return e.errorCode();
    }
    return 0;
}

} // namespace

TEST(AtomicFileWriter, ReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    put(path, "old contents");
    writeFileAtomically(path, [](QIODevice &d) { d.write("new"); });
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AtomicFileWriter, FailureMidwayKeepsThePreviousFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    put(path, "old contents");
    // The throw comes from inside the callback, after part of the data was accepted, and has to
    // pass through writeFileAtomically with its code unchanged.
    const int code = errorCodeOf([&] {
        writeFileAtomically(path, [](QIODevice &d) {
            writeChecked(d, "half of it");
            EInOutError::raiseErrno(ENOSPC);
        });
    });
    EXPECT_EQ(code, reDiskFull);
    EXPECT_EQ(contents(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList { QStringLiteral("a.dat") });
}

TEST(AtomicFileWriter, UncommittedWriterChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    put(path, "old");
    {
        AtomicFileWriter w(path);
        w.write("new bytes");
    }
    EXPECT_EQ(contents(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AtomicFileWriter, OpenFailuresCarryTheRuntimeCode)
{
    QTemporaryDir dir;
    EXPECT_EQ(errorCodeOf([&] { AtomicFileWriter w(dir.filePath("missing/a.dat")); }),
              reFileNotFound);
    EXPECT_EQ(errorCodeOf([&] { AtomicFileWriter w(dir.path()); }), reAccessDenied);
    // Braces are needed: with parentheses this would declare a function named w and open nothing.
    EXPECT_EQ(errorCodeOf([&] { AtomicFileWriter w { QString() }; }), reFileNotFound);
    // A name too long for the folder fails no later than the commit (the temporary file may be
    // an unnamed one), and the error is the runtime's, not Qt's "Unknown error".
    EXPECT_EQ(errorCodeOf([&] {
                  // 300 characters are more than the 255 bytes that Linux file systems commonly
                  // allow for a name.
                  AtomicFileWriter w(dir.filePath(QString(300, 'x')));
                  w.write("abc");
                  w.commit();
              }),
              reInvalidFilename);
}

TEST(AtomicFileWriter, FailedCommitCarriesTheErrnoOfTheRename)
{
    // The temporary file goes away between the open and the commit: the rename's ENOENT, as the
    // runtime's "File not found", not a generic error.
    QTemporaryDir dir;
    put(dir.filePath("a.dat"), "old");
    AtomicFileWriter w(dir.filePath("a.dat"));
    w.write("abc");
    const QStringList temps = QDir(dir.path()).entryList({ "~VD?????.TMP" }, QDir::Files);
    // Removing the file below needs a named temporary, and exactly one, so that it is surely the
    // writer's.
    ASSERT_EQ(temps.size(), 1);
    ASSERT_TRUE(QFile::remove(dir.filePath(temps[0])));
    EXPECT_EQ(errorCodeOf([&] { w.commit(); }), reFileNotFound);
    EXPECT_EQ(contents(dir.filePath("a.dat")), QByteArray("old"));
}

TEST(FileReader, ReadsWholeFilesAndReportsOpenErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.dat");
    QByteArray big(300000, 'z');
    // A zero byte inside shows that the content is handled by length and not as a C string.
    big[12345] = '\0';
    put(path, big);
    EXPECT_EQ(readWholeFileReadWrite(path), big);
    EXPECT_EQ(readWholeFile(path), big);
    QByteArray oem;
    // 7 has no common factor with 256, so the bytes run through all 256 values and the whole code
    // page is converted.
    for (int i = 0; i < 70000; ++i)
        oem += char(i * 7);
    put(path, oem);
    EXPECT_EQ(readWholeOemFileReadWrite(path), fromOem(oem));
    put(path, QByteArray());
    EXPECT_EQ(readWholeFile(path), QByteArray());
    EXPECT_EQ(readWholeOemFileReadWrite(path), QString());
    // Large enough to be read in parts on threads, each part at an odd offset.
    QByteArray large(9 * 1024 * 1024 + 7, Qt::Uninitialized);
    // The product alone repeats every 256 bytes, which would hide parts put in the wrong place.
    // The shifted term changes every 2048 bytes: byte 0 is 0, byte 2048 is 1.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 31) ^ (i >> 11));
    put(path, large);
    // Compared inside EXPECT_TRUE, so a failure does not print nine megabytes.
    EXPECT_TRUE(readWholeFileReadWrite(path) == large);
    EXPECT_TRUE(readWholeFile(path) == large);
    EXPECT_EQ(errorCodeOf([&] { readWholeFile(dir.filePath("none")); }), reFileNotFound);
    EXPECT_EQ(errorCodeOf([&] { readWholeFile(QString()); }), reFileNotFound);
    EXPECT_EQ(errorCodeOf([&] { readWholeFileReadWrite(dir.path()); }), reAccessDenied);
    // Here a file stands where a folder is expected: ENOTDIR, which is reported like a missing
    // file.
    EXPECT_EQ(errorCodeOf([&] { readWholeFile(dir.filePath("r.dat/x")); }), reFileNotFound);
}
