#pragma once
// The lists opened or saved lately, newest first, at most ten: one path a line (UTF-8) in
// $XDG_STATE_HOME/vedom/recent-lists, beside the unsaved copies, not in the settings file.
#include <QString>
#include <QStringList>

namespace RecentLists {

QStringList read(); // the files that still exist
// Puts path first; a failed write is no reason to fail the save or the open that asked.
void add(const QString &path);

} // namespace RecentLists
