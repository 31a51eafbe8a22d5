#pragma once
// A small INI editor in the manner of the Windows profile functions: section and key names match
// in any case, a value is what stands after "=" (blanks kept), the file is windows-1251 text,
// and every other line survives a write byte for byte.
#include <QString>
#include <QVector>

// Reads one value; a missing file, section or key gives def. Values are cut at 2047 characters.
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &def,
                                const QString &path);
// The file's bytes for profileRead, so that several values come from one read; a file that cannot
// be read gives none, and every value read from them is its default.
QByteArray readProfile(const QString &path);

// Writes one value, adding the section or key when missing; the file is replaced atomically.
// CR and LF in the value become blanks. Throws AppError("Unable to write to <path>") on failure.
void WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &path);

struct ProfileEntry
{
    QString section, key, value;
};
// Several values in one replacement of the file: either all of them are stored or, when the
// write fails, none, and the previous file stays as it was.
void writePrivateProfileStrings(const QVector<ProfileEntry> &entries, const QString &path);

// The same over bytes in memory (profileWrite returns the new file contents).
QByteArray profileWrite(const QByteArray &file, const QString &section, const QString &key,
                        const QString &value);
QString profileRead(const QByteArray &file, const QString &section, const QString &key,
                    const QString &def);
