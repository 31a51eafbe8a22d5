#pragma once
// A PDF written page by page as the pages are laid out: each page goes to the file when it is
// added, so memory does not grow with the number of pages. The file is replaced on commit only;
// a PdfFile destroyed without commit (an error, a cancel) leaves the previous file as it was.
#include "engine/layout/prepared.h"
#include <QString>
#include <memory>

namespace fr {

class PdfFile
{
public:
    explicit PdfFile(const QString &path); // throws EngineError when the file cannot be made
    ~PdfFile();
    PdfFile(const PdfFile &) = delete;
    PdfFile &operator=(const PdfFile &) = delete;

    void addPage(const PreparedPage &page); // throws EngineError on a failed write
    // Finishes the file (an empty one gets one blank page) and puts it in place; throws
    // EngineError with the system's text on failure.
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fr
