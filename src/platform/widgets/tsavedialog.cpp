// The save dialog is asked through Dialogs, so a test can answer it.
#include "platform/widgets/tsavedialog.h"
#include "platform/widgets/dialogs.h"

bool TSaveDialog::Execute()
{
    return m_dialogs.executeSave(*this);
}
