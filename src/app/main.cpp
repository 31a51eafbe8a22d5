// The program's entry: no command-line argument is read.
#include "app/programmain.h"

int main(int argc, char **argv)
{
    return programMain(argc, argv);
}
