#pragma once
// Printing prepared pages on a printer the user chose in the preview's print dialog.
#include "engine/layout/prepared.h"
#include "engine/output/pdffile.h"

class QPrinter;

namespace fr {

// Prints pages first..last (0-based, inclusive) `copies` times, each page on paper of its own
// size and orientation, the template's margins measured from the paper's edge. Throws
// EngineError when the job or the file cannot be written; a file printed to keeps its previous
// content then.
// info: the PDF's entries when the printer prints to a file.
void printPages(const PreparedReport &report, QPrinter &printer, int first, int last, int copies,
                const PdfInfo &info);

} // namespace fr
