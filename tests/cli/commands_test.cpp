// Each command's exit status and output, and that a command which cannot run writes nothing.
#include "app/appfixture.h"
#include "cli/clirun.h"
#include "journal/exportjournal.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kUsage = "Использование: vedom [--workdir ПАПКА]";

// Each test gets the folder that StartedApp prepares, plus two lists and a broken template. The
// commands run as separate processes with that folder as working directory, so they share files
// with the test and nothing else.
class Commands : public StartedApp
{
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        // The second amount is a word, not a number, which gives check a fault in row 2 and makes
        // export refuse the list.
        writeList("faulty.s01",
                  { { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1500.00" },
                    { "1", "Петрова", "Анна", "Сергеевна", "40817810000000000002", "много" } });
        // Against vedom.dat, row 2 has another account (ending in 9 instead of 2) and row 3 is
        // another person with the same amount, 100. Compare therefore has one changed account, one
        // new row and one gone row to find.
        writeList("other.s01",
                  { { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1500.00" },
                    { "1", "Петрова", "Анна", "Сергеевна", "40817810000000000009", "2500.50" },
                    { "2", "Орлов", "Олег", "Ильич", "40817810000000000004", "100" } });
        QDir().mkpath(path("templates"));
        // The file has a proper template name but junk inside, so pdf gets past the name lookup
        // and fails while reading it.
        writeBytes("templates/испорчен.frf", "\x01\x02 не шаблон");
    }
    CliRun run(const QStringList &arguments) { return runVedom(dir.path(), arguments); }
    QStringList folderFiles(const QString &relative)
    {
        return QDir(path(relative)).entryList(QDir::Files);
    }
};

// One command line and what it must give. The output is matched as a prefix and the errors as a
// substring, so an empty expectation leaves that stream unchecked.
struct StatusCase
{
    QStringList arguments;
    int status;
    QString out; // what standard output starts with
    QString err; // what standard error contains
};

} // namespace

// The statuses follow one scheme: 0 when nothing is wrong, 1 when a list has faults or two lists
// differ, 2 when the command could not do its work because of its arguments or files.
TEST_F(Commands, ExitStatusAndWhatIsSaid)
{
    const QString total = "Записей: 3\nСумма: 4100.50\n";
    const StatusCase cases[] = {
        { { "--version" }, 0, "vedom 1.0\n", "" },
        { { "--help" }, 0, "Использование:\n", "" },
        { { "check", "vedom.dat" }, 0, total, "" },
        { { "--workdir", dir.path(), "check", path("vedom.dat") }, 0, total, "" },
        { { "check", "faulty.s01" }, 1,
          "строка 2: Не распознается как число  строка \"много\"\n", "" },
        { { "compare", "vedom.dat", "vedom.dat" }, 0, "Записей: 3 (в старом 3)", "" },
        { { "compare", "vedom.dat", "other.s01" }, 1, "строка 2 (в старом 2): Петрова Анна", "" },
        { { "journal" }, 0, "", "" },
        { { "export", "faulty.s01" }, 1, "", "В списке обнаружены ошибки!!!" },
        { { "bogus" }, 2, "", "vedom: неизвестная команда: bogus\n" + kUsage },
        { {}, -2, "", "" }, // placeholder skipped below: no argument opens the window
        { { "check" }, 2, "", "команде check не хватает файла" },
        { { "check", "a", "b" }, 2, "", "лишний файл" },
        { { "check", "--frob", "vedom.dat" }, 2, "", "неизвестный параметр команды check: --frob" },
        { { "check", "missing.s01" }, 2, "", "не удалось прочитать missing.s01: File not found" },
        { { "check", "saved" }, 2, "", "это папка" },
        { { "--workdir", path("nowhere"), "journal" }, 2, "", "рабочая папка недоступна" },
        { { "journal", "--month", "2026-13" }, 2, "", "неверный месяц" },
        { { "journal", "--month" }, 2, "", "у параметра --month нет значения" },
        { { "export", "vedom.dat", "--date", "04.01.2027" }, 2, "", "неверная дата" },
        { { "export", "vedom.dat", "--to", path("nowhere") }, 2, "", "нет папки для выгрузки" },
        { { "compare", "vedom.dat", "other.s01", "--threshold", "x" }, 2, "", "неверный порог" },
        { { "pdf", "vedom.dat", "-o", "x.pdf" }, 2, "", "команде pdf нужны --template и -o" },
        { { "pdf", "vedom.dat", "--template", "нет", "-o", "x.pdf" }, 2, "", "нет шаблона нет" },
        { { "pdf", "vedom.dat", "--template", "испорчен", "-o", "x.pdf" }, 2, "",
          "vedom: Шаблон отчёта прочитан с ошибками; загружено то, что удалось прочитать. " },
    };
    for (const StatusCase &c : cases) {
        // No run can return -2, since exit codes are not negative and runVedom gives -1 for a
        // crash, so the value is free to mark the case to skip.
        if (c.status == -2)
            continue;
        const CliRun r = run(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err.toStdString();
        // Taking only as many characters as expected makes this a prefix check; output shorter
        // than that still fails.
        EXPECT_EQ(r.out.left(c.out.size()), c.out) << what << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << what << "\n" << r.err.toStdString();
        // Exactly two line ends: the complaint about the command and the usage line.
        if (c.status == 2 && c.err.contains("vedom: неизвестная"))
            EXPECT_EQ(r.err.count('\n'), 2) << what;
    }
    // None of them wrote a pair, a PDF or a journal.
    EXPECT_TRUE(folderFiles("floppy").isEmpty());
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
    // The journal command is among the cases and succeeds, so listing a journal that does not
    // exist must not create one either.
    EXPECT_FALSE(QFile::exists(path("vedom.db")));
}

TEST_F(Commands, CheckJsonNamesEachMarkWithItsKind)
{
    // Rows and columns count from 1. Rows 1 and 2 are one person with two accounts, rows 2 and 3
    // are two people with one account, and row 4 has a no-break space in the surname and a
    // three-digit account. The amount "1,5" is both a mark and a fault.
    writeList("marked.s01",
              { { "1", "Иванов", "Иван", "Иванович", "40817810000000000001", "1,5" },
                { "1", "Иванов", "Иван", "Иванович", "40817810000000000002", "10" },
                { "1", "Петров", "Пётр", "Петрович", "40817810000000000002", "10" },
                { "1", "Ко\u00a0ва", "Анна", "Ильинична", "123", "10" } });
    const CliRun r = run({ "check", "marked.s01", "--json" });
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["rows"].toInt(), 4);
    // The three amounts of 10 add up to 30.00; the unreadable "1,5" is left out of the sum.
    EXPECT_EQ(o["total"].toString(), "30.00");
    const QJsonArray faults = o["faults"].toArray();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_EQ(faults[0]["row"].toInt(), 1);
    EXPECT_EQ(faults[0]["text"].toString(), "Не распознается как число  строка \"1,5\"");
    QStringList seen;
    for (const QJsonValue &m : o["marks"].toArray())
        seen << QString("%1:%2:%3").arg(m["row"].toInt()).arg(m["column"].toInt()).arg(m["kind"].toString());
    // The lists are compared in order, so the marks must come row by row and, within a row, by
    // column.
    EXPECT_EQ(seen, (QStringList{ "1:2:two-accounts", "1:6:amount-comma", "2:2:two-accounts",
                                  "2:5:duplicate-account",
                                  "3:5:duplicate-account", "4:2:codepage", "4:5:account-length" }));
}

