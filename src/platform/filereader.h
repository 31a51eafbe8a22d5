#pragma once
// Reads a whole file into memory up front, so that a failure is known before anything is
// changed. Throws EInOutError with the runtime's code. Only a regular file is read (a pipe, a
// device or a socket fails as the writer refuses them), and only as far as its size when it was
// opened.
#include <QByteArray>
#include <QIODevice>
#include <QString>

// Opens for reading and writing (a read-only file fails with "File access denied"), with
// other processes free to read and write it meanwhile.
QByteArray readWholeFileReadWrite(const QString &path);
// As readWholeFileReadWrite, decoded from OEM; the bytes are read straight into the text's
// buffer and widened there, so a large file is in memory once.
QString readWholeOemFileReadWrite(const QString &path);
// Opens for reading only.
QByteArray readWholeFile(const QString &path);
// Throws as readWholeFile would where the file does not open; reads nothing.
void checkReadable(const QString &path);
