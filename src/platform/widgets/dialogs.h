#pragma once
// Every box, plain message and file dialog of the program goes through one Dialogs object: the
// window asks, the implementation shows (QtDialogs) or answers from a script (ScriptedDialogs),
// and the answer comes back as the platform's result code.
#include <QString>

class TSaveDialog;
class TOpenDialog;

// The system message box's flags and results, named as the commands use them.
enum MessageBoxFlag : unsigned {
    MB_OK = 0x0,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_TYPEMASK = 0xF,
    MB_ICONMASK = 0xF0,
    MB_DEFMASK = 0xF00,
};
enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The system message box: text, caption, buttons, icon and default button from flags.
    virtual int messageBox(const QString &text, const QString &caption, unsigned flags) = 0;
    // The plain message: the text, one "OK", no icon, centred on the screen, captioned with the
    // application title.
    virtual void showMessage(const QString &text) = 0;
    // The application's error box; text is shown as given (the guard applies the period rule).
    virtual void errorBox(const QString &text) = 0;
    // The file dialogs; true when the user confirmed a name, which is then in FileName.
    virtual bool executeSave(TSaveDialog &dialog) = 0;
    virtual bool executeOpen(TOpenDialog &dialog) = 0;
};
