// The print command: the template dialog and the report engine, over the list and settings
// through the data source bound at construction.
#include "app/mainwindow/tform1.h"
#include "report/printcommand.h"

void TForm1::BitBtnPrintClick()
{
    // The report's TOTAL_ variables run the check; the page shows the last one, also when the
    // command ends in an error.
    struct RefreshTotals
    {
        TForm1 *form;
        ~RefreshTotals() { form->showTotals(); }
    } refresh { this };
    ensureDialogs();
    runPrintCommand(m_workDir, *PrintForm, Report);
}
