// check FILE [--json]: the list read as the window opens it, the check and the marks.
#include "cli/commands.h"
#include "cli/consoleoutput.h"
#include "cli/listreport.h"
#include "cli/listsource.h"


int runCheck(CommandContext &context)
{
    PaymentList list;
    loadCommandList(list, context.line.files.at(0));
    const ListReport report = checkListReport(list, context.settings);
    printReport(list, report, context.line.has(QStringLiteral("--json")));
    return report.totals.ok ? ExitDone : ExitFaults;
}
