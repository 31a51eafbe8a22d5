/*
 * Checks reading and writing of INI text at two levels. The two tables pass whole file contents as
 * bytes to profileRead and profileWrite, which touch no disk, and compare the result with the
 * value or text expected. The remaining tests call GetPrivateProfileString and
 * WritePrivateProfileString on a path in a temporary folder, for what only a real file can show: a
 * missing file, a missing folder and a pipe. Cases are written in UTF-8 and go through ansi()
 * first, because the content handled is windows-1251.
 */
#include "platform/apperror.h"
#include "platform/codepage.h"
#include "platform/inchild.h"
#include "platform/profile.h"
#include "platform/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Turns a literal of this UTF-8 source into the bytes a settings file holds. Section names, keys
// and values skip it where they are passed as QString; only file contents need it.
QByteArray ansi(const char *utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

} // namespace

// One lookup in one file text. An empty expected string and nullptr differ: "Name=" is found and
// gives "", while a line "Name" without "=" is not a key and gives the default.
struct ReadCase
{
    const char *file; // UTF-8 here, windows-1251 on disk
    const char *section;
    const char *key;
    const char *expected; // nullptr: the default comes back
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failing case is shown as the raw bytes of the struct.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.key << " in " << c.file;
}

class ProfileReadCases : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ProfileReadCases, FindTheValue)
{
    const ReadCase c = GetParam();
    // No row of the table expects this text, so getting it back can only mean that the key was not
    // found.
    const QString def = QStringLiteral("<def>");
    const QString got
        = profileRead(ansi(c.file), QString::fromUtf8(c.section), QString::fromUtf8(c.key), def);
    EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : def) << c.file;
}

// Blanks around section names and keys are dropped and case is ignored, but a value keeps
// everything after the first "=": "Name = a=b" gives " a=b". Of two sections with the same name
// the first answers. A header ends at its first "]", so "[A]]x" is section A, and an unclosed "[B"
// still ends section A, which is why k=2 below it is not found in A.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileReadCases,
    ::testing::Values(ReadCase { "", "FirmData", "Name", nullptr },
                      ReadCase { "[FirmData]\r\nName=ООО Ромашка\r\n", "FirmData", "Name",
                                 "ООО Ромашка" },
                      ReadCase { "[firmdata]\nNAME=x\n", "FirmData", "Name", "x" },
                      ReadCase { "[FirmData]\r\nName=\r\n", "FirmData", "Name", "" },
                      ReadCase { "[FirmData]\r\nName=  two  \r\n", "FirmData", "Name", "  two  " },
                      ReadCase { "[FirmData]\r\nName = a=b\r\n", "FirmData", "Name", " a=b" },
                      ReadCase { "[FirmData]\r\nName=last", "FirmData", "Name", "last" },
                      ReadCase { " [ FirmData ] \r\n NOtd=1\r\n", "FirmData", "NOtd", "1" },
                      ReadCase { "[Settings]\r\nName=x\r\n", "FirmData", "Name", nullptr },
                      ReadCase { "[FirmData]\r\nName\r\n", "FirmData", "Name", nullptr },
                      ReadCase { "[FirmData]\r\n;Name=x\r\n", "FirmData", "Name", nullptr },
                      ReadCase { "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "B", "k", "2" },
                      ReadCase { "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", "1" },
                      ReadCase { "Name=x\r\n[FirmData]\r\n", "FirmData", "Name", nullptr },
                      // A header missing its "]" names its section by the rest of the line.
                      ReadCase { "[FirmData\r\nName=open\r\n", "FirmData", "Name", "open" },
                      ReadCase { "[A]\r\nk=1\r\n[B\r\nk=2\r\n", "A", "k", "1" },
                      ReadCase { "[A]\r\n[B\r\nk=2\r\n", "A", "k", nullptr },
                      ReadCase { "[A]]x\r\nk=1\r\n", "A", "k", "1" }));

// A longer value is cut, not refused: of 3000 characters the first 2047 come back, and the default
// is not used.
TEST(ProfileRead, CutsAt2047Characters)
{
    const QByteArray value(3000, 'v');
    const QString got = profileRead("[S]\r\nk=" + value + "\r\n", "S", "k", {});
    EXPECT_EQ(got, QString(2047, 'v'));
}

// The whole text before and after one write. The comparison is by bytes, so line ends, comments
// and blank lines outside the changed value count too.
struct WriteCase
{
    const char *before;
    const char *section;
    const char *key;
    const char *value;
    const char *after;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.key << "=" << c.value;
}

