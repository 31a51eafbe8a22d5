#pragma once
// File names are bytes; Qt reads them as UTF-8 and turns every byte that is not UTF-8 into
// U+FFFD, so such a file can be listed but never opened again. Our paths keep those bytes as the
// lone surrogates U+DC80..U+DCFF (as Python's "surrogateescape" does), so a name read from the
// file system goes back to it byte for byte. Every system call of the program takes nativePath().
#include <QByteArray>
#include <QString>

QByteArray nativePath(const QString &path);
QString pathFromNative(const QByteArray &native);
// A path that came through Qt (a file dialog, QDir) with U+FFFD for bytes it could not read: the
// name in its folder that Qt would have shown so, when exactly one does; else the path unchanged.
QString recoverNativePath(const QString &path);
