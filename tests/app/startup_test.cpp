// Start-up fills the window from the working directory; closing writes the settings back, and a
// failed write keeps the window open.
#include "app/appfixture.h"
#include "list/exchangename.h"
#include "platform/codepage.h"
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <sys/stat.h>

// Starts the program in a prepared working folder and compares its fields, list, caption and
// messages with the files found there, then closes it and looks at what was written. Tests on
// StartedApp find the program already running, while those on AppFixture put their files in place
// first and then call start(). A second start follows windows.reset(), so what it shows has to
// come from disk. Messages are collected in dialogs.errors and dialogs.boxes, whose counts show
// that nothing was said twice.
TEST_F(StartedApp, StartUpLoadsListSettingsDateAndCaption)
{
    EXPECT_EQ(list().RowCount(), 4);
    EXPECT_EQ(list().CellText(1, 0), "Фамилия");
    EXPECT_EQ(list().CellText(1, 2), "Петрова");
    EXPECT_EQ(list().CellText(5, 3), "100");
    EXPECT_EQ(child<QLineEdit>("EditName")->text(), "ООО Ромашка");
    EXPECT_EQ(child<QLineEdit>("EditONum")->text(), "12");
    EXPECT_EQ(child<QLineEdit>("EditULNum")->text(), "1");
    EXPECT_EQ(child<QLineEdit>("EditAPath")->text(), path("floppy"));
    EXPECT_EQ(child<QCalendarWidget>("Calendar")->selectedDate(), QDate::currentDate());
    EXPECT_EQ(settings().listDate().date(), QDate::currentDate());
    EXPECT_EQ(form().DataSource.ReportRow, 0);
    EXPECT_EQ(child<QTabWidget>("PageControlTab")->currentIndex(), 0);
    // The day has two digits in the caption: the 5th gives "05".
    const QString day = QString("%1").arg(QDate::currentDate().day(), 2, 10, QChar('0'));
    EXPECT_EQ(form().windowTitle(),
              TForm1::contactText + " : 00120051.S" + day + " : 00120051.K" + day);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(AppFixture, MissingDefaultListIsReportedAndStartUpGoesOn)
{
    // There is no list file here and no floppy path in the settings, so the start meets a failed
    // load and a missing key together.
    writeIni("[FirmData]\r\nNOtd=7\r\nNCon=42\r\n[Settings]\r\nSingCommand=sign.sh x\r\n");
    start();
    ASSERT_EQ(dialogs.errors, QStringList { "File not found." });
    // The heading and one blank row, so the user can type at once.
    EXPECT_EQ(list().RowCount(), 2);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(list().CellText(c, 1), "");
    // Steps after the failed load still ran: settings, date, caption.
    EXPECT_EQ(child<QLineEdit>("EditONum")->text(), "7");
    EXPECT_EQ(child<QLineEdit>("EditSignCommand")->text(), "sign.sh x");
    // The default path, used because the settings give none.
    EXPECT_EQ(child<QLineEdit>("EditAPath")->text(), "/media/floppy/");
    EXPECT_EQ(settings().listDate().date(), QDate::currentDate());
    // NOtd=7 is padded to 0007 and NCon=42 to 042; the 1 after them equals the number EditULNum
    // starts with.
    EXPECT_TRUE(form().windowTitle().startsWith(TForm1::contactText + " : 00070421.S"));
}

TEST_F(AppFixture, FirstCloseCreatesTheSettingsFile)
{
    // With a list in place, the settings file is the one thing missing, and its absence must not
    // be reported.
    writeList("vedom.dat", { { "1", "А", "Б", "В", "1", "1" } });
    start();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    form().show();
    child<QLineEdit>("EditName")->setText("Фирма");
    EXPECT_TRUE(form().close());
    // The file is in the ANSI code page, so it is decoded before Cyrillic text is looked for.
    const QString ini = fromAnsi(readBytes("vedom.ini"));
    EXPECT_TRUE(ini.contains("Name=Фирма")) << ini.toStdString();
    // Written although nobody typed it: the default is saved as well.
    EXPECT_TRUE(ini.contains("flop=/media/floppy/"));
    EXPECT_TRUE(ini.contains("[Settings]"));
}

TEST_F(StartedApp, CloseThatCannotWriteSettingsKeepsTheWindow)
{
    form().show();
    // A folder in place of the settings file cannot be replaced by a file.
    QFile::remove(path("vedom.ini"));
    QDir(dir.path()).mkdir("vedom.ini");
    EXPECT_FALSE(form().close());
    EXPECT_TRUE(form().isVisible());
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], "Unable to write to " + path("vedom.ini") + ".");
    EXPECT_EQ(list().RowCount(), 4); // contents kept

    // The Exit button tries again, from the first key, and fails the same way.
    child<QPushButton>("BitBtnQuit")->click();
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(dialogs.errors.size(), 2);

    // Once the obstacle is gone the same window can save and close, so the failed tries left it
    // usable.
    QDir(dir.path()).rmdir("vedom.ini");
    child<QPushButton>("BitBtnQuit")->click();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(dialogs.errors.size(), 2);
    // The old file was deleted above, so this value comes from what the program held in memory.
    EXPECT_TRUE(fromAnsi(readBytes("vedom.ini")).contains("NOtd=12"));
}

