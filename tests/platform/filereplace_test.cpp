// The writer on the targets where a plain rename would lose something: links, metadata, files
// that are not regular, leftovers of killed saves, and the backup of an in-place write.
#include "platform/einouterror.h"
#include "platform/filewriter.h"
#include "platform/savebackup.h"
#include "platform/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <acl/libacl.h>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include "support/testfiles.h"
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

void save(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, [&bytes](QIODevice &d) { writeChecked(d, bytes); });
}

// Uses lstat, so a symlink is described itself and not the file it points at. A path that cannot
// be examined gives a zeroed struct.
struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Hidden and System are both needed here: without System, Qt leaves out fifos, sockets and
// dangling links. The list is sorted by name, so tests can compare it whole.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Each test keeps its backups to itself.
class FileReplace : public ::testing::Test
{
protected:
    // The variable belongs to the whole process, so children forked by a test inherit the same
    // private state folder and their records can be found by the parent.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && state.isValid());
        previousState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", previousState); }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // A backup folder that was never created also gives an empty list, so isEmpty() holds both for
    // a cleared backup and for one that was never made.
    QStringList backups() const { return entries(state.path() + QStringLiteral("/vedom/backup")); }

    QTemporaryDir dir, state;
    QByteArray previousState;
};

TEST_F(FileReplace, ASymlinkKeepsPointingAtTheReplacedFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    put(path("real/list.s01"), "old");
    // The link's target is relative and counts from the link's own folder, not from the working
    // directory of the test, so the writer has to resolve it from there.
    ASSERT_EQ(::symlink("real/list.s01", QFile::encodeName(path("link")).constData()), 0);
    save(path("link"), "new");
    EXPECT_TRUE(S_ISLNK(statOf(path("link")).st_mode));
    EXPECT_EQ(contents(path("real/list.s01")), "new");
    // The temporary file would lie beside the real file rather than beside the link, so this is
    // the folder to look in for leftovers.
    EXPECT_EQ(entries(path("real")), QStringList { "list.s01" });
}

// A rename would give "a" a new inode and leave "b" with the old bytes. The old text is 30 bytes
// and the new one 3, so a write in place that did not cut the file would leave a tail of 27 old
// bytes.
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

// The second name forces the write in place, so the target is already changed when the callback
// throws. 25 bytes have been handed over by then against 9 old ones: restoring needs both the
// bytes and the old length. Reading through "b" shows that the shared inode itself was restored.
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
    // The save failed but cleaned up after itself, so the next start must have nothing to tell.
    EXPECT_TRUE(takeInterruptedSaves().isEmpty());
}

