// pdf FILE --template NAME -o OUT.pdf: the template from WorkDir's templates, prepared on the list
// with the settings through the program's data source, as the preview prepares it, into a PDF.
#include "cli/commands.h"
#include "cli/listsource.h"
#include "engine/model/engineerror.h"
#include "engine/model/userdataset.h"
#include "engine/report.h"
#include "engine/windows/enginedialogs.h"
#include "list/controltotals.h"
#include "list/paymentlist.h"
#include "report/printcommand.h"
#include "report/reportdatasource.h"

#include <QFileInfo>

int runPdf(CommandContext &c)
{
    PaymentList list;
    loadCommandList(list, c.line.files.at(0));
    const QString name = c.line.value(QStringLiteral("--template"));
    const QString path = openableTemplatePath(c.workDir, name);
    if (!QFileInfo(path).isFile())
        throw AppError(QStringLiteral("нет шаблона %1: %2").arg(name, path));
    ControlTotals totals;
    TfrReport report;
    TfrUserDataset dataset(QStringLiteral("UserDataset"));
    ReportDataSource source(list, c.settings, totals);
    source.bind(report, dataset);
    report.ShowProgress = false;
    // The window shows a template read with errors in a box and goes on with what was read; a
    // command has nobody to ask, and a report made from part of a template must not pass for
    // the whole one: the errors end the command, with no PDF written.
    struct Collector : fr::EngineDialogs
    {
        QString readErrors;
        void message(QWidget *, Message, const QString &, const QString &text) override
        {
            readErrors = text;
        }
        SaveAnswer askToSave(QWidget *, const QString &, const QString &) override
        {
            return SaveAnswer::Cancel;
        }
        ChosenFile saveFileName(QWidget *, const QString &, const QList<FileType> &,
                                const QString &) override
        {
            return {};
        }
        QString openFileName(QWidget *, const QString &, const QStringList &) override
        {
            return {};
        }
    } collector;
    report.setDialogs(&collector);
    const QString &readErrors = collector.readErrors;
    try {
        report.LoadFromFile(path);
        if (!readErrors.isEmpty())
            throw AppError(QString(readErrors).replace(QStringLiteral("\n\n"), QStringLiteral(" "))
                               .replace(QLatin1Char('\n'), QStringLiteral("; ")));
        if (!report.PrepareToPdf(c.line.value(QStringLiteral("-o"))))
            throw AppError(QStringLiteral("подготовка отчёта прервана"));
    } catch (const fr::EngineError &e) {
        throw AppError(e.text());
    }
    return ExitDone;
}
