#pragma once
// Whole files in a test's own folder, read and written in one call.
#include <QByteArray>
#include <QString>

// The file's bytes, or "<missing>" when it cannot be read, so a comparison says why.
QByteArray contents(const QString &path);
// Makes or replaces the file with exactly these bytes; a failure fails the test.
void put(const QString &path, const QByteArray &bytes);
