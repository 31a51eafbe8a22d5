#pragma once
// The whole program run: application object, the windows in their order, the message loop.
#include <functional>

class TForm1;

// whenShown, if given, runs once the main window is shown (the start-up benchmark closes the
// window from there); the program itself passes nothing.
int programMain(int argc, char **argv, const std::function<void(TForm1 &)> &whenShown = {});
