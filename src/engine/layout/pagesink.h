#pragma once
// Where laid-out pages go, one at a time as each is finished: held for the preview, counted for
// TOTALPAGES, painted onto a printer or written into a PDF file, so a long report need not be
// held whole.
namespace fr {

struct PreparedPage;

class PageSink
{
public:
    virtual ~PageSink() = default;
    // Takes each finished page, in order; the preparer never changes it afterwards. May throw
    // EngineError (a failed printer), which ends the preparation.
    virtual void addPage(PreparedPage &&page) = 0;
};

// Keeps nothing: the counting walk before a report that prints TOTALPAGES.
class PageCounter : public PageSink
{
public:
    void addPage(PreparedPage &&) override { ++m_count; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace fr
