// Order matters: FormCreate runs while Form1 is built, before the dialogs exist.
#include "app/programwindows.h"
#include "app/tform1.h"
#include "dialogs/tdelform.h"

ProgramWindows::ProgramWindows(Dialogs &dialogs, ProcessStarter &processStarter)
    : Form1(std::make_unique<TForm1>(dialogs, processStarter))
    , DelForm(std::make_unique<TDelForm>(Form1.get()))
{
    Form1->DelForm = DelForm.get();
}

// DelForm, declared last, goes first; a Qt child may be deleted before its parent.
ProgramWindows::~ProgramWindows() = default;
