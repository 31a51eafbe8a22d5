#pragma once
#include <QString>

QString GetCurrentDirectory();
// Throws EInOutError for the errno of the failed change.
void SetCurrentDirectory(const QString &path);
// One mkdir, its result not looked at.
void CreateDirectory(const QString &path);
bool isDirectory(const QString &path);
