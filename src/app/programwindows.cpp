// Order matters: FormCreate runs while Form1 is built, before the dialogs exist; they are made
// when the main window first asks for them.
#include "app/programwindows.h"
#include "app/mainwindow/tform1.h"
#include "dialogs/tdelform.h"
#include "dialogs/tprintform.h"

ProgramWindows::ProgramWindows(Dialogs &dialogs, ProcessStarter &processStarter)
    : Form1(std::make_unique<TForm1>(dialogs, processStarter))
{
    Form1->MakeDialogs = [this] {
        DelForm = std::make_unique<TDelForm>(Form1.get());
        PrintForm = std::make_unique<TPrintForm>(Form1.get());
        Form1->DelForm = DelForm.get();
        Form1->PrintForm = PrintForm.get();
    };
}

// The dialogs, declared last, go first; a Qt child may be deleted before its parent.
ProgramWindows::~ProgramWindows() = default;
