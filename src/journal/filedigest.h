#pragma once
// The SHA-256 of a file's bytes as lowercase hex; empty when the file cannot be read (absent).
#include <QString>

QString fileSha256(const QString &path);
