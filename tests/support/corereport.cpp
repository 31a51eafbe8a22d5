// Template file -> template; template, datasets and values -> the layout's two walks -> pages.
#include "support/corereport.h"
#include "engine/layout/preparer.h"
#include "engine/model/templatefile.h"
#include "engine/model/userdataset.h"
#include "engine/output/pdffile.h"
#include "engine/output/render.h"
#include <QFile>
#include <gtest/gtest.h>

namespace enginetest {

// ASSERT_TRUE leaves only this function, so after a failed open the calling test runs on with the
// template it had before. Parse errors fail the test too, but the parsed result is stored all the
// same.
void CoreReport::LoadFromFile(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList errors;
    m_template = fr::parseTemplate(file.readAll(), path, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

bool CoreReport::prepareInto(fr::PageSink &out)
{
    fr::PrepareHooks hooks;
    hooks.getValue = [this](const QString &name, QVariant &value) {
        // Calling an empty std::function throws, so without a handler the value stays as the
        // engine passed it.
        if (OnGetValue)
            OnGetValue(name, value);
    };
    hooks.findDataset = [this](const QString &name) -> TfrUserDataset * {
        // The first registered dataset whose name matches, ignoring case, wins. The pointers are
        // borrowed and must outlive the preparation.
        for (TfrUserDataset *dataset : m_datasets) {
            if (dataset->Name().compare(name, Qt::CaseInsensitive) == 0)
                return dataset;
        }
        return nullptr;
    };
    return fr::prepareWithPageCount(m_template, hooks, out, {});
}

bool CoreReport::PrepareReport()
{
    // Starting from an empty report keeps the pages of an earlier run from mixing with the new
    // ones.
    m_prepared = fr::PreparedReport();
    return prepareInto(m_prepared);
}

namespace {

class PdfPages : public fr::PageSink
{
public:
    explicit PdfPages(const QString &path)
        : m_file(path)
    {
    }
    void addPage(fr::PreparedPage &&page) override { m_file.addPage(page); }
    void commit() { m_file.commit(); }

private:
    fr::PdfFile m_file;
};

} // namespace

bool CoreReport::PrepareToPdf(const QString &path)
{
    // The pages go to the file, so Prepared() holds none after this call.
    m_prepared = fr::PreparedReport();
    PdfPages out(path);
    const bool done = prepareInto(out);
    // Commit comes only after a complete run.
    if (done)
        out.commit();
    return done;
}

void CoreReport::ExportToPdf(const QString &path) const
{
    fr::writePdf(m_prepared, path);
}

} // namespace enginetest
