#pragma once
#include <QString>

// The executable's file name without its extension, every letter after the first in lower case.
QString titleFromExecutable(const QString &executablePath);
// The title of this process, from the running executable.
QString applicationTitle();
