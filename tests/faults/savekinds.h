#pragma once
// The files the program writes, each with a recognisable content per generation, so the fault
// driver can tell the previous file from the new one and both from a damaged one.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace faults {

// list, checksum, default, settings, template, pdf, printfile (the preview's print to a file),
// prepared; "naive" is a bare QSaveFile.
QStringList saveKinds();
bool kindNeedsGui(const QString &kind);
// The file name a kind is saved under inside the folder (settings and the default list have fixed
// names in the working directory).
QString fileNameFor(const QString &kind);

// Saves generation gen of the kind into folder; throws what the program's writer throws.
void save(const QString &kind, const QString &folder, int gen);

// The six stored settings of a generation, in the order they are written.
QStringList settingsValues(int gen);
// A settings file with lines of its own that every write must keep.
QByteArray settingsFileBefore();

} // namespace faults
