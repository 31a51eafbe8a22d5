/*
 * Asks for a file to save by passing itself to Dialogs.
 */
#pragma once
#include "platform/widgets/tfiledialog.h"

class TSaveDialog : public TFileDialog
{
public:
    using TFileDialog::TFileDialog;
    bool Execute() override;
};
