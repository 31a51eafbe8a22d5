/*
 * Feeds errno values through EInOutError and checks what comes out. Each table row goes by two
 * roads, the plain lookup and the throw, and the exception must agree with the row in its code,
 * its QString text and its what() string. A separate test asks for texts straight from runtime
 * codes, without an errno.
 */
#include "platform/einouterror.h"
#include "platform/qtprinters.h"

#include <cerrno>
#include <gtest/gtest.h>

struct ErrnoCase
{
    int err;
    int code;
    const char *text;
};

// googletest finds this by argument type and prints the row's text for a failing parameter instead
// of its raw bytes.
void PrintTo(const ErrnoCase &c, std::ostream *os)
{
    *os << c.text;
}

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase>
{
};

TEST_P(ErrnoMapping, GivesRuntimeCodeAndText)
{
    const ErrnoCase c = GetParam();
    EXPECT_EQ(EInOutError::codeFromErrno(c.err), c.code);
    try {
        EInOutError::raiseErrno(c.err);
        FAIL() << "no exception";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.errorCode(), c.code);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.text));
        EXPECT_STREQ(e.what(), c.text);
    }
}

// The last two rows have no runtime code of their own and keep the errno as the code. On Linux EIO
// is 5, the same code as EACCES gives, yet the texts differ, so the text cannot be worked out from
// the code alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrnoMapping,
    ::testing::Values(
        ErrnoCase { ENOENT, 2, "File not found" }, ErrnoCase { ENOTDIR, 2, "File not found" },
        ErrnoCase { ENAMETOOLONG, 3, "Invalid filename" },
        ErrnoCase { EINVAL, 3, "Invalid filename" }, ErrnoCase { EMFILE, 4, "Too many open files" },
        ErrnoCase { ENFILE, 4, "Too many open files" },
        ErrnoCase { EACCES, 5, "File access denied" }, ErrnoCase { EPERM, 5, "File access denied" },
        ErrnoCase { EROFS, 5, "File access denied" }, ErrnoCase { EISDIR, 5, "File access denied" },
        ErrnoCase { ETXTBSY, 5, "File access denied" }, ErrnoCase { ENOSPC, 101, "Disk full" },
        ErrnoCase { EDQUOT, 101, "Disk full" }, ErrnoCase { EIO, EIO, "I/O error 5" },
        ErrnoCase { EBUSY, EBUSY, "I/O error 16" }));

TEST(EInOutError, OtherCodesNameTheNumber)
{
    EXPECT_EQ(EInOutError::textFor(100), QStringLiteral("Read beyond end of file"));
    EXPECT_EQ(EInOutError::textFor(106), QStringLiteral("Invalid numeric input"));
    EXPECT_EQ(EInOutError::textFor(7), QStringLiteral("I/O error 7"));
}
