// Saves that run at the same moment in several processes, as two copies of the program or two
// users on a shared folder do: one file saved twice at once, and many files saved into one
// folder while the temporary files of the others come and go.
#include "platform/einouterror.h"
#include "platform/filewriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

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

// Writes the bytes in the steps a list writer takes, so that two writes can interleave.
void saveInSteps(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, [&bytes](QIODevice &d) {
        for (qsizetype at = 0; at < bytes.size(); at += 16384)
            writeChecked(d, bytes.mid(at, 16384));
    });
}

// Runs body(i) for i < n, each in a process of its own, all let go at one moment; the exit
// codes, 128 + the signal for a process that died.
std::vector<int> inProcesses(int n, const std::function<int(int)> &body)
{
    int gate[2];
    if (::pipe(gate) != 0)
        return {};
    std::vector<pid_t> pids;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) < 0) { }
            ::_exit(body(i));
        }
        pids.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<int> codes;
    for (const pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    return codes;
}

// A child that saves as another user first becomes it, with a state folder of its own.
bool becomeNobody(const QString &state)
{
    qputenv("XDG_STATE_HOME", native(state));
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

class ConcurrentSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir(dir.path()).mkdir("state"));
        if (root)
            ASSERT_EQ(::chown(native(path("state")).constData(), kNobody, kNobody), 0);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A folder where the saving user may write the file but make no other: as root the saves
    // run as nobody, whom the mode bits bind.
    QString noCreateTarget()
    {
        EXPECT_TRUE(QDir(dir.path()).mkdir("fixed"));
        const QString target = path("fixed/list.s01");
        put(target, "old");
        if (root)
            EXPECT_EQ(::chown(native(target).constData(), kNobody, kNobody), 0);
        EXPECT_EQ(::chmod(native(path("fixed")).constData(), 0555), 0);
        return target;
    }

    const bool root = ::geteuid() == 0;
    QTemporaryDir dir;
};

struct Road
{
    const char *name;
    bool asNobody; // under root: the road needs a user the mode bits bind
};

// Two saves of one file at once, of different lengths: whichever ends last, the file holds one of
// them whole, never a mix or the tail of the longer one.
TEST_F(ConcurrentSave, TwoSavesOfOneFileAtOnceLeaveOneOfThemWhole)
{
    const Road roads[]
        = { { "plain", false }, { "hard-linked", false }, { "no-create folder", true } };
    const QByteArray a(400000, 'A'), b(150000, 'B');
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        QString target;
        if (QByteArray(road.name) == "no-create folder") {
            target = noCreateTarget();
        } else {
            target = path(road.name);
            put(target, "old");
            if (QByteArray(road.name) == "hard-linked")
                ASSERT_EQ(::link(native(target).constData(), native(target + ".2").constData()), 0);
        }
        const bool nobody = road.asNobody && root;
        int failedSaves = 0, mixed = 0;
        for (int round = 0; round < 200; ++round) {
            const std::vector<int> codes = inProcesses(2, [&](int i) {
                if (nobody && !becomeNobody(path("state")))
                    return 2;
                try {
                    saveInSteps(target, i == 0 ? a : b);
                } catch (const EInOutError &) {
                    return 1;
                }
                return 0;
            });
            for (const int code : codes)
                failedSaves += code != 0;
            const QByteArray now = contents(target);
            mixed += now != a && now != b;
        }
        EXPECT_EQ(failedSaves, 0);
        EXPECT_EQ(mixed, 0) << "rounds whose file is neither save whole";
        if (QByteArray(road.name) == "hard-linked")
            EXPECT_EQ(contents(target + ".2"), contents(target));
    }
}

// Four programs saving into one folder, each its own file: the temporary files and backup copies
// of the others come and go beside every save, and none of them may make a save fail. Files of
// other programs and users that look like ours are left alone.
TEST_F(ConcurrentSave, FourProgramsSavingIntoOneFolderNeverFailEachOther)
{
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    const QStringList foreign { QStringLiteral("~VDHELLO.TMP"), QStringLiteral("~VD00000.TMP"),
                                QStringLiteral("~VDZZZZZ.TMP") };
    for (const QString &name : foreign) {
        put(dir.filePath(name), "another program's");
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QStringList expected = foreign;
    for (const bool hardLinked : { false, true }) {
        SCOPED_TRACE(hardLinked ? "in place" : "renamed");
        QStringList targets;
        for (int i = 0; i < 4; ++i) {
            targets << path(hardLinked ? "linked" : "list") + QString::number(i);
            put(targets[i], "old");
            expected << QFileInfo(targets[i]).fileName();
            if (hardLinked) {
                ASSERT_EQ(
                    ::link(native(targets[i]).constData(), native(targets[i] + ".2").constData()),
                    0);
                expected << QFileInfo(targets[i]).fileName() + ".2";
            }
        }
        const std::vector<int> failures = inProcesses(4, [&](int i) {
            int failed = 0;
            for (int n = 0; n < 1500; ++n) {
                try {
                    saveInSteps(targets[i], QByteArray(2000 + n % 7, char('a' + i)));
                } catch (const EInOutError &e) {
                    // The first one says why, for whoever reads a failed run.
                    if (!failed++)
                        std::fprintf(stderr, "program %d, save %d: %s\n", i, n,
                                     e.what());
                }
            }
            return qMin(failed, 100);
        });
        EXPECT_EQ(failures, std::vector<int>(4, 0)) << "failed saves of each program (at most 100)";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(contents(targets[i]), QByteArray(2000 + 1499 % 7, char('a' + i)));
        QStringList now = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        now.sort();
        expected.sort();
        EXPECT_EQ(now.join(' ').toStdString(), expected.join(' ').toStdString())
            << "foreign files removed, or ours left";
    }
}

} // namespace
