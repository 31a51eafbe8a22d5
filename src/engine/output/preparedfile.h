#pragma once
// Our own file of a prepared report, for the preview's Save and Load: a header with a format
// version, then every page with every item as the renderer needs it, so a loaded report prints
// exactly as it was prepared.
#include "engine/layout/prepared.h"

class QIODevice;

namespace fr {

inline constexpr int PreparedFileVersion = 1;

// Throw EngineError with a Russian text on any failure; a failed save keeps the previous file.
void writePreparedReport(const PreparedReport &report, QIODevice &device);
PreparedReport readPreparedReport(QIODevice &device);
void savePreparedReport(const PreparedReport &report, const QString &path);
PreparedReport loadPreparedReport(const QString &path);

} // namespace fr
