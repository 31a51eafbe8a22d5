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

// A held page made compact: its items encoded as in the file and compressed into packed, the
// items themselves let go. A long report held for the preview so takes a fraction of the memory.
void packPage(PreparedPage &page);
// The page with its items, decoded when it is packed (a copy of it otherwise).
PreparedPage unpackedPage(const PreparedPage &page);

// Holds each page packed as it comes.
class PackedPages : public PageSink
{
public:
    explicit PackedPages(PreparedReport &report)
        : m_report(report)
    {
    }
    void addPage(PreparedPage &&page) override
    {
        packPage(page);
        m_report.pages.append(std::move(page));
    }

private:
    PreparedReport &m_report;
};

} // namespace fr