TEST_F(Commands, CheckReadsASpreadsheetAndChecksAccountsAgainstTheBanksBik)
{
    // The BIK of the settings: of the two accounts only the second's key fits it.
    writeIni(readBytes("vedom.ini").replace("NCon=5\r\n", "NCon=5\r\nBankBIK=044525225\r\n"));
    // The key is the ninth digit, 0 in the first account and 4 in the second. Put 225, the end of
    // the BIK, before the account, multiply the digits by 7, 1, 3 in turn and add the last digits
    // of the products: the second account gives 60, a multiple of ten, the first 49.
    writeList("bik.s01", { { "1", "Иванов", "Иван", "", "40817810000000000001", "10" },
                           { "1", "Петров", "Пётр", "", "40817810438000000001", "20" } });
    const CliRun r = run({ "check", "bik.s01", "--json" });
    EXPECT_EQ(r.status, 0) << r.err.toStdString(); // marks never make a fault
    QStringList seen;
    for (const QJsonValue &m : QJsonDocument::fromJson(r.out.toUtf8()).object()["marks"].toArray())
        seen << QString("%1:%2:%3").arg(m["row"].toInt()).arg(m["column"].toInt()).arg(m["kind"].toString());
    EXPECT_EQ(seen, (QStringList{ "1:5:account-key" }));

    QFile::copy(QStringLiteral(TEST_DATA_DIR "/sheet/payroll.xlsx"), path("payroll.xlsx"));
    const CliRun sheet = run({ "check", "payroll.xlsx" });
    EXPECT_EQ(sheet.status, 0) << sheet.err.toStdString();
    // Only the end is compared, which leaves room for lines printed before the totals.
    EXPECT_TRUE(sheet.out.endsWith("Записей: 3\nСумма: 3234.60\n")) << sheet.out.toStdString();
}

TEST_F(Commands, CompareJsonHasEachKindWithRowsAndValues)
{
    // The first file is the old list and the second the new one, so "oldRow" counts in vedom.dat
    // and "row" in other.s01.
    const CliRun r = run({ "compare", "vedom.dat", "other.s01", "--json" });
    EXPECT_EQ(r.status, 1);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    ASSERT_EQ(o["new"].toArray().size(), 1);
    EXPECT_EQ(o["new"][0]["row"].toInt(), 3);
    EXPECT_EQ(o["new"][0]["name"].toString(), "Орлов Олег Ильич");
    ASSERT_EQ(o["gone"].toArray().size(), 1);
    EXPECT_EQ(o["gone"][0]["oldRow"].toInt(), 3);
    EXPECT_EQ(o["gone"][0]["oldAmount"].toString(), "100");
    // A person whose account alone changed is reported once here, not as a gone row and a new one.
    ASSERT_EQ(o["account"].toArray().size(), 1);
    EXPECT_EQ(o["account"][0]["account"].toString(), "40817810000000000009");
    EXPECT_EQ(o["account"][0]["oldAccount"].toString(), "40817810000000000002");
    EXPECT_TRUE(o["amount"].toArray().isEmpty());
}
