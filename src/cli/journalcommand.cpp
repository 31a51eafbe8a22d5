// journal [--json] [--month YYYY-MM]: the records newest first. A WorkDir without a journal has
// no records; reading never makes the file.
#include "cli/commands.h"
#include "cli/consoleoutput.h"
#include "journal/exportjournal.h"
#include "journal/journaltexts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// QJsonObject keeps its keys sorted, so the printed order is alphabetical ("batch" before "id"),
// whatever the order here. Any kind other than Export is written as "save", and dates go out in
// ISO form.
QJsonObject recordJson(const JournalRecord &r)
{
    return QJsonObject{
        { "id", r.id },
        { "time", r.time.toString(Qt::ISODate) },
        { "kind", r.kind == JournalRecord::Export ? "export" : "save" },
        { "folder", r.folder },
        { "list", r.listName },
        { "checksum", r.checksumName },
        { "rows", r.rows },
        { "total", r.total },
        { "batch", r.batch },
        { "listDate", r.listDate.toString(Qt::ISODate) },
        { "listSha256", r.listSha256 },
        { "checksumSha256", r.checksumSha256 },
        { "signStarted", r.signStarted },
        { "signCommand", r.signCommand },
        { "replaced", r.replaced },
        { "replacedListSha256", r.replacedListSha256 },
        { "replacedChecksumSha256", r.replacedChecksumSha256 },
    };
}

// Builds the text form of a record; the checksum name, total, signing command and replacement note
// appear only when the record has them.
QString recordLine(const JournalRecord &r)
{
    QString line = timeText(r.time) + QLatin1Char(' ') + kindText(r.kind) + QLatin1Char(' ')
        + r.listPath();
    if (!r.checksumName.isEmpty())
        line += QLatin1Char(' ') + r.checksumName;
    line += QStringLiteral(" записей %1").arg(r.rows);
    if (!r.total.isEmpty())
        line += QStringLiteral(" сумма ") + r.total;
    // The two-argument arg fills both places in one pass, so a batch number that itself contains
    // "%2" is not mistaken for the date's place.
    line += QStringLiteral(" пачка %1 дата %2")
                .arg(r.batch, r.listDate.toString(QStringLiteral("dd.MM.yyyy")));
    if (r.signStarted)
        line += QStringLiteral(" подпись: ") + r.signCommand;
    if (r.replaced)
        line += QStringLiteral(" (заменены прежние файлы)");
    return line;
}

} // namespace

int runJournal(CommandContext &c)
{
    const QString month = c.line.value(QStringLiteral("--month"));
    // The pattern fixes the shape and the date test the range: 2024-13 has the right digits, but
    // 2024-13-01 is no date, so it is refused.
    if (c.line.has(QStringLiteral("--month"))
        && (!QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}$")).match(month).hasMatch()
            || !QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate).isValid()))
        throw UsageError(QStringLiteral("неверный месяц: %1 (нужно ГГГГ-ММ)").arg(month));
    const QString path = c.workDir.join(ExportJournal::FileName);
    QVector<JournalRecord> records;
    // With no file the records stay empty and the command still succeeds, printing [] as JSON and
    // nothing as text.
    if (QFileInfo::exists(path)) {
        const ExportJournal journal(path);
        // The notice goes to standard error, so standard output stays parseable under --json, and
        // the listing continues with the records available.
        if (!journal.keptAside().isEmpty())
            printError(QStringLiteral("файл журнала был повреждён; он сохранён как %1")
                           .arg(journal.keptAside()));
        records = journal.records(month);
    }
    if (c.line.has(QStringLiteral("--json"))) {
        QJsonArray all;
        for (const JournalRecord &r : records)
            all.append(recordJson(r));
        printOut(QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
    } else {
        for (const JournalRecord &r : records)
            printOut(recordLine(r));
    }
    return ExitDone;
}
