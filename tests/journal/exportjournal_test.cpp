// The journal's file: records in and out, two processes at once, and a file that cannot be
// written (read-only, full) or is damaged.
#include "journal/exportjournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds record n with fields that follow from n, so a test can tell records apart and work out
// what it expects. For n = 3 it is a Save with 3 rows and total "3.50"; an even n gives an Export.
// The time defaults to now, so a test that compares times passes its own.
JournalRecord sample(int n, const QDateTime &time = QDateTime::currentDateTime())
{
    JournalRecord r;
    r.time = time;
    r.kind = n % 2 ? JournalRecord::Save : JournalRecord::Export;
    r.folder = QStringLiteral("/media/floppy");
    r.listName = QStringLiteral("77010451.S04");
    r.checksumName = QStringLiteral("77010451.K04");
    r.rows = n;
    r.total = QStringLiteral("%1.50").arg(n);
    r.batch = QStringLiteral("1");
    r.listDate = QDate(2026, 12, 4);
    // Decimal n padded with zeros to 64 characters, the length of a SHA-256 in hex. The checksum
    // digest uses n + 1, so within a record the two differ, and sample(1)'s checksum digest equals
    // sample(2)'s list digest.
    r.listSha256 = QStringLiteral("%1").arg(n, 64, 10, QLatin1Char('0'));
    r.checksumSha256 = QStringLiteral("%1").arg(n + 1, 64, 10, QLatin1Char('0'));
    r.signStarted = true;
    // Cyrillic letters and a space, so the comparison after reading back also covers text outside
    // ASCII.
    r.signCommand = QStringLiteral("подпись --ключ");
    return r;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare the
// result with contents they know.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros leave the function with a plain return. A failure here is
// recorded but does not by itself stop the calling test.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs body in a child process and returns its exit status.
int inChild(const std::function<int()> &body)
{
    const pid_t pid = fork();
    // The child must leave through _exit: returning would carry on with the rest of the test in a
    // second process and remove the temporary folder the parent still uses.
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status; 255 stands for it and differs from the codes
    // the body returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

} // namespace

TEST(ExportJournal, KeepsEveryFieldAndListsNewestFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ExportJournal::FileName);
    // A minute before midnight on the last day of November: one day later falls in December, one
    // minute earlier stays in November.
    const QDateTime base(QDate(2026, 11, 30), QTime(23, 59, 0));
    {
        ExportJournal journal(path);
        JournalRecord replaced = sample(3, base.addDays(1));
        replaced.replaced = true;
        replaced.replacedListSha256 = QStringLiteral("ab");
        journal.add(sample(1, base));
        // Added second but older than the first, so the expected order 3, 1, 2 follows the
        // records' times. Merely reversing the order of adding would give 3, 2, 1.
        journal.add(sample(2, base.addSecs(-60)));
        journal.add(replaced);
    }
    // A second journal object on the same path, opened after the first is gone, so what is
    // compared has come from the file.
    ExportJournal journal(path);
    const QVector<JournalRecord> all = journal.records();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].rows, 3);
    EXPECT_EQ(all[1].rows, 1);
    EXPECT_EQ(all[2].rows, 2);
    const JournalRecord &r = all[0];
    // Its time is the moment of this call, so the time is checked against base instead.
    const JournalRecord want = sample(3);
    EXPECT_EQ(r.time, base.addDays(1));
    EXPECT_EQ(r.kind, want.kind);
    EXPECT_EQ(r.folder, want.folder);
    EXPECT_EQ(r.listName, want.listName);
    EXPECT_EQ(r.checksumName, want.checksumName);
    EXPECT_EQ(r.total, want.total);
    EXPECT_EQ(r.batch, want.batch);
    EXPECT_EQ(r.listDate, want.listDate);
    EXPECT_EQ(r.listSha256, want.listSha256);
    EXPECT_EQ(r.checksumSha256, want.checksumSha256);
    EXPECT_TRUE(r.signStarted);
    EXPECT_EQ(r.signCommand, want.signCommand);
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.replacedListSha256, QStringLiteral("ab"));
    EXPECT_TRUE(r.replacedChecksumSha256.isEmpty());

    // Two records fall on 30 November and one on 1 December; a month without records gives an
    // empty list, not an error.
    const struct
    {
        const char *month;
        int count;
    } months[] = { { "2026-11", 2 }, { "2026-12", 1 }, { "2027-01", 0 } };
    for (const auto &m : months)
        EXPECT_EQ(journal.records(QString::fromLatin1(m.month)).size(), m.count) << m.month;

    // Both digests must belong to one record. The second lookup mixes record 1's list with record
    // 2's checksum: each is in the journal, the pair is not.
    const auto found = journal.lastPair(want.folder, sample(1).listSha256, sample(1).checksumSha256);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rows, 1);
    EXPECT_FALSE(journal.lastPair(want.folder, sample(1).listSha256, sample(2).checksumSha256));
}

