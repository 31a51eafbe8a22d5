// check FILE [--json]: the list read as the window opens it, the check and the marks.
#include "cli/commands.h"
#include "cli/consoleoutput.h"
#include "cli/listreport.h"
#include "cli/listsource.h"

#include <QJsonDocument>

int runCheck(CommandContext &context)
{
    PaymentList list;
    loadCommandList(list, context.line.files.at(0));
    const ListReport report = checkListReport(list, context.settings);
    if (context.line.has(QStringLiteral("--json")))
        printOut(QString::fromUtf8(QJsonDocument(reportJson(report)).toJson(QJsonDocument::Compact)));
    else
        printOut(reportLines(report).join(QLatin1Char('\n')));
    return report.totals.ok ? ExitDone : ExitFaults;
}
