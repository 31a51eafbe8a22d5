// The open dialog is asked through Dialogs, so a test can answer it.
#include "platform/widgets/topendialog.h"
#include "platform/widgets/dialogs.h"

bool TOpenDialog::Execute()
{
    return m_dialogs.executeOpen(*this);
}
