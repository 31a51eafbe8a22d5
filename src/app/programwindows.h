#pragma once
// The program's windows, created in the start-up order: the main window (whose FormCreate runs
// as it is built), then, once the main window asks for them, the row-deletion dialog and the
// template dialog. All live for the rest of the run.
#include <memory>

class Dialogs;
class ProcessStarter;
class TDelForm;
class TForm1;
class TPrintForm;

class ProgramWindows
{
public:
    ProgramWindows(Dialogs &dialogs, ProcessStarter &processStarter);
    ~ProgramWindows();

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TDelForm> DelForm;
    std::unique_ptr<TPrintForm> PrintForm;
};
