// Export to diskette and signing: every box of the command, the files written, and the signing
// process started without a shell, in WorkDir.
#include "app/appfixture.h"
#include "platform/codepage.h"
#include "platform/nativepath.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// Exercises the export button from the folder test through the check and the two files to the
// question about signing and the start of the signer. Each stage must stop the later ones when it
// fails, so tests look at what did not happen as well: blank totals, an empty folder, no boxes, no
// started process. A fake starter records the program, arguments and folders instead of running
// anything. Settings are typed into the form's fields before the click, and the answer to the box
// is scripted before it too.
class Flop : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        // Padded to two digits, so the 5th gives 05. Export takes today's day, not one picked in
        // the calendar.
        day = QString("%1").arg(QDate::currentDate().day(), 2, 10, QChar('0'));
        // Export writes the kind letters in upper case, S and K, whereas the save command uses
        // lower case.
        sPath = path("floppy") + "/00120051.S" + day;
        kPath = path("floppy") + "/00120051.K" + day;
    }
    void setSign(const QString &command) { child<QLineEdit>("EditSignCommand")->setText(command); }
    void click() { child<QPushButton>("BitBtnFlop")->click(); }
    // The line breaks are LF then CR, in that order, and the box text is compared exactly.
    QString saved() const { return "Файлы сохранены как\n\r" + sPath + "\n\r" + kPath; }
    QString day, sPath, kPath;
};

TEST_F(Flop, NoDisketteFolderShowsTheErrorBoxAndChecksNothing)
{
    child<QLineEdit>("EditAPath")->setText(path("nofloppy"));
    click();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, "Вставь дискету, овца!!!");
    EXPECT_EQ(dialogs.boxes[0].caption, "ОШИБКА");
    EXPECT_EQ(dialogs.boxes[0].flags, unsigned(MB_ICONERROR | MB_OK));
    // Blank totals show that the folder is tested before the list is checked.
    EXPECT_EQ(form().controlTotals().recordCount, "");
}

// Joining an empty folder with a slash and the file name would give a path such as /00120051.S05,
// in the root of the file system, so an empty setting has to count as no diskette.
TEST_F(Flop, EmptyDisketteFolderFailsTheTestInsteadOfNamingTheRoot)
{
    child<QLineEdit>("EditAPath")->setText("");
    click();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, "Вставь дискету, овца!!!");
    EXPECT_EQ(form().controlTotals().recordCount, "");
}

TEST_F(Flop, DisketteFolderThatIsAFileFailsTheTest)
{
    // The path exists but is not a folder, so testing for existence alone would let it pass.
    writeBytes("plainfile", "x");
    child<QLineEdit>("EditAPath")->setText(path("plainfile"));
    click();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, "ОШИБКА");
}

TEST_F(Flop, ListWithErrorsWritesNothing)
{
    list().setCellText(5, 3, "");
    click();
    EXPECT_TRUE(QDir(path("floppy")).isEmpty());
    EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 1);
    EXPECT_EQ(dialogs.messages, QStringList { "В списке обнаружены ошибки!!!" });
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(Flop, TotalThatOverflowsWritesNothingAndTheTotalsPageSaysWhy)
{
    list().setCellText(5, 1, "1e308");
    list().setCellText(5, 2, "1e308");
    click();
    EXPECT_TRUE(QDir(path("floppy")).isEmpty());
    EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 1);
    EXPECT_EQ(dialogs.messages, QStringList { "В списке обнаружены ошибки!!!" });
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_TRUE(child<QPlainTextEdit>("MemoError")
                    ->toPlainText()
                    .startsWith("Ошибка в строке \"Петрова Анна Сергеевна\"\nИтоговая сумма "
                                "превышает допустимое значение"));
}

TEST_F(Flop, WithoutSigningCommandBothFilesAndTheInformationBox)
{
    click();
    EXPECT_TRUE(fromOem(readBytes("floppy/00120051.S" + day)).startsWith("1|Иванов|"));
    EXPECT_EQ(fromOem(readBytes("floppy/00120051.K" + day)), "ООО Ромашка|5|3|4100.50");
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, saved());
    EXPECT_EQ(dialogs.boxes[0].caption, "Файлы сохранены");
    EXPECT_EQ(dialogs.boxes[0].flags, unsigned(MB_ICONINFORMATION | MB_OK));
    // With no signing command there is nothing to ask, so the box only informs and no process is
    // started.
    EXPECT_TRUE(starter.starts.isEmpty());
}

