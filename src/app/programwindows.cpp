/*
 * Builds the main window and destroys it where TForm1 is a complete type.
 */
#include "app/programwindows.h"
#include "app/mainwindow/tform1.h"

ProgramWindows::ProgramWindows(Dialogs &dialogs, ProcessStarter &processStarter)
    : Form1(std::make_unique<TForm1>(dialogs, processStarter))
{
}

ProgramWindows::~ProgramWindows() = default;
