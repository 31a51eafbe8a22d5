#pragma once
// Large buffers that are filled at once (a loaded list and its text) are cheaper to fault in as
// huge pages; where the system does not offer them this does nothing.
#include <QtGlobal>

void adviseHugePages(const void *start, qsizetype bytes);