TEST_F(FileReplace, AnInPlaceSaveKilledMidwayIsNamedAtTheNextStartOnce)
{
    put(path("a"), "old bytes");
    ASSERT_EQ(
        ::link(QFile::encodeName(path("a")).constData(), QFile::encodeName(path("b")).constData()),
        0);
    // The save has to die in another process: unwinding in this one would run the writer's
    // destructor, which puts the old bytes back.
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFileWriter w(path("a"));
        w.write("half");
        ::_exit(0); // dies without the destructor, as a killed process does
    }
    int status = 0;
    // The child must be gone before the records are read, because a save that is still running is
    // not told as interrupted.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const QStringList notes = takeInterruptedSaves();
    ASSERT_EQ(notes.size(), 1);
    const QStringList copies = QDir(dir.path()).entryList({ "~VB?????.BAK" }, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(notes[0].contains(path("a"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(dir.filePath(copies[0]))) << notes[0].toStdString();
    EXPECT_EQ(contents(dir.filePath(copies[0])), "old bytes");
    // The first call used the record up. The copy itself stays on disk, since it holds the only
    // whole version of the old bytes.
    EXPECT_TRUE(takeInterruptedSaves().isEmpty()) << "told twice";
}

struct NonRegular
{
    const char *name;
    // False where this machine cannot make such a node (a device needs CAP_MKNOD).
    std::function<bool(const QByteArray &)> make;
};

// The length test leaves room for the terminating zero, which the zeroed address supplies. Closing
// the descriptor does not remove the bound node, so the socket file is there for the save to meet.
// A path that is too long makes the case skipped, not failed.
bool makeSocket(const QByteArray &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made
        = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return made;
}

// Every node is made in the test's own folder: a broken guard replaces or writes only those,
// never the machine's own devices.
TEST_F(FileReplace, TargetsThatAreNotRegularFilesAreRefusedAndKept)
{
    const NonRegular cases[] = {
        { "fifo", [](const QByteArray &p) { return ::mkfifo(p.constData(), 0644) == 0; } },
        { "folder", [](const QByteArray &p) { return ::mkdir(p.constData(), 0755) == 0; } },
        { "socket", makeSocket },
        { "character device, as /dev/null",
          [](const QByteArray &p) {
              return ::mknod(p.constData(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
          } },
        { "block device",
          [](const QByteArray &p) {
              return ::mknod(p.constData(), S_IFBLK | 0600, ::makedev(7, 200)) == 0;
          } },
        { "link to a fifo",
          [](const QByteArray &p) {
              return ::mkfifo((p + ".real").constData(), 0644) == 0
                  && ::symlink((p + ".real").constData(), p.constData()) == 0;
          } },
    };
    // Counts the nodes that could really be made, so that a machine where creation fails
    // throughout does not pass without testing anything.
    int tried = 0;
    for (const NonRegular &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(c.name);
        if (!c.make(QFile::encodeName(target)))
            continue;
        ++tried;
        // The inode number gives away a replacement even by a node of the same kind and mode; the
        // device number does the same for a changed device node.
        const struct stat before = statOf(target);
        try {
            save(target, "x");
            // Not a fatal failure, so the comparison below still shows what the save did to the
            // node, and the remaining kinds are tried too.
            ADD_FAILURE() << "no error";
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.errorCode(), reAccessDenied);
        }
        const struct stat after = statOf(target);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    EXPECT_GE(tried, 4) << "the fifo, folder, socket and link are made everywhere";
    QStringList left = entries(dir.path());
    // The prefix "~V" covers both the ~VD temporary files and the ~VB backup copies.
    EXPECT_FALSE(left.join(' ').contains("~V")) << left.join(' ').toStdString();
}

TEST_F(FileReplace, TheNewFileKeepsOwnerModeAclAndAttributes)
{
    const QByteArray p = QFile::encodeName(path("list.s01"));
    put(path("list.s01"), "old");
    ASSERT_EQ(::chmod(p.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::chown(p.constData(), 65534, 65534), 0);
    // Extended attributes and ACLs depend on the file system, so each is checked after the save
    // only if it could be set before it.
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
    // With an ACL that has a mask, the group bits of st_mode show the mask and not the owning
    // group's rights: here they would read rw, giving 0660 although group is "---". The plain 0640
    // can therefore be expected only where no ACL was set.
    if (acls) {
        // The entry was set by number, but this call prints names, so the expected text relies on
        // user 65534 being called nobody on this machine.
        acl_t now = ::acl_get_file(p.constData(), ACL_TYPE_ACCESS);
        char *text = ::acl_to_any_text(now, nullptr, ',', 0);
        EXPECT_STREQ(text, "user::rw-,user:nobody:rw-,group::---,mask::rw-,other::---");
        ::acl_free(text);
        ::acl_free(now);
    } else {
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(entries(dir.path()), QStringList { "list.s01" });
    // Owner and saving user are now the same and just the group differs, a case that a writer
    // comparing owners alone would miss.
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
    // As owner of the folder the user may create and rename files in it, which leaves the file's
    // own 0444 as the one thing that speaks against the save.
    ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path("list.s01")).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("list.s01")).constData(), 0444), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid to another group is no
        // longer permitted.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // The child reports by exit code, since a failed expectation there would be recorded in
        // its own copy of googletest. It leaves by _exit, so the fixture's destructor does not
        // delete the folder the parent still needs.
        try {
            save(path("list.s01"), "new");
        } catch (const EInOutError &e) {
            ::_exit(e.errorCode() == reAccessDenied ? 3 : 4);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 3) << "0: replaced, 4: another error";
    EXPECT_EQ(contents(path("list.s01")), "old");
    EXPECT_EQ(entries(dir.path()), QStringList { "list.s01" });
}

// One file found in the folder at the time of a save, and whether that save should remove it.
struct Leftover
{
    const char *what;
    bool ours; // made by a save of this program and user, else a look-alike of another
    int ageSeconds;
    bool held;
    uid_t owner; // 0: the saving user
    bool removed;
};

// Only what a killed save of this program and user left, long enough ago, goes: a file another
// save holds, one just made (its save may not have locked it yet), another user's, and another
// program's that merely looks like ours, stay.
TEST_F(FileReplace, TemporaryFilesOfKilledSavesGoAtTheNextSaveOthersStay)
{
    // The case of another user's file needs chown and is left out without root.
    const bool root = ::geteuid() == 0;
    const Leftover cases[] = {
        { "a killed save's, an hour and more ago", true, 3700, false, 0, true },
        { "a killed save's, a day ago", true, 86400, false, 0, true },
        { "one just made", true, 0, false, 0, false },
        { "a running save's", true, 86400, true, 0, false },
        { "another user's", true, 86400, false, 65534, false },
        { "another program's ~VDHELLO.TMP", false, 2 * 86400, false, 0, false },
    };
    const int dirFd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dirFd, 0);
    // Starts with the target, which the save itself creates, and a file that has the prefix but
    // another extension.
    QStringList kept { "vedom.ini", "~VDCCCCC.TXT" };
    std::vector<int> held;
    put(path("~VDCCCCC.TXT"), "not ours");
    for (const Leftover &c : cases) {
        if (c.owner != 0 && !root)
            continue; // only root can give a file away
        // This name fits the temporary pattern exactly, "~VD", five capitals and ".TMP", so the
        // name alone cannot tell it from a leftover of this program.
        QByteArray name = "~VDHELLO.TMP";
        if (c.ours) {
            // Made by the writer's own function, so the file carries whatever the writer goes by
            // to know its own. A file put there by hand would not test that.
            TempFile t = createFileBeside(dirFd, 0600, false);
            ASSERT_GE(t.fd, 0);
            name = t.name;
            closeTempFile(t);
        } else {
            put(path(name.constData()), "another program's");
        }
        const QByteArray p = QFile::encodeName(path(name.constData()));
        if (c.owner != 0)
            ASSERT_EQ(::chown(p.constData(), c.owner, c.owner), 0);
        // Sets access and modification time back by the age of the case. It comes after the file
        // is written, since writing would make it new again.
        const timespec times[2]
            = { { ::time(nullptr) - c.ageSeconds, 0 }, { ::time(nullptr) - c.ageSeconds, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, p.constData(), times, 0), 0);
        if (c.held) {
            // A flock belongs to the open file, not to the process, so a descriptor opened
            // separately by the save conflicts with it even here. It has to stay open until the
            // save is over, as closing it drops the lock.
            held.push_back(::open(p.constData(), O_RDONLY));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
        if (!c.removed)
            kept << QString::fromLatin1(name);
    }
    ::close(dirFd);
    save(path("vedom.ini"), "x");
    QStringList now = entries(dir.path());
    now.sort();
    kept.sort();
    EXPECT_EQ(now.join(' ').toStdString(), kept.join(' ').toStdString());
    for (const int fd : held)
        ::close(fd);
}

// The name is looked at while the writer is open and uncommitted. The target does not exist yet,
// so the temporary file is the single entry. "~VD" and five characters make the eight, "TMP" the
// three.
TEST_F(FileReplace, TemporaryNamesFitAnEightDotThreeFileSystem)
{
    AtomicFileWriter w(path("00120051.S22"));
    const QStringList names = entries(dir.path());
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(QRegularExpression("^~VD[0-9A-Z]{5}\\.TMP$").match(names[0]).hasMatch())
        << names[0].toStdString();
}

} // namespace
