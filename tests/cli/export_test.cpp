// vedom export and pdf against the window's own results, and the journal through the real
// program: two copies at once, a journal that cannot be written, a damaged one.
#include "app/appfixture.h"
#include "cli/clirun.h"
#include "journal/exportjournal.h"
#include "journal/filedigest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Runs exports both through the window and through the program in the same folder, then compares
// the files and the journal records they leave.
class Export : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        // The extension ends in the day of the month padded to two digits, so the 4th gives ".S04"
        // and ".K04".
        day = QString("%1").arg(QDate::currentDate().day(), 2, 10, QChar('0'));
        sName = "00120051.S" + day;
        kName = "00120051.K" + day;
    }
    CliRun run(const QStringList &arguments) { return runVedom(dir.path(), arguments); }
    // The journal is opened anew on each call, so it shows what other processes have written by
    // then. The newest record comes first.
    QVector<JournalRecord> records() { return ExportJournal(path("vedom.db")).records(); }
    QString day, sName, kName;
};

// Returns the text of a PDF as pdftotext prints it; the last argument "-" sends it to standard
// output. If the tool cannot run, the result is empty.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", { "-layout", pdf, "-" });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(Export, WritesTheWindowsBytesAndRecordsLikeIt)
{
    child<QPushButton>("BitBtnFlop")->click();
    const QByteArray windowS = readBytes("floppy/" + sName);
    const QByteArray windowK = readBytes("floppy/" + kName);
    // Without this stop, a pair missing on both sides could compare as equal below.
    ASSERT_FALSE(windowS.startsWith("<missing>"));
    // The folder has to exist beforehand, because export refuses a target folder that is not
    // there.
    QDir().mkpath(path("cli"));
    const CliRun r = run({ "export", "vedom.dat", "--to", path("cli") });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Файлы сохранены как\n" + path("cli/" + sName) + "\n" + path("cli/" + kName)
                  + "\n");
    EXPECT_EQ(readBytes("cli/" + sName), windowS);
    EXPECT_EQ(readBytes("cli/" + kName), windowK);

    const QVector<JournalRecord> all = records();
    ASSERT_EQ(all.size(), 2);
    // The program's export came second, so it is record 0. Equal digests show that both records
    // describe the same bytes, with only the folder differing.
    EXPECT_EQ(all[0].folder, path("cli"));
    EXPECT_EQ(all[1].folder, path("floppy"));
    EXPECT_EQ(all[0].listSha256, all[1].listSha256);
    EXPECT_EQ(all[0].checksumSha256, all[1].checksumSha256);
    EXPECT_EQ(all[0].rows, 3);
    EXPECT_EQ(all[0].total, "4100.50");
}

TEST_F(Export, BatchDateAndTheReplacedPair)
{
    const CliRun first = run({ "export", "vedom.dat", "--batch", "7", "--date", "2026-12-09" });
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    // Batch 7 is the last digit before the dot and the 9th of December gives the "09", so
    // 00120057.S09.
    EXPECT_TRUE(QFile::exists(path("floppy/00120057.S09")));
    const JournalRecord written = records().first();
    EXPECT_EQ(written.batch, "7");
    EXPECT_EQ(written.listDate, QDate(2026, 12, 9));

    writeList("next.s01", { { "1", "Ким", "Юрий", "Олегович", "40817810000000000005", "10" } });
    // The same batch and date give the same file names, so this export overwrites the first pair.
    // It also covers the "--name=value" spelling of the options.
    const CliRun second = run({ "export", "next.s01", "--batch=7", "--date=2026-12-09" });
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    // The message describes the pair that was replaced, with its 3 rows and 4100.50, not the new
    // list of one row and 10.
    EXPECT_TRUE(second.out.endsWith("Заменены файлы прежней выгрузки от "
                                    + written.time.toString("dd.MM.yyyy HH:mm")
                                    + ": записей 3, сумма 4100.50\n"))
        << second.out.toStdString();
    // The mark is on the newer record, the one that did the replacing.
    EXPECT_TRUE(records().first().replaced);
}

TEST_F(Export, TwoCopiesExportingAtOnceBothLandInTheJournal)
{
    constexpr int kCopies = 2, kRounds = 8;
    for (int c = 0; c < kCopies; ++c)
        QDir().mkpath(path(QString("to%1").arg(c)));
    // start() returns at once, so both copies are running before the first wait. Several rounds
    // give their journal writes more chances to collide.
    for (int round = 0; round < kRounds; ++round) {
        QProcess copies[kCopies];
        for (int c = 0; c < kCopies; ++c) {
            copies[c].setWorkingDirectory(dir.path());
            copies[c].start(VEDOM_BINARY, { "export", "vedom.dat", "--to",
                                            path(QString("to%1").arg(c)) });
        }
        for (QProcess &p : copies) {
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_EQ(p.exitCode(), 0);
            // A journal that cannot be written is only a warning with status 0, so the exit code
            // alone would not show a lost record.
            EXPECT_EQ(p.readAllStandardError(), QByteArray());
        }
    }
    const QVector<JournalRecord> all = records();
    EXPECT_EQ(all.size(), kCopies * kRounds);
    int toFirst = 0;
    for (const JournalRecord &r : all)
        toFirst += r.folder == path("to0");
    // Eight rounds of two copies make 16 records, and each folder must own 8 of them.
    EXPECT_EQ(toFirst, kRounds);
}