// A working folder removed while the program runs is said in Russian, and the window closes,
// since no later try could write there: by the close box and by the Exit button alike.
class RemovedFolder : public StartedApp, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RemovedFolder, CloseSaysSoAndCloses)
{
    form().show();
    const QString folder = dir.path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    if (GetParam())
        child<QPushButton>("BitBtnQuit")->click();
    else
        EXPECT_TRUE(form().close());
    // Unlike a settings file that cannot be written, a missing folder does not keep the window
    // open.
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(dialogs.errors,
              QStringList { "Рабочая папка «" + folder
                            + "» больше не существует: настройки не сохранены." });
    // Closing must not create the folder again.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(CloseBoxAndExitButton, RemovedFolder, ::testing::Bool());

TEST_F(StartedApp, BatchNumberAndDateAreNotStored)
{
    child<QLineEdit>("EditULNum")->setText("7");
    child<QCalendarWidget>("Calendar")->setSelectedDate(QDate(2004, 3, 5));
    // The date reaches the settings as soon as the calendar changes, so the return to today below
    // comes from the new start.
    EXPECT_EQ(settings().listDate().date(), QDate(2004, 3, 5));
    ASSERT_TRUE(form().close());
    windows.reset();
    start();
    EXPECT_EQ(child<QLineEdit>("EditULNum")->text(), "1");
    EXPECT_EQ(settings().listDate().date(), QDate::currentDate());
}

TEST_F(AppFixture, AnInterruptedSaveIsNamedInOneBoxAtTheNextStartOnly)
{
    writeList("vedom.dat", { { "1", "А", "Б", "В", "1", "1" } });
    writeIni("[FirmData]\r\nName=x\r\n");
    const QString state = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME")) + "/vedom/backup";
    ASSERT_TRUE(QDir().mkpath(state));
    writeBytes("vedom.dat.bak", "old bytes");
    QFile record(state + "/killed.rec");
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    // The record is two paths, the saved file and then its backup, each ended by a zero byte.
    record.write(QFile::encodeName(path("vedom.dat")) + '\0'
                 + QFile::encodeName(path("vedom.dat.bak")) + '\0');
    record.close();
    start();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text,
              "Сохранение файла «" + path("vedom.dat")
                  + "» было прервано. Прежнее содержимое файла сохранено в «"
                  + path("vedom.dat.bak")
                  + "». Копия будет удалена, когда этот файл снова будет сохранён.");
    EXPECT_EQ(dialogs.boxes[0].flags, unsigned(MB_ICONINFORMATION | MB_OK));
    // Telling the user about the copy does not remove it.
    EXPECT_TRUE(QFileInfo::exists(path("vedom.dat.bak")));
    // Emptied so that a box from the second start would stand out.
    dialogs.boxes.clear();
    windows.reset();
    start();
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(AppFixture, ADefaultListThatIsAPipeIsReportedAndStartUpGoesOn)
{
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the start.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("vedom.dat")).constData(), 0644), 0);
    start();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(
        path("vedom.dat") + " — не обычный файл (канал, устройство или сокет); он не прочитан"))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(list().RowCount(), 2);
    EXPECT_TRUE(form().windowTitle().startsWith(TForm1::contactText));
}
