// The export journal through the window: every export and save lands in vedom.db, an export over
// another pair says so, and a journal that cannot be written costs one box and nothing else.
#include "app/appfixture.h"
#include "journal/exportjournal.h"
#include "journal/filedigest.h"
#include "platform/codepage.h"
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs exports in a started application and reads back the journal they leave. The expected pair
// of paths is worked out before each test from the default name 00120051 and today's day, because
// these tests leave the list date as it is at start.
class JournalApp : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        day = QString("%1").arg(QDate::currentDate().day(), 2, 10, QChar('0'));
        sPath = path("floppy") + "/00120051.S" + day;
        kPath = path("floppy") + "/00120051.K" + day;
    }
    void exportPair() { child<QPushButton>("BitBtnFlop")->click(); }
    // Opens the database anew on each call, so a test sees what was stored and not what the
    // application holds in memory. The newest record comes first.
    QVector<JournalRecord> records() { return ExportJournal(path("vedom.db")).records(); }
    // The message separates its lines with "\n\r", in that order, and the tests compare the text
    // exactly.
    QString saved() const { return "Файлы сохранены как\n\r" + sPath + "\n\r" + kPath; }
    QString day, sPath, kPath;
};

} // namespace

TEST_F(JournalApp, AnExportIsRecordedWithItsFiles)
{
    child<QLineEdit>("EditSignCommand")->setText("sign.sh --key");
    // The export shows a single box, and the answer Yes to it is what makes the record say that
    // signing was started.
    dialogs.answerBox(IDYES);
    exportPair();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    const QVector<JournalRecord> all = records();
    ASSERT_EQ(all.size(), 1);
    const JournalRecord &r = all[0];
    EXPECT_EQ(r.kind, JournalRecord::Export);
    EXPECT_EQ(r.listPath(), sPath);
    EXPECT_EQ(r.checksumPath(), kPath);
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.total, "4100.50");
    // The digests are taken again from the files on disk, so the record has to describe the bytes
    // actually written.
    EXPECT_EQ(r.listSha256, fileSha256(sPath));
    EXPECT_EQ(r.checksumSha256, fileSha256(kPath));
    EXPECT_TRUE(r.signStarted);
    EXPECT_EQ(r.signCommand, "sign.sh --key");
    EXPECT_FALSE(r.replaced);
}

TEST_F(JournalApp, AnExportOverAnotherPairAddsOneLineToItsMessage)
{
    exportPair();
    // Has to be read before the second export, after which first() returns the newer record.
    const JournalRecord first = records().first();
    // Changes the third amount from 100 to 7, so the total falls from 4100.50 to 4007.50 and the
    // second pair differs from the first.
    list().setCellText(5, 3, "7");
    exportPair();
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[1].text,
              saved() + "\n\rЗаменены файлы прежней выгрузки от "
                  + first.time.toString("dd.MM.yyyy HH:mm") + ": записей 3, сумма 4100.50");
    const JournalRecord second = records().first();
    EXPECT_TRUE(second.replaced);
    // The record of the second export carries the digest of the list it overwrote, which ties it
    // to the first record.
    EXPECT_EQ(second.replacedListSha256, first.listSha256);
    EXPECT_EQ(second.total, "4007.50");
}

TEST_F(JournalApp, ASaveIsRecorded)
{
    dialogs.answerSave(path("saved.s01"));
    child<QPushButton>("BitBtnSave")->click();
    const QVector<JournalRecord> all = records();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].kind, JournalRecord::Save);
    EXPECT_EQ(all[0].listPath(), path("saved.s01"));
    EXPECT_EQ(all[0].listSha256, fileSha256(all[0].listPath()));
    EXPECT_EQ(all[0].checksumSha256, fileSha256(all[0].checksumPath()));
    // A plain save reports nothing, unlike an export.
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(JournalApp, AJournalThatCannotBeWrittenCostsOneBoxAndNothingElse)
{
    // A folder where the database would be: nothing can open it as a file.
    ASSERT_TRUE(QDir().mkpath(path("vedom.db")));
    exportPair();
    ASSERT_EQ(dialogs.boxes.size(), 2);
    // The export's own message comes first and is unchanged; the warning about the journal follows
    // in a box of its own.
    EXPECT_EQ(dialogs.boxes[0].text, saved());
    EXPECT_EQ(dialogs.boxes[1].caption, "Журнал выгрузок");
    EXPECT_EQ(dialogs.boxes[1].flags, unsigned(MB_ICONWARNING | MB_OK));
    EXPECT_TRUE(dialogs.boxes[1].text.startsWith("Запись в журнал выгрузок не сделана: "));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(fromOem(readBytes("floppy/00120051.K" + day)), "ООО Ромашка|5|3|4100.50");
}

TEST_F(JournalApp, ADamagedJournalIsKeptAsideAndTheExportRecordedInANewOne)
{
    // Several thousand bytes of plain text, so the file exists and can be read but is no database.
    writeBytes("vedom.db", QByteArray("не база\n").repeated(500));
    exportPair();
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_EQ(dialogs.boxes[0].text, saved());
    EXPECT_TRUE(dialogs.boxes[1].text.startsWith("Файл журнала выгрузок был повреждён"));
    // The end of the new name varies, so the file is found by a pattern. entryList returns bare
    // names, which is what readBytes takes relative to the test folder.
    const QStringList aside = QDir(dir.path()).entryList({ "vedom.db.damaged-*" });
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readBytes(aside[0]), QByteArray("не база\n").repeated(500));
    // Only the current export is in the new journal; nothing is carried over from the damaged one.
    EXPECT_EQ(records().size(), 1);
}
