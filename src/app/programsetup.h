#pragma once
// What the application object is given before the first window exists.
#include <QFont>

class QApplication;

// The window font of every window and box the program shows; report pages use their own fonts.
QFont programFont();

// The program's style, Russian for Qt's own texts, dates and numbers whatever LANG says, and
// programFont for everything.
void prepareApplication(QApplication &app);