TEST(ExportJournal, TwoProcessesRecordingAtOnceBothLand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ExportJournal::FileName);
    constexpr int kEach = 150;
    // Both start on a file that does not exist yet: making it is part of the race.
    pid_t pids[2];
    // The parent opens no journal before forking, so each child has its own connection. Child 0
    // writes rows 0 to 149, child 1 rows 1000 to 1149.
    for (int c = 0; c < 2; ++c) {
        pids[c] = fork();
        if (pids[c] == 0) {
            try {
                ExportJournal journal(path);
                for (int i = 0; i < kEach; ++i)
                    journal.add(sample(c * 1000 + i));
            } catch (const JournalError &e) {
                fprintf(stderr, "%s\n", e.what());
                _exit(1);
            }
            _exit(0);
        }
    }
    // Both children must have ended before the records are counted; a JournalError in either shows
    // here as exit status 1.
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ExportJournal journal(path);
    const QVector<JournalRecord> all = journal.records();
    ASSERT_EQ(all.size(), 2 * kEach);
    // With 300 records in all, 150 of them below 1000 means that neither process lost a record to
    // the other.
    int fromFirst = 0;
    for (const JournalRecord &r : all)
        fromFirst += r.rows < 1000;
    EXPECT_EQ(fromFirst, kEach);
}

TEST(ExportJournal, ReadOnlyFileIsAnErrorAndKeepsTheRecords)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    QTemporaryDir dir;
    // A QTemporaryDir is open to its owner alone. Others need read and search rights here, or the
    // child would fail to reach the file instead of finding it read-only.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther);
    const QString path = dir.filePath(ExportJournal::FileName);
    {
        ExportJournal journal(path);
        journal.add(sample(1));
    }
    const QByteArray before = readAll(path);
    // As nobody, the folder and the file (root's, mode 644) are read-only.
    const int status = inChild([&] {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 3;
        // The error may come from opening or from adding; either will do. Exit codes: 0 for an
        // error with a text, 4 for one without, 3 if the user could not be changed, 1 if nothing
        // was thrown.
        try {
            ExportJournal journal(path);
            journal.add(sample(2));
        } catch (const JournalError &e) {
            return e.text().isEmpty() ? 4 : 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readAll(path), before);
    ExportJournal journal(path);
    EXPECT_EQ(journal.records().size(), 1);
}

TEST(ExportJournal, FullDiskIsAnError)
{
    QTemporaryDir dir;
    const QString mount = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mount));
    // Mounting needs privileges, so the test is skipped without them. The small size lets the disk
    // be filled quickly without touching the real one.
    if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QString path = mount + QStringLiteral("/") + ExportJournal::FileName;
    QString why;
    int added = 0;
    {
        ExportJournal journal(path);
        // One record goes in while there is room, so the failure met later is in growing an
        // existing journal, not in creating it.
        journal.add(sample(0));
        // Fill what is left, then the journal's next pages have nowhere to go.
        QFile filler(mount + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // The flush matters: write() alone may succeed into QFile's buffer. The loop ends when
        // either call reports that no space is left.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        JournalRecord big = sample(1);
        // 8000 characters take more than one 4096-byte page, so free room inside the file's
        // existing pages is soon used up.
        big.signCommand = QString(8000, QLatin1Char('a'));
        try {
            for (; added < 1000; ++added)
                journal.add(big);
        } catch (const JournalError &e) {
            why = e.text();
        }
    }
    // Done after the journal is closed and before the temporary folder is removed, since a mount
    // point cannot be deleted while mounted.
    umount2(QFile::encodeName(mount).constData(), MNT_DETACH);
    EXPECT_TRUE(why.contains(QStringLiteral("диск заполнен"))) << why.toStdString();
    EXPECT_LT(added, 1000);
}

TEST(ExportJournal, DamagedFileIsKeptAsideAndANewOneBegun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ExportJournal::FileName);
    {
        ExportJournal journal(path);
        // Enough records to spread over more than three 4096-byte pages, so that there is
        // something to tear after the first.
        for (int i = 0; i < 200; ++i)
            journal.add(sample(i));
    }
    QByteArray goodBytes = readAll(path);
    ASSERT_GT(goodBytes.size(), 3 * 4096);
    // A file that is no database at all, and one whose pages after the first are torn.
    QByteArray torn = goodBytes;
    // The first page keeps its valid header, so the file still looks like a database at its start;
    // the damage shows only further in.
    for (qsizetype i = 4096; i < torn.size(); ++i)
        torn[i] = char(i * 7);
    const QByteArray damages[] = { QByteArray("это не база данных\n").repeated(300), torn };
    for (const QByteArray &bad : damages) {
        writeAll(path, bad);
        // Side files left from an earlier database could be applied to the bytes just planted, so
        // the journal must meet the damaged file alone.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        ExportJournal journal(path);
        ASSERT_FALSE(journal.keptAside().isEmpty());
        EXPECT_NE(journal.keptAside(), path);
        // The copy kept aside must hold the damaged bytes unchanged, so that nothing recoverable
        // is lost.
        EXPECT_EQ(readAll(journal.keptAside()), bad);
        EXPECT_TRUE(journal.records().isEmpty());
        journal.add(sample(7));
        EXPECT_EQ(journal.records().size(), 1);
        QFile::remove(journal.keptAside());
    }
    // A sound file is never put aside.
    ExportJournal again(path);
    // The last round left a new journal with one record; opening it again must find that record
    // and move nothing.
    EXPECT_TRUE(again.keptAside().isEmpty());
    EXPECT_EQ(again.records().size(), 1);
}
