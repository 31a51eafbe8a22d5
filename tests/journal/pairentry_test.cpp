// An export or save as the journal records it: the files' digests, the replaced pair, and a
// journal that cannot be written turned into a text while the pair stays written.
#include "journal/exportjournal.h"
#include "journal/filedigest.h"
#include "journal/pairentry.h"
#include "list/controltotals.h"
#include "settings/currentsettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Full paths of a list file and the control-sum file that goes with it.
struct Pair
{
    QString list, checksum;
};

// Totals with a fixed organisation and contract; the row count and sum are text, as the
// control-sum file holds them. Setting ok marks them as usable.
ControlTotals totals(const char *rows, const char *total)
{
    ControlTotals t;
    t.orgName = QStringLiteral("Фирма");
    t.contractNumber = QStringLiteral("045");
    t.recordCount = QString::fromLatin1(rows);
    t.total = QString::fromLatin1(total);
    t.ok = true;
    return t;
}

// WriteOnly truncates, so writing to an existing path replaces its whole content, as an export
// over an older pair does.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes the pair as an export would and returns the entry after written().
PairEntry exportPair(const QString &journal, const Pair &pair, const QByteArray &listBytes,
                     const ControlTotals &t, const CurrentSettings &settings)
{
    // The entry must be made before the files are overwritten: this is the last moment when the
    // earlier pair's content and time can still be read from disk.
    PairEntry entry(JournalRecord::Export, journal, pair.list, pair.checksum);
    write(pair.list, listBytes);
    QFile k(pair.checksum);
    EXPECT_TRUE(k.open(QIODevice::WriteOnly));
    SaveChecksumFile(t, k);
    // Closing flushes the buffered text; without it written() could take the digest of an
    // incomplete file.
    k.close();
    entry.written(t, settings, true);
    return entry;
}

// The expected digest, worked out directly from the bytes as 64 lower-case hex digits,
// independently of fileSha256.
QString sha(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Gives each test its own folder, with the journal beside the exported pair's folder and not in
// it.
class PairEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("floppy"))));
        settings.setText(CurrentSettings::BatchNumber, QStringLiteral("3"));
        settings.setListDate(QDateTime(QDate(2026, 12, 4), QTime(10, 0)));
    }
    // Declared first because the paths below are built from it; members are initialised in order
    // of declaration.
    QTemporaryDir dir;
    QString journal = dir.filePath(ExportJournal::FileName);
    Pair pair{ dir.filePath(QStringLiteral("floppy/77010453.S04")),
               dir.filePath(QStringLiteral("floppy/77010453.K04")) };
    CurrentSettings settings;
};

} // namespace

TEST_F(PairEntryTest, RecordsTheFilesAsWritten)
{
    PairEntry entry = exportPair(journal, pair, "list bytes", totals("2", "1750.50"), settings);
    // Signing is set between written() and commit(), as the record goes to the journal at the
    // commit.
    entry.setSigning(true, QStringLiteral("sign.sh"));
    EXPECT_TRUE(entry.replacedLine().isEmpty());
    EXPECT_EQ(entry.commit(), QString());
    const QVector<JournalRecord> all = ExportJournal(journal).records();
    ASSERT_EQ(all.size(), 1);
    const JournalRecord &r = all[0];
    EXPECT_EQ(r.kind, JournalRecord::Export);
    EXPECT_EQ(r.folder, dir.filePath(QStringLiteral("floppy")));
    EXPECT_EQ(r.listName, QStringLiteral("77010453.S04"));
    EXPECT_EQ(r.checksumName, QStringLiteral("77010453.K04"));
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.total, QStringLiteral("1750.50"));
    EXPECT_EQ(r.batch, QStringLiteral("3"));
    EXPECT_EQ(r.listDate, QDate(2026, 12, 4));
    EXPECT_EQ(r.listSha256, sha("list bytes"));
    // Two unreadable files would give equal empty digests, so the length of 64 checked next proves
    // that there was a digest to compare.
    EXPECT_EQ(r.checksumSha256, fileSha256(pair.checksum));
    EXPECT_EQ(r.checksumSha256.size(), 64);
    EXPECT_TRUE(r.signStarted);
    EXPECT_EQ(r.signCommand, QStringLiteral("sign.sh"));
    EXPECT_FALSE(r.replaced);
}