class ProfileWriteCases : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ProfileWriteCases, ChangeOnlyTheValue)
{
    const WriteCase c = GetParam();
    const QByteArray got = profileWrite(ansi(c.before), QString::fromUtf8(c.section),
                                        QString::fromUtf8(c.key), QString::fromUtf8(c.value));
    EXPECT_EQ(got, ansi(c.after)) << c.before;
}

// Replacing a value keeps the key as spelled, with the blank before "=", and drops all that
// followed it, "; note" included. A new key goes after the last non-blank line of its section, so
// NCon lands before the empty line. A last line without a line end gets one first. Each CR or LF
// inside a value becomes a blank, "a\r\nb\nc" giving "a  b c", so a value cannot start a line of
// its own.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWriteCases,
    ::testing::Values(
        WriteCase { "", "FirmData", "Name", "x", "[FirmData]\r\nName=x\r\n" },
        WriteCase { "; мой файл\n\n[firmdata]\nNAME = old ; note\nNOtd=12\n\n[Other]\nq=1\n",
                    "FirmData", "Name", "ООО \"Вектор\"",
                    "; мой файл\n\n[firmdata]\nNAME =ООО \"Вектор\"\nNOtd=12\n\n[Other]\nq=1\n" },
        WriteCase { "[FirmData]\r\nName=a\r\n\r\n[Settings]\r\nflop=/x\r\n", "FirmData", "NCon",
                    "7", "[FirmData]\r\nName=a\r\nNCon=7\r\n\r\n[Settings]\r\nflop=/x\r\n" },
        WriteCase { "[FirmData]\r\nName=a", "FirmData", "NOtd", "1",
                    "[FirmData]\r\nName=a\r\nNOtd=1\r\n" },
        WriteCase { "[FirmData]\r\nName=a", "Settings", "flop", "",
                    "[FirmData]\r\nName=a\r\n[Settings]\r\nflop=\r\n" },
        WriteCase { "[S]\r\nk=old\r\n", "S", "k", "  blanks  ", "[S]\r\nk=  blanks  \r\n" },
        WriteCase { "[S]\r\nk=old\r\n", "S", "k", "a\r\nb\nc", "[S]\r\nk=a  b c\r\n" },
        WriteCase { "[S]\nk=1\n[T]\nk=2\n", "T", "K", "3", "[S]\nk=1\n[T]\nk=3\n" },
        WriteCase { "[FirmData\r\nNOtd=1\r\n", "FirmData", "Name", "x",
                    "[FirmData\r\nNOtd=1\r\nName=x\r\n" }));

TEST(ProfileFile, MissingFileGivesDefaultAndFirstWriteCreatesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vedom.ini");
    EXPECT_EQ(GetPrivateProfileString("Settings", "flop", "/media/floppy/", path),
              QStringLiteral("/media/floppy/"));
    WritePrivateProfileString("FirmData", "Name", QStringLiteral("Ёлка"), path);
    WritePrivateProfileString("Settings", "flop", "", path);
    EXPECT_EQ(GetPrivateProfileString("FirmData", "name", "-", path), QStringLiteral("Ёлка"));
    // The key is there with an empty value, so the result is empty and not the "-" default.
    EXPECT_EQ(GetPrivateProfileString("Settings", "flop", "-", path), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The four escaped bytes are "Ёлка" in windows-1251. Sections stand in the order they were
    // first written.
    EXPECT_EQ(f.readAll(),
              QByteArray("[FirmData]\r\nName=\xA8\xEB\xEA\xE0\r\n[Settings]\r\nflop=\r\n"));
}

TEST(ProfileFile, FailedWriteNamesTheFullPath)
{
    QTemporaryDir dir;
    // The folder "missing" is never made, so the file cannot be created.
    const QString path = dir.filePath("missing/vedom.ini");
    try {
        WritePrivateProfileString("FirmData", "Name", "x", path);
        FAIL() << "no exception";
    } catch (const AppError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Unable to write to ") + path);
    }
}

TEST(ProfileFile, APipeAsTheSettingsFileGivesTheDefaultsAndIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vedom.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    // Opening a pipe that has no other end can block for good. In a child, such a hang shows as an
    // unfinished outcome instead of stopping the whole test run.
    const ChildOutcome o = runInChild([&path] {
        QByteArray out
            = GetPrivateProfileString("Settings", "flop", "/media/floppy/", path).toUtf8();
        try {
            WritePrivateProfileString("FirmData", "Name", "x", path);
        } catch (const AppError &e) {
            out += '\n' + e.text().toUtf8();
        }
        // Both results travel back as one text, the default first and the error after a line feed,
        // and are compared below.
        return out;
    });
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(QString::fromUtf8(o.text),
              QStringLiteral("/media/floppy/\nUnable to write to ") + path);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Still a pipe: the refused write did not put a regular file in its place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