TEST_F(Export, AJournalThatCannotBeWrittenNeverStopsTheExport)
{
    // Read-only: a folder where the file would be; damaged: a file that is no database.
    ASSERT_TRUE(QDir().mkpath(path("vedom.db")));
    const CliRun blocked = run({ "export", "vedom.dat" });
    EXPECT_EQ(blocked.status, 0);
    EXPECT_TRUE(blocked.out.startsWith("Файлы сохранены как"));
    EXPECT_TRUE(blocked.err.startsWith("vedom: Запись в журнал выгрузок не сделана: "))
        << blocked.err.toStdString();
    // A SHA-256 in hex has 64 characters, so this length shows that the checksum file was written
    // and could be read.
    EXPECT_EQ(fileSha256(path("floppy/" + kName)).size(), 64);
    // The folder must go before a file can take its name.
    QDir(path("vedom.db")).removeRecursively();

    const QByteArray junk = QByteArray("junk").repeated(3000);
    writeBytes("vedom.db", junk);
    const CliRun damaged = run({ "export", "vedom.dat" });
    EXPECT_EQ(damaged.status, 0);
    EXPECT_TRUE(damaged.err.startsWith("vedom: Файл журнала выгрузок был повреждён; он сохранён как "))
        << damaged.err.toStdString();
    const QStringList aside = QDir(dir.path()).entryList({ "vedom.db.damaged-*" });
    // The damaged journal is moved aside with its bytes intact, and a new one is started that
    // holds just this export.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readBytes(aside[0]), junk);
    EXPECT_EQ(records().size(), 1);
}

TEST_F(Export, AReadOnlyJournalNeverStopsTheExport)
{
    // The program run as nobody: WorkDir and its journal are root's and read-only to it, the
    // diskette folder is open to everyone.
    if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "needs root and setpriv to drop to another user";
    // This run as root creates the journal that the second run may read but not change.
    ASSERT_EQ(run({ "export", "vedom.dat" }).status, 0);
    const QByteArray before = readBytes("vedom.db");
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile::setPermissions(dir.path(), open);
    QFile::setPermissions(path("floppy"), open | QFileDevice::WriteOther);
    // The list is opened for reading and writing, as the window opens it.
    QFile::setPermissions(path("vedom.dat"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ReadOther | QFileDevice::WriteOther);
    // With the first pair gone, the checksum file found at the end can only come from the second
    // run.
    QFile::remove(path("floppy/" + sName));
    QFile::remove(path("floppy/" + kName));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // 65534 is the usual number of nobody. Clearing the groups matters because root's
    // supplementary groups would otherwise stay with the process.
    p.start("setpriv", { "--reuid=65534", "--regid=65534", "--clear-groups", VEDOM_BINARY,
                         "export", "vedom.dat" });
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.startsWith("vedom: Запись в журнал выгрузок не сделана: ")) << err.toStdString();
    EXPECT_EQ(fileSha256(path("floppy/" + kName)).size(), 64);
    // The refused write must leave the journal as it was, to the byte.
    EXPECT_EQ(readBytes("vedom.db"), before);
    EXPECT_EQ(records().size(), 1);
}

TEST_F(Export, AFullJournalDiskNeverStopsTheExport)
{
    // WorkDir on a small tmpfs filled to the last byte; the pair goes to a folder elsewhere.
    const QString work = path("work");
    ASSERT_TRUE(QDir().mkpath(work));
    if (::mount("tmpfs", QFile::encodeName(work).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    // Both files must be copied before the disk is filled, or there would be no room for them.
    QFile::copy(path("vedom.dat"), work + "/vedom.dat");
    QFile::copy(path("vedom.ini"), work + "/vedom.ini");
    {
        QFile filler(work + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // QFile buffers its writes, so a full disk may show only at flush(); the loop needs both
        // to succeed to go on.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const CliRun r = runVedom(work, { "export", "vedom.dat", "--to", path("floppy") });
    // The disk is detached before the checks, so a failed one cannot leave it mounted in the test
    // folder.
    umount2(QFile::encodeName(work).constData(), MNT_DETACH);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.startsWith("vedom: Запись в журнал выгрузок не сделана: ")) << r.err.toStdString();
    EXPECT_EQ(fileSha256(path("floppy/" + kName)).size(), 64);
}

TEST_F(Export, PdfIsTheTextOfThePreviewsPdf)
{
    ASSERT_TRUE(QDir().mkpath(path("templates")));
    ASSERT_TRUE(QFile::copy(QString(SOURCE_DIR) + "/examples/workdir/templates/Ведомость.frf",
                            path("templates/Ведомость.frf")));
    // What the preview saves: the report prepared as the preview holds it, written as PDF.
    form().Report.LoadFromFile(path("templates/Ведомость.frf"));
    ASSERT_TRUE(form().Report.PrepareReportCompact());
    form().Report.ExportToPdf(path("preview.pdf"));

    const CliRun r = run({ "pdf", "vedom.dat", "--template", "Ведомость", "-o", "cli.pdf" });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    const QString text = pdfText(path("cli.pdf"));
    // This also keeps the comparison below from passing on two empty texts.
    EXPECT_TRUE(text.contains("Иванов")) << text.toStdString();
    // The texts are compared, not the files, since PDFs commonly carry creation times and
    // identifiers that differ from run to run.
    EXPECT_EQ(text, pdfText(path("preview.pdf")));
}
