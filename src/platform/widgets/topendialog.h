/*
 * Asks for a file to open by passing itself to Dialogs.
 */
#pragma once
#include "platform/widgets/tfiledialog.h"

class TOpenDialog : public TFileDialog
{
public:
    using TFileDialog::TFileDialog;
    bool Execute() override;
};
