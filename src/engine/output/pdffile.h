#pragma once
// A PDF written page by page as the pages are laid out: each page goes to the file when it is
// added, so memory does not grow with the number of pages. The file is replaced on commit only;
// a PdfFile destroyed without commit (an error, a cancel) leaves the previous file as it was.
#include "engine/layout/prepared.h"
#include <QString>
#include <memory>

namespace fr {

// The document's information entries; an empty one is left out.
struct PdfInfo
{
    QString creator; // the program that made the document
    QString producer; // the program that wrote the PDF
};

class PdfFile
{
public:
    // Throws EngineError when the file cannot be made.
    explicit PdfFile(const QString &path, const PdfInfo &info = {});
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