// A relative diskette path is the working directory's even after the current directory has moved
// to a folder with a floppy/ of its own, and the box names the real place.
TEST_F(Flop, RelativeDisketteFolderIsTheWorkingDirectorys)
{
    child<QLineEdit>("EditAPath")->setText("floppy");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("floppy"));
    QDir::setCurrent(elsewhere.path());
    click();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, saved());
    EXPECT_TRUE(QFileInfo::exists(sPath));
    EXPECT_TRUE(QFileInfo::exists(kPath));
    EXPECT_TRUE(QDir(elsewhere.path() + "/floppy").isEmpty());
}

// The same in a working directory whose name is not UTF-8, where the first start has to leave
// the diskette path relative: the files go into its own floppy/ and the box names it whole.
TEST_F(Flop, RelativeDisketteFolderInAWorkingDirectoryNamedInOtherBytes)
{
    windows.reset();
    const QByteArray native = QFile::encodeName(dir.path()) + "/\xcf\xf0\xe8\xec\xe5\xf0";
    ASSERT_EQ(::mkdir(native.constData(), 0700), 0);
    ASSERT_EQ(::mkdir((native + "/floppy").constData(), 0700), 0);
    for (const char *name : { "vedom.dat", "vedom.ini" })
        ASSERT_EQ(
            ::rename(QFile::encodeName(path(name)).constData(), (native + '/' + name).constData()),
            0);
    ASSERT_EQ(::chdir(native.constData()), 0);
    start();
    child<QLineEdit>("EditAPath")->setText("floppy");
    click();
    const QString work = pathFromNative(native);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text,
              "Файлы сохранены как\n\r" + work + "/floppy/00120051.S" + day + "\n\r" + work
                  + "/floppy/00120051.K" + day);
    struct stat st;
    EXPECT_EQ(::stat((native + "/floppy/00120051.S" + day.toLatin1()).constData(), &st), 0);
    EXPECT_EQ(::stat((native + "/floppy/00120051.K" + day.toLatin1()).constData(), &st), 0);
}

struct SignLengthCase
{
    const char *command;
    bool asks;
};

class SignLength : public Flop, public ::testing::WithParamInterface<SignLengthCase>
{
};

// The length is counted with blanks and without trimming: four characters of either sort count as
// no command, five as a command. The caption tells which of the two boxes appeared. The answer is
// No so that five blanks never get as far as being started.
TEST_P(SignLength, CommandCountsFromFiveCharacters)
{
    setSign(GetParam().command);
    dialogs.answerBox(IDNO);
    click();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, GetParam().asks ? "Цифровая подпись" : "Файлы сохранены");
    EXPECT_TRUE(starter.starts.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, SignLength,
                         ::testing::Values(SignLengthCase { "", false },
                                           SignLengthCase { "sign", false },
                                           SignLengthCase { "    ", false },
                                           SignLengthCase { "sign1", true },
                                           SignLengthCase { "     ", true }));

TEST_F(Flop, QuestionBoxTextAndYesStartsTheCommandInWorkDir)
{
    // The quotes keep the blank inside one argument and are themselves removed, so the program
    // receives my key.
    setSign("/opt/sign/run.sh --key \"my key\"");
    dialogs.answerBox(IDYES);
    QDir::setCurrent(path("floppy")); // a file dialog may have left another folder current
    click();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, saved() + "\n\r\n\rПодписать сохраненные файлы?");
    EXPECT_EQ(dialogs.boxes[0].flags, unsigned(MB_ICONQUESTION | MB_YESNO));
    ASSERT_EQ(starter.starts.size(), 1);
    const auto &start = starter.starts[0];
    EXPECT_EQ(start.program, "/opt/sign/run.sh");
    // The two file paths follow the command's own arguments, list first and control sum second.
    EXPECT_EQ(start.arguments, (QStringList { "--key", "my key", sPath, kPath }));
    EXPECT_EQ(start.workingDirectory, dir.path());
    // The program's own current folder must be back at WorkDir as well, not just the folder given
    // to the new process.
    EXPECT_EQ(start.currentDirectory, dir.path());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Flop, PathsWithBlanksStayOneArgumentEach)
{
    // The paths are added after the command has been split into words. Pasted into the command
    // text first, each would break in two at its blank.
    QDir(dir.path()).mkdir("my floppy");
    child<QLineEdit>("EditAPath")->setText(path("my floppy"));
    setSign("signer");
    dialogs.answerBox(IDYES);
    click();
    ASSERT_EQ(starter.starts.size(), 1);
    EXPECT_EQ(starter.starts[0].arguments,
              (QStringList { path("my floppy") + "/00120051.S" + day,
                             path("my floppy") + "/00120051.K" + day }));
}

