// The writer on the targets where a plain rename would lose something: links, metadata, files
// that are not regular, leftovers of killed saves, and the backup of an in-place write.
#include "platform/einouterror.h"
#include "platform/filewriter.h"
#include "platform/savebackup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <acl/libacl.h>
#include <fcntl.h>
#include "support/testfiles.h"
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

void save(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, [&bytes](QIODevice &d) { writeChecked(d, bytes); });
}

struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Each test keeps its backups to itself.
class FileReplace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && state.isValid());
        previousState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", previousState); }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList backups() const { return entries(state.path() + QStringLiteral("/vedom/backup")); }

    QTemporaryDir dir, state;
    QByteArray previousState;
};

TEST_F(FileReplace, ASymlinkKeepsPointingAtTheReplacedFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    put(path("real/list.s01"), "old");
    ASSERT_EQ(::symlink("real/list.s01", QFile::encodeName(path("link")).constData()), 0);
    save(path("link"), "new");
    EXPECT_TRUE(S_ISLNK(statOf(path("link")).st_mode));
    EXPECT_EQ(contents(path("real/list.s01")), "new");
    EXPECT_EQ(entries(path("real")), QStringList { "list.s01" });
}

TEST_F(FileReplace, AHardLinkedFileIsWrittenInPlaceSoEveryNameSeesIt)
{
    put(path("a"), "old bytes, longer than the new");
    ASSERT_EQ(
        ::link(QFile::encodeName(path("a")).constData(), QFile::encodeName(path("b")).constData()),
        0);
    save(path("a"), "new");
    EXPECT_EQ(contents(path("a")), "new");
    EXPECT_EQ(contents(path("b")), "new");
    EXPECT_EQ(statOf(path("a")).st_nlink, 2u);
    EXPECT_EQ(entries(dir.path()), (QStringList { "a", "b" })) << "backup copy left behind";
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(FileReplace, AFailedInPlaceWritePutsTheOldBytesBack)
{
    put(path("a"), "old bytes");
    ASSERT_EQ(
        ::link(QFile::encodeName(path("a")).constData(), QFile::encodeName(path("b")).constData()),
        0);
    EXPECT_THROW(writeFileAtomically(path("a"),
                                     [](QIODevice &d) {
                                         writeChecked(d, "new and much longer bytes");
                                         EInOutError::raiseErrno(ENOSPC);
                                     }),
                 EInOutError);
    EXPECT_EQ(contents(path("b")), "old bytes");
    EXPECT_EQ(entries(dir.path()), (QStringList { "a", "b" }));
    EXPECT_TRUE(backups().isEmpty());
    EXPECT_TRUE(takeInterruptedSaves().isEmpty());
}

TEST_F(FileReplace, AnInPlaceSaveKilledMidwayIsNamedAtTheNextStartOnce)
{
    put(path("a"), "old bytes");
    ASSERT_EQ(
        ::link(QFile::encodeName(path("a")).constData(), QFile::encodeName(path("b")).constData()),
        0);
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFileWriter w(path("a"));
        w.write("half");
        ::_exit(0); // dies without the destructor, as a killed process does
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const QStringList notes = takeInterruptedSaves();
    ASSERT_EQ(notes.size(), 1);
    const QStringList copies = QDir(dir.path()).entryList({ "~VB?????.BAK" }, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(notes[0].contains(path("a"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(dir.filePath(copies[0]))) << notes[0].toStdString();
    EXPECT_EQ(contents(dir.filePath(copies[0])), "old bytes");
    EXPECT_TRUE(takeInterruptedSaves().isEmpty()) << "told twice";
}

struct NonRegular
{
    const char *name;
    std::function<void(const QByteArray &)> make;
    int code;
};

TEST_F(FileReplace, TargetsThatAreNotRegularFilesAreRefusedAndKept)
{
    const NonRegular cases[] = {
        { "fifo", [](const QByteArray &p) { ASSERT_EQ(::mkfifo(p.constData(), 0644), 0); },
          reAccessDenied },
        { "folder", [](const QByteArray &p) { ASSERT_EQ(::mkdir(p.constData(), 0755), 0); },
          reAccessDenied },
        { "link_to_fifo",
          [](const QByteArray &p) {
              ASSERT_EQ(::mkfifo((p + ".real").constData(), 0644), 0);
              ASSERT_EQ(::symlink((p + ".real").constData(), p.constData()), 0);
          },
          reAccessDenied },
    };
    for (const NonRegular &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(c.name);
        c.make(QFile::encodeName(target));
        const mode_t before = statOf(target).st_mode;
        try {
            save(target, "x");
            ADD_FAILURE() << "no error";
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
        }
        EXPECT_EQ(statOf(target).st_mode, before);
    }
    struct stat null
    {
    };
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_THROW(save(QStringLiteral("/dev/null"), "x"), EInOutError);
    struct stat after
    {
    };
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, null.st_rdev);
}

TEST_F(FileReplace, TheNewFileKeepsOwnerModeAclAndAttributes)
{
    const QByteArray p = QFile::encodeName(path("list.s01"));
    put(path("list.s01"), "old");
    ASSERT_EQ(::chmod(p.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::chown(p.constData(), 65534, 65534), 0);
    const bool xattrs = ::setxattr(p.constData(), "user.vedom", "kept", 4, 0) == 0;
    acl_t acl = ::acl_from_text("u::rw-,u:65534:rw-,g::---,m::rw-,o::---");
    const bool acls = acl && ::acl_set_file(p.constData(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);

    save(path("list.s01"), "new");
    EXPECT_EQ(contents(path("list.s01")), "new");
    const struct stat st = statOf(path("list.s01"));
    EXPECT_EQ(st.st_nlink, 1u) << "not renamed over";
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    if (xattrs) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(p.constData(), "user.vedom", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    if (acls) {
        acl_t now = ::acl_get_file(p.constData(), ACL_TYPE_ACCESS);
        char *text = ::acl_to_any_text(now, nullptr, ',', 0);
        EXPECT_STREQ(text, "user::rw-,user:nobody:rw-,group::---,mask::rw-,other::---");
        ::acl_free(text);
        ::acl_free(now);
    } else {
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(entries(dir.path()), QStringList { "list.s01" });
    if (root) { // a group of its own under the saving user is carried too
        ASSERT_EQ(::chown(p.constData(), 0, 65534), 0);
        save(path("list.s01"), "newer");
        EXPECT_EQ(statOf(path("list.s01")).st_gid, 65534u);
    }
}

// A read-only file in a folder the user may write in: a rename could replace it, but the user
// made it read-only. Needs a user the mode bits apply to, so the save runs as nobody.
TEST_F(FileReplace, AReadOnlyFileIsNotReplacedThroughItsFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    const QByteArray folder = QFile::encodeName(dir.path());
    put(path("list.s01"), "old");
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path("list.s01")).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("list.s01")).constData(), 0444), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        try {
            save(path("list.s01"), "new");
        } catch (const EInOutError &e) {
            ::_exit(e.ErrorCode() == reAccessDenied ? 3 : 4);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 3) << "0: replaced, 4: another error";
    EXPECT_EQ(contents(path("list.s01")), "old");
    EXPECT_EQ(entries(dir.path()), QStringList { "list.s01" });
}

TEST_F(FileReplace, TemporaryFilesOfKilledSavesGoAtTheNextSaveHeldOnesStay)
{
    put(path("~VDAAAAA.TMP"), "left by a killed save");
    put(path("~VDBBBBB.TMP"), "another save is writing this");
    put(path("~VDCCCCC.TXT"), "not ours");
    const int held = ::open(QFile::encodeName(path("~VDBBBBB.TMP")).constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    save(path("vedom.ini"), "x");
    EXPECT_EQ(entries(dir.path()), (QStringList { "vedom.ini", "~VDBBBBB.TMP", "~VDCCCCC.TXT" }));
    ::close(held);
}

TEST_F(FileReplace, TemporaryNamesFitAnEightDotThreeFileSystem)
{
    AtomicFileWriter w(path("00120051.S22"));
    const QStringList names = entries(dir.path());
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(QRegularExpression("^~VD[0-9A-Z]{5}\\.TMP$").match(names[0]).hasMatch())
        << names[0].toStdString();
}

} // namespace
