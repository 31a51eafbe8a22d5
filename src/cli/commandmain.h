#pragma once
// The program run with a command: no window, Russian on standard output and standard error.
int commandMain(int argc, char **argv);
