// export FILE: the window's "На дискету" without the window. The same check, the same names from
// the settings, the same writers, and the same record in the journal; what the window says in
// boxes goes to standard output, failures to standard error.
#include "settings/signcommand.h"
#include "cli/commands.h"
#include "cli/consoleoutput.h"
#include "cli/listreport.h"
#include "cli/listsource.h"
#include "journal/exportjournal.h"
#include "journal/pairentry.h"
#include "list/exchangename.h"
#include "list/listfile.h"
#include "list/paymentlist.h"
#include "platform/currentdir.h"
#include "platform/einouterror.h"
#include "platform/samefile.h"
#include "platform/widgets/processstarter.h"

namespace {

// Puts --batch and --date over the settings in memory. runExport calls it first, because the
// check, the file names and the journal record all take those settings.
void applyOptions(CommandContext &c)
{
    CurrentSettings &s = c.settings;
    if (c.line.has(QStringLiteral("--batch"))) {
        const QString batch = c.line.value(QStringLiteral("--batch"));
        // An option given with an empty value is refused here, so it cannot blank the batch number
        // from the settings.
        if (batch.isEmpty())
            throw UsageError(QStringLiteral("у параметра --batch пустое значение"));
        s.setText(CurrentSettings::BatchNumber, batch);
    }
    if (c.line.has(QStringLiteral("--date"))) {
        const QString text = c.line.value(QStringLiteral("--date"));
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            throw UsageError(QStringLiteral("неверная дата: %1 (нужно ГГГГ-ММ-ДД)").arg(text));
        // Only the day is replaced and the time of day stays: 2024-03-05 over 01.02.2024 14:30
        // gives 05.03.2024 14:30.
        s.setListDate(QDateTime(date, s.listDate().time()));
    }
}

// Whether the signing command started; the reason on standard error when it did not.
bool startSigning(const CommandContext &c, const QString &sPath, const QString &kPath)
{
    const QString command = c.settings.text(CurrentSettings::SignCommand);
    if (!isSignCommandSet(command)) {
        printError(QStringLiteral("программа подписи не задана в настройках"));
        return false;
    }
    SetCurrentDirectory(c.workDir.path());
    const ProcessCommand process = signingProcess(command, c.workDir.path(), sPath, kPath);
    QtProcessStarter starter;
    // The program runs detached, so true means that it was launched, not that it has signed
    // anything.
    if (starter.startDetached(process.program, process.arguments, c.workDir.path()))
        return true;
    printError(QStringLiteral("Не удалось запустить программу подписи ") + command);
    return false;
}

} // namespace

int runExport(CommandContext &c)
{
    applyOptions(c);
    PaymentList list;
    loadCommandList(list, c.line.files.at(0));
    const ListReport report = checkListReport(list, c.settings);
    // The check comes before any output: a faulty list leaves no file and no journal entry.
    if (!report.totals.ok) {
        printError(QStringLiteral("В списке обнаружены ошибки!!!"));
        for (const ListFault &f : report.faults)
            printError(QStringLiteral("строка %1: %2").arg(f.row).arg(f.text));
        return ExitFaults;
    }
    const QString folder = c.line.has(QStringLiteral("--to"))
        ? c.line.value(QStringLiteral("--to"))
        : c.settings.text(CurrentSettings::DisketteDir);
    // The empty test has to come first: with an empty folder the path tested would be just "/",
    // which can exist as the root.
    if (folder.isEmpty() || !isDirectory(folder + QLatin1Char('/')))
        throw AppError(QStringLiteral("нет папки для выгрузки: %1").arg(folder));
    const QString sPath = folder + QLatin1Char('/') + MakeExchangeFileName(c.settings, "S");
    const QString kPath = folder + QLatin1Char('/') + MakeExchangeFileName(c.settings, "K");
    // Both names are built from the settings and could meet in one file; the checksum, saved
    // second, would then overwrite the list.
    if (namesSameFile(sPath, kPath))
        throw AppError(QStringLiteral("список и файл контрольной суммы не могут быть одним "
                                      "файлом: %1")
                           .arg(sPath));

    // Constructed before the writers run, while earlier files under these two names are still in
    // place.
    PairEntry journal(JournalRecord::Export, c.workDir.join(ExportJournal::FileName), sPath, kPath);
    try {
        SaveList(list, sPath);
        SaveChecksumFile(report.totals, kPath);
    } catch (const EInOutError &e) {
        throw AppError(QStringLiteral("не удалось записать файлы выгрузки: %1").arg(e.text()));
    }
    journal.written(report.totals, c.settings, true);
    printOut(QStringLiteral("Файлы сохранены как\n") + sPath + QLatin1Char('\n') + kPath);
    if (!journal.replacedLine().isEmpty())
        printOut(journal.replacedLine());

    // From here on the pair is on disk, so a signing failure changes the exit status but does not
    // undo the export.
    int status = ExitDone;
    if (c.line.has(QStringLiteral("--sign"))) {
        bool started = false;
        // An AppError from the launch is caught here instead of leaving the function, so the entry
        // below is still completed and committed.
        try {
            started = startSigning(c, sPath, kPath);
        } catch (const AppError &e) {
            printError(e.text());
        }
        journal.setSigning(started, c.settings.text(CurrentSettings::SignCommand));
        if (!started)
            status = ExitCannotRun;
    }
    // Committed last, so that the record carries the signing outcome. A message from the commit is
    // reported but leaves the status as it was.
    const QString told = journal.commit();
    // Line breaks become spaces to keep the message on one line behind the prefix that printError
    // adds.
    if (!told.isEmpty())
        printError(QString(told).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return status;
}
