// bench-links: ui
// One whole run of the program's start-up: the same programMain as the program, closing the main
// window as soon as it is shown (which writes the settings, as a user's close does).
#include "app/programmain.h"
#include "app/mainwindow/tform1.h"

int main(int argc, char **argv)
{
    return programMain(argc, argv, [](TForm1 &form) { form.close(); });
}
