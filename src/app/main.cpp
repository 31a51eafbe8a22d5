// The program's entry: with a command on the command line it runs that without a window,
// otherwise the window.
#include "app/programmain.h"
#include "cli/commandmain.h"

int main(int argc, char **argv)
{
    return argc > 1 ? commandMain(argc, argv) : programMain(argc, argv);
}