TEST_F(PairEntryTest, AnExportOverAnotherPairNamesIt)
{
    // The same pair again is a replacement without a line; another pair's content gets one,
    // from the journal when it wrote that pair, from the control-sum file when it did not.
    PairEntry first = exportPair(journal, pair, "first", totals("25", "4800.49"), settings);
    ASSERT_EQ(first.commit(), QString());
    // Taken from the entry itself, to the minute, because the expected line shows the time in that
    // form and the clock moves on during the test.
    const QString when = first.record().time.toString(QStringLiteral("dd.MM.yyyy HH:mm"));

    // This entry is never committed, so the journal still holds only the first export when the
    // second one looks for what it replaces.
    PairEntry same = exportPair(journal, pair, "first", totals("25", "4800.49"), settings);
    EXPECT_TRUE(same.record().replaced);
    EXPECT_TRUE(same.replacedLine().isEmpty());

    PairEntry second = exportPair(journal, pair, "second", totals("2", "10.00"), settings);
    EXPECT_EQ(second.replacedLine(),
              QStringLiteral("Заменены файлы прежней выгрузки от %1: записей 25, сумма 4800.49")
                  .arg(when));
    ASSERT_EQ(second.commit(), QString());
    // Records come newest first, so this is the second export. Its replaced digests are those of
    // the first pair, though those files no longer exist.
    const JournalRecord r = ExportJournal(journal).records().first();
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.replacedListSha256, sha("first"));
    EXPECT_EQ(r.replacedChecksumSha256, first.record().checksumSha256);

    // Written by something else: the journal has no such pair.
    write(pair.list, "someone else's");
    // The third and fourth fields, 7 and 70.00, are the row count and sum that the line must show
    // when the journal knows nothing of the pair.
    write(pair.checksum, "Фирма|045|7|70.00");
    {
        // Set after the writing, which would itself change the time. ReadWrite keeps the text that
        // WriteOnly would truncate. The line takes its date from here: 27.11.2026 09:15.
        QFile k(pair.checksum);
        ASSERT_TRUE(k.open(QIODevice::ReadWrite));
        ASSERT_TRUE(k.setFileTime(QDateTime(QDate(2026, 11, 27), QTime(9, 15)),
                                  QFileDevice::FileModificationTime));
    }
    PairEntry third = exportPair(journal, pair, "third", totals("1", "1.00"), settings);
    EXPECT_EQ(third.replacedLine(),
              QStringLiteral("Заменены файлы прежней выгрузки от 27.11.2026 09:15: записей 7, "
                             "сумма 70.00"));
}

TEST_F(PairEntryTest, ASaveWithFaultsRecordsTheListOnly)
{
    PairEntry entry(JournalRecord::Save, journal, pair.list, pair.checksum);
    write(pair.list, "faulty");
    // The false says that no control-sum file was written. The record then leaves out its name,
    // digest and total, although a path and a total of "0.00" were passed in.
    entry.written(totals("1", "0.00"), settings, false);
    ASSERT_EQ(entry.commit(), QString());
    const JournalRecord r = ExportJournal(journal).records().first();
    EXPECT_EQ(r.kind, JournalRecord::Save);
    EXPECT_TRUE(r.checksumName.isEmpty());
    EXPECT_TRUE(r.checksumSha256.isEmpty());
    EXPECT_TRUE(r.total.isEmpty());
    EXPECT_FALSE(r.replaced);
}

TEST_F(PairEntryTest, AJournalThatCannotBeWrittenIsATextAndThePairStays)
{
    // A folder where the journal's file would be: it cannot be opened as a database.
    ASSERT_TRUE(QDir().mkpath(journal));
    PairEntry entry = exportPair(journal, pair, "kept", totals("1", "1.00"), settings);
    // commit() reports a journal failure as a returned text, not an exception, so an export
    // already on disk is not undone by it.
    const QString told = entry.commit();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Запись в журнал выгрузок не сделана: ")))
        << told.toStdString();
    EXPECT_EQ(fileSha256(pair.list), sha("kept"));
}

TEST_F(PairEntryTest, ADamagedJournalIsToldOnce)
{
    // 20000 bytes of plain text, which is no database, so the journal has to be put aside and
    // begun again.
    write(journal, QByteArray("мусор").repeated(2000));
    PairEntry entry = exportPair(journal, pair, "list", totals("1", "1.00"), settings);
    const QString told = entry.commit();
    // A text from commit() does not always mean that the record is missing: here it tells of the
    // damage, and the record is in the new journal.
    EXPECT_TRUE(told.startsWith(QStringLiteral("Файл журнала выгрузок был повреждён; он сохранён как ")))
        << told.toStdString();
    EXPECT_EQ(ExportJournal(journal).records().size(), 1);
    // Exactly one copy is kept aside: the new journal opened just above was sound and was not
    // moved.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("vedom.db.damaged-*") }).size(), 1);
}
