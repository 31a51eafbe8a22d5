#pragma once
// Prepared pages -> the system's default printer (the CUPS default destination), no dialog.
#include "engine/layout/prepared.h"
#include <QList>
#include <QString>
#include <functional>

namespace fr {

// "" means every page; otherwise "1,3-5" (1-based). Throws EngineError on a bad list.
QList<int> parsePageList(const QString &pages, int pageCount);

// Throws EngineError when there is no default printer or the job fails.
void printPrepared(const PreparedReport &report, const QString &pages, int copies,
                   const std::function<bool(int page)> &keepGoing);

} // namespace fr
