// What an in-place save that was killed leaves for the next start: the notice, however the state
// folder is named, even when the copy is gone; the copies, until the file is whole again; and a
// state folder that cannot be used, which must not stop the save.
#include "platform/einouterror.h"
#include "platform/filewriter.h"
#include "platform/nativepath.h"
#include "platform/savebackup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

void save(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, [&bytes](QIODevice &d) { writeChecked(d, bytes); });
}

// An in-place save whose process dies halfway, as a kill leaves it.
void killedSave(const QString &path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFileWriter w(path);
        w.write("half");
        ::_exit(0); // without the destructor
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class InterruptedSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && state.isValid());
        previousState = qgetenv("XDG_STATE_HOME");
        useState(native(state.path()));
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", previousState); }
    void useState(const QByteArray &folder) { qputenv("XDG_STATE_HOME", folder); }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // A file with a second name: saved in place.
    void linkedFile(const char *name, const QByteArray &bytes)
    {
        put(path(name), bytes);
        ASSERT_EQ(::link(native(path(name)).constData(), native(path(name) + ".2").constData()), 0);
    }
    QStringList copiesBeside() const
    {
        return QDir(dir.path()).entryList({ "~VB*" }, QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList records() const
    {
        return QDir(state.path() + "/vedom/backup").entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir dir, state;
    QByteArray previousState;
};

// Eight kills in a row keep eight copies (any of them may be the one the user wants back); the
// first whole save of the file ends them, and leaves another file's alone.
TEST_F(InterruptedSave, CopiesOfKilledSavesGoWhenTheFileIsSavedWholeAgain)
{
    linkedFile("a", "old bytes of a");
    linkedFile("other", "old bytes of other");
    for (int kill = 0; kill < 8; ++kill) {
        killedSave(path("a"));
        EXPECT_EQ(takeInterruptedSaves().size(), 1);
    }
    killedSave(path("other"));
    const QStringList notes = takeInterruptedSaves();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(copiesBeside().size(), 9);

    save(path("a"), "whole");
    EXPECT_EQ(contents(path("a.2")), "whole");
    const QStringList left = copiesBeside();
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(notes[0].contains(dir.filePath(left[0]))) << "the other file's copy went";
    EXPECT_EQ(records().size(), 1);
    EXPECT_TRUE(takeInterruptedSaves().isEmpty()) << "told twice";

    // A whole save on the rename road ends them as well.
    ASSERT_EQ(::unlink(native(path("other.2")).constData()), 0);
    save(path("other"), "whole");
    EXPECT_TRUE(copiesBeside().isEmpty());
    EXPECT_TRUE(records().isEmpty());
}

// A state folder whose path is not UTF-8 (a home folder named in another encoding): the record is
// read by its bytes.
TEST_F(InterruptedSave, TheNoticeIsFoundInAStateFolderWhosePathIsNotUtf8)
{
    const QByteArray folder = native(state.path()) + "/\xcf\xf0\xee\xe1\xe0";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    useState(folder);
    linkedFile("a", "old bytes");
    killedSave(path("a"));
    const QStringList notes = takeInterruptedSaves();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(path("a"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains(dir.filePath(copiesBeside().value(0))));
}

struct LostCopy
{
    const char *what;
    std::function<void(const QString &copy, const QString &record)> spoil;
    bool namesTheFile;
};

// The user is told even when the copy cannot be given: removed meanwhile, or its record damaged.
TEST_F(InterruptedSave, ARecordWhoseCopyIsGoneOrWhichIsDamagedIsToldToo)
{
    const LostCopy cases[] = {
        { "copy removed", [](const QString &copy, const QString &) { QFile::remove(copy); }, true },
        { "record cut short",
          [](const QString &, const QString &record) {
              QFile f(record);
              ASSERT_TRUE(f.open(QIODevice::ReadWrite));
              f.resize(f.size() / 2);
          },
          false },
        { "record empty",
          [](const QString &, const QString &record) {
              QFile f(record);
              ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
          },
          false },
    };
    linkedFile("a", "old bytes");
    for (const LostCopy &c : cases) {
        SCOPED_TRACE(c.what);
        killedSave(path("a"));
        ASSERT_EQ(copiesBeside().size(), 1);
        ASSERT_EQ(records().size(), 1);
        c.spoil(dir.filePath(copiesBeside()[0]), state.path() + "/vedom/backup/" + records()[0]);
        const QStringList notes = takeInterruptedSaves();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes[0].contains(QStringLiteral("копия не найдена")))
            << notes[0].toStdString();
        if (c.namesTheFile)
            EXPECT_TRUE(notes[0].contains(path("a"))) << notes[0].toStdString();
        EXPECT_TRUE(takeInterruptedSaves().isEmpty()) << "told twice";
        for (const QString &copy : copiesBeside())
            QFile::remove(dir.filePath(copy));
        put(path("a"), "old bytes");
    }
}

// A second copy of the program starting while the first writes a file in place: that save is
// not interrupted, and its record is left to it.
TEST_F(InterruptedSave, ASaveStillRunningIsNotToldAsInterrupted)
{
    linkedFile("a", "old bytes");
    {
        AtomicFileWriter running(path("a"));
        running.write("half");
        EXPECT_TRUE(takeInterruptedSaves().isEmpty());
        ASSERT_EQ(records().size(), 1);
        EXPECT_TRUE(records()[0].endsWith(".rec")) << records()[0].toStdString();
    } // cancelled: the old bytes go back
    EXPECT_EQ(contents(path("a.2")), "old bytes");
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(copiesBeside().isEmpty());
    EXPECT_TRUE(takeInterruptedSaves().isEmpty());
}

// A record made before the write began names a copy of what the file still holds: a kill at that
// moment is nothing to tell, and its copy goes.
TEST_F(InterruptedSave, ASaveKilledBeforeItsWriteBeganIsNotToldAndLeavesNothing)
{
    put(path("a"), "whole");
    put(path("~VBABCDE.BAK"), "whole");
    const QString folder = state.path() + "/vedom/backup";
    ASSERT_TRUE(QDir().mkpath(folder));
    put(folder + "/x.part", native(path("a")) + '\0' + native(path("~VBABCDE.BAK")) + '\0');
    EXPECT_TRUE(takeInterruptedSaves().isEmpty());
    EXPECT_TRUE(copiesBeside().isEmpty());
    EXPECT_TRUE(records().isEmpty());
}

struct BadState
{
    const char *what;
    // Spoils the state folder; false where this machine cannot (needs root).
    std::function<bool(const QByteArray &stateHome)> spoil;
    std::function<void(const QByteArray &stateHome)> mend;
};

bool setImmutable(const QByteArray &folder, bool on)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// The state folder is a file, cannot be changed, or its disk is full: the save goes on with its
// copy beside the file.
TEST_F(InterruptedSave, AnUnusableStateFolderLeavesTheCopyBesideTheFile)
{
    const BadState cases[] = {
        { "a file",
          [](const QByteArray &home) {
              return ::mkdir((home + "/vedom").constData(), 0700) == 0
                  && ::close(::open((home + "/vedom/backup").constData(), O_CREAT | O_WRONLY, 0600))
                  == 0;
          },
          [](const QByteArray &home) { ::unlink((home + "/vedom/backup").constData()); } },
        { "immutable",
          [](const QByteArray &home) {
              return QDir().mkpath(QFile::decodeName(home + "/vedom/backup"))
                  && setImmutable(home + "/vedom/backup", true);
          },
          [](const QByteArray &home) { setImmutable(home + "/vedom/backup", false); } },
        { "on a full disk",
          [](const QByteArray &home) {
              if (::mount("tmpfs", home.constData(), "tmpfs", 0, "size=64k") != 0)
                  return false;
              QDir().mkpath(QFile::decodeName(home + "/vedom/backup"));
              QFile filler(QFile::decodeName(home + "/filler"));
              filler.open(QIODevice::WriteOnly);
              while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) { }
              return true;
          },
          [](const QByteArray &home) { ::umount2(home.constData(), MNT_DETACH); } },
    };
    linkedFile("a", "old bytes");
    int tried = 0;
    for (const BadState &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QByteArray stateHome = native(home.path());
        if (!c.spoil(stateHome)) {
            c.mend(stateHome);
            continue;
        }
        ++tried;
        useState(stateHome);
        try {
            save(path("a"), QByteArray("new bytes of ") + c.what);
        } catch (const EInOutError &e) {
            ADD_FAILURE() << e.text().toStdString();
        }
        EXPECT_EQ(contents(path("a.2")), QByteArray("new bytes of ") + c.what);
        EXPECT_TRUE(copiesBeside().isEmpty());
        c.mend(stateHome);
    }
    EXPECT_GE(tried, 1);
}

// Where no copy can be kept anywhere, the save is refused with the reason for each place, not the
// runtime's "File not found" of the state folder.
TEST_F(InterruptedSave, NoPlaceForTheCopyIsReportedWithItsReasons)
{
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("fixed"));
    const QString target = path("fixed/list.s01");
    put(target, "old");
    if (root)
        ASSERT_EQ(::chown(native(target).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(native(path("fixed")).constData(), 0555), 0);
    const QByteArray stateHome = native(path("statehome"));
    ASSERT_EQ(::mkdir(stateHome.constData(), 0777), 0);
    ASSERT_EQ(::close(::open((stateHome + "/vedom").constData(), O_CREAT | O_WRONLY, 0644)), 0);
    useState(stateHome);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        try {
            save(target, "new");
        } catch (const EInOutError &e) {
            const QByteArray text = e.text().toUtf8();
            if (::write(pipeFds[1], text.constData(), size_t(text.size())) < 0)
                ::_exit(4);
            ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray text;
    char block[512];
    for (ssize_t n; (n = ::read(pipeFds[0], block, sizeof block)) > 0;)
        text.append(block, n);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(native(path("fixed")).constData(), 0755);
    EXPECT_EQ(WEXITSTATUS(status), 3) << "0: saved without a copy";
    const QString message = QString::fromUtf8(text);
    EXPECT_FALSE(message.contains(QLatin1String("File not found"))) << text.toStdString();
    EXPECT_TRUE(message.contains(pathFromNative(stateHome + "/vedom/backup")))
        << text.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("рядом с файлом — нет прав на запись")))
        << text.toStdString();
    EXPECT_EQ(contents(target), "old");
}

} // namespace