TEST_F(Flop, FailedStartShowsThePlainMessageWithTheSetting)
{
    setSign("nosuchsigner -x");
    // The fake starter now reports that the process could not be started.
    starter.result = false;
    dialogs.answerBox(IDYES);
    click();
    // The message quotes the setting whole, arguments included, so that the user can recognise
    // what was typed.
    EXPECT_EQ(dialogs.messages,
              QStringList { "Не удалось запустить программу подписи nosuchsigner -x" });
}

TEST_F(Flop, AnswerNoStartsNothing)
{
    setSign("signer");
    dialogs.answerBox(IDNO);
    click();
    EXPECT_TRUE(starter.starts.isEmpty());
    // Declining to sign does not undo the export: both files stay.
    EXPECT_TRUE(QFileInfo::exists(sPath));
    EXPECT_TRUE(QFileInfo::exists(kPath));
}

TEST_F(Flop, RemovedWorkDirIsReportedAndNothingStarts)
{
    setSign("signer");
    dialogs.answerBox(IDYES);
    // The diskette folder lives elsewhere so the files can still be written.
    QTemporaryDir media;
    child<QLineEdit>("EditAPath")->setText(media.path());
    // Moves out of WorkDir before it is deleted, so that the process is not left standing in a
    // removed folder.
    QDir::setCurrent(media.path());
    QDir(dir.path()).removeRecursively();
    click();
    // Entering WorkDir fails before the start, and the signer must not run in some other folder
    // instead.
    EXPECT_EQ(dialogs.errors, QStringList { "File not found." });
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(Flop, FailedListWriteEndsTheCommand)
{
    // A folder with the list's name makes the first write fail; the control sum must not be left
    // on the diskette without its list.
    QDir(path("floppy")).mkdir("00120051.S" + day);
    click();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(kPath));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// Uses the plain fixture because the list and the settings must be on disk before the program
// starts, and it starts once per command.
TEST_F(AppFixture, RealSigningProcessGetsBothPathsWhole)
{
    // The user's batch file, started for real: it records its working directory and arguments.
    // It is named either after a program that runs it, split into words, or by its own path
    // with a blank in it, unquoted, as users type it.
    const QByteArray script
        = "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$1\" \"$2\" > \"$PWD/signed.txt\"\n";
    const QString day = QString("%1").arg(QDate::currentDate().day(), 2, 10, QChar('0'));
    // The first form finds sign.sh only if the process runs in WorkDir, as the name is relative.
    const QString commands[] = { "sh sign.sh", path("bank tools/sign.sh") };
    for (const QString &command : commands) {
        // The window of the previous pass is closed before its files are replaced.
        windows.reset();
        // A result left from the first pass would end the wait below at once and hide a second
        // signer that never ran.
        QFile::remove(path("signed.txt"));
        ASSERT_TRUE(QDir().mkpath(path("bank tools")));
        ASSERT_TRUE(QDir().mkpath(path("my floppy")));
        writeBytes("sign.sh", script);
        writeBytes("bank tools/sign.sh", script);
        // This script is started directly and needs the right to execute; the other is only read
        // by sh.
        QFile::setPermissions(path("bank tools/sign.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeList("vedom.dat", { { "1", "Ким", "Юрий", "Олегович", "1", "10" } });
        writeIni("[Settings]\r\nSingCommand=" + command.toUtf8()
                 + "\r\nflop=" + path("my floppy").toUtf8() + "\r\n");
        QtProcessStarter real;
        start(dialogs, real);
        dialogs.answerBox(IDYES);
        child<QPushButton>("BitBtnFlop")->click();
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
        QByteArray seen;
        // The signer runs on its own, so its result is polled for, 500 times 10 ms or about 5
        // seconds at most. The shell creates the file before printf fills it, hence the wait for
        // the closing line break and not just for the file.
        for (int i = 0; i < 500 && !seen.endsWith('\n'); ++i) {
            QTest::qWait(10);
            seen = readBytes("signed.txt");
            if (seen == "<missing>")
                seen.clear();
        }
        // The lines are the working folder, the number of arguments and the two paths. A count of
        // 2 proves that the blank in my floppy split neither path.
        EXPECT_EQ(QString::fromUtf8(seen),
                  dir.path() + "\n2\n" + path("my floppy") + "/00000001.S" + day + "\n"
                      + path("my floppy") + "/00000001.K" + day + "\n")
            << command.toStdString();
    }
}
