#pragma once
// The one road from prepared pages to a printer: paper through the print system, or, when the
// printer is set to print to a file, that file written by the checked PDF writer, so a full disk
// is an error and never a short file.
#include "engine/layout/prepared.h"
#include <QList>
#include <functional>

class QPrinter;

namespace fr {

// Prints the listed pages (0-based indices, repeats allowed) in that order. keepGoing is asked
// before each page with its 1-based number; false withdraws the job and nothing is printed or
// written. Throws EngineError with the reason when the job or the file fails.
void printToPrinter(const PreparedReport &report, QPrinter &printer, const QList<int> &pages,
                    const std::function<bool(int page)> &keepGoing);

} // namespace fr
