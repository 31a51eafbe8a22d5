#pragma once
// Standard output and standard error in UTF-8, whatever the locale says.
#include <QString>

void printOut(const QString &text); // a line break is added
void printError(const QString &text); // "vedom: " before, a line break after
