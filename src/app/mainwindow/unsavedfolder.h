#pragma once
// The folder where copies of lists that are in no file are kept: $XDG_STATE_HOME/vedom/unsaved
// (~/.local/state/vedom/unsaved without it). A copy is a list file; its time is its last write.
#include <QString>
#include <QStringList>

namespace UnsavedFolder {

QString path(); // empty without a state folder
// A name for a new copy there, the folder made when missing; empty when it cannot be.
QString newCopyPath();
// The copies, newest first.
QStringList copies();
// Removes the copies older than 30 days and all but the 20 newest.
void prune();

} // namespace UnsavedFolder
