#pragma once
// Files hold OEM (IBM866) bytes, the settings file ANSI (windows-1251) bytes; memory holds
// QString. Each character converts on its own through tables built once.
#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>

// One ANSI byte to its OEM byte and back; NUL stays NUL; no equivalent gives '?'.
char AnsiCharToOem(char ansi);
char OemCharToAnsi(char oem);

// A character of memory text to its ANSI byte ('?' when windows-1251 has none) and back.
char unicodeToAnsi(QChar c);
QChar ansiToUnicode(char ansi);
// Whether the character reaches a list file as itself rather than as "?".
bool reachesOem(QChar c);
// Whether every character of the text does.
bool allReachOem(QStringView text);

// Whole-text helpers over the tables above.
QByteArray toOem(const QString &text);
void appendOem(QByteArray &out, QStringView text);
QString fromOem(const QByteArray &bytes);
// The first size bytes at text hold OEM bytes; afterwards text holds their size characters.
void widenOemInPlace(char16_t *text, qsizetype size);
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);

// Memory text kept as OEM bytes (the compact list): each byte stands for the character it
// decodes to through ANSI, and only canonical bytes are kept, so that writing such bytes to a file
// is writing their text.
// The canonical byte of a file byte: the one that memory text of its character turns into.
char canonicalOem(char oem);
const char *canonicalOemTable(); // 256 entries, for loops over whole files
// The character a canonical OEM byte stands for.
QChar oemToUnicode(char oem);
// The OEM bytes of text, into out (text.size() bytes); false when a character would not come
// back the same (windows-1251 or IBM866 lacks it), and then out holds nothing useful.
bool toOemExact(QStringView text, char *out);
QString fromOemBytes(const char *bytes, qsizetype size);
// Whether the character of an OEM byte is trimmed from a field (code 0 to 32).
bool isTrimmedOem(char oem);
const bool *trimmedOemTable(); // 256 entries, for loops over whole files

// Writes text converted to OEM, one byte per character; throws EInOutError on a failed or
// short write.
void WriteOemText(QIODevice &file, const QString &text);
