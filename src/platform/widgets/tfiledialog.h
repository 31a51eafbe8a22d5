#pragma once
// The common part of TSaveDialog and TOpenDialog: the properties the program sets before
// Execute() and reads after it. Execute() asks the Dialogs object, which either shows the Qt
// dialog built from these properties (runQtDialog) or answers from a script.
#include <QString>
#include <QStringList>

class Dialogs;

enum TOpenOption : unsigned {
    ofOverwritePrompt = 0x1,
    ofHideReadOnly = 0x2,
    ofNoChangeDir = 0x4,
    ofFileMustExist = 0x8,
    ofOldStyleDialog = 0x10,
    ofEnableSizing = 0x20,
};

class TFileDialog
{
public:
    explicit TFileDialog(Dialogs &dialogs)
        : m_dialogs(dialogs)
    {
    }
    virtual ~TFileDialog() = default;

    QString FileName; // before: the proposed name; after a confirmed Execute: the full path
    QString InitialDir; // the folder the dialog opens in
    QString Filter; // "description|pattern|description|pattern..."
    int FilterIndex = 1; // 1-based; the entry of the last confirmed choice
    unsigned Options = ofHideReadOnly | ofEnableSizing;
    QString DefaultExt; // without the point
    // Files offered in a pane of their own beside the dialog's places ("Недавние списки").
    QStringList RecentFiles;

    virtual bool Execute() = 0;

    // The extension a name typed without one receives: DefaultExt, or with the classic look and
    // no DefaultExt the extension of the proposed name.
    QString effectiveDefaultExt() const;
    // The Filter as Qt name filters: "Все файлы (*)" for "Все файлы|*.*".
    QStringList qtNameFilters() const;

    // Shows the Qt file dialog modally and copies the choice back; used by QtDialogs.
    bool runQtDialog(bool save);

protected:
    Dialogs &m_dialogs;
};
