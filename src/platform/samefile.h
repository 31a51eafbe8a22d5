#pragma once
// Whether two paths one command writes would end in the same file: the same target after links,
// the same name but for letter case (FAT folds case), or two names of one existing file.
#include <QString>

bool namesSameFile(const QString &a, const QString &b);
