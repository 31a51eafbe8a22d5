#pragma once
// The program's windows: the main window, whose FormCreate runs as it is built; it makes and owns
// the row-deletion and template dialogs itself.
#include <memory>

class Dialogs;
class ProcessStarter;
class TForm1;

class ProgramWindows
{
public:
    ProgramWindows(Dialogs &dialogs, ProcessStarter &processStarter);
    ~ProgramWindows();

    std::unique_ptr<TForm1> Form1;
};
