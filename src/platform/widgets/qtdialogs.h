/*
 * Answers each Dialogs request by running a modal message box or the file dialog object's own Qt
 * dialog until the user responds.
 */
#pragma once
// Dialogs shown as real modal Qt windows.
#include "platform/widgets/dialogs.h"

class QtDialogs : public Dialogs
{
public:
    int messageBox(const QString &text, const QString &caption, unsigned flags) override;
    void showMessage(const QString &text) override;
    void errorBox(const QString &text) override;
    bool executeSave(TSaveDialog &dialog) override;
    bool executeOpen(TOpenDialog &dialog) override;
};
