// The facade: file -> template (errors to the engine's message), template + program callbacks ->
// prepared pages (twice when TOTALPAGES needs the count), prepared pages -> printer, PDF, windows.
#include "engine/report.h"
#include "engine/enginewindows.h"
#include "engine/layout/preparer.h"
#include "engine/model/engineerror.h"
#include "engine/model/templatefile.h"
#include "engine/model/userdataset.h"
#include "engine/output/pdffile.h"
#include "engine/output/preparedfile.h"
#include "engine/output/render.h"
#include "engine/print/printing.h"
#include "platform/apperror.h"
#include "platform/filereader.h"
#include "engine/windows/progresswindow.h"
#include "engine/windows/qtenginedialogs.h"
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>

namespace {

// A template is a few kilobytes; reading stops here so a wrong file cannot take the memory.
constexpr qint64 kMaxTemplateBytes = 8 * 1024 * 1024;

} // namespace

// Joins the template, the program's values and datasets, and the places pages go: memory, printer,
// PDF or a caller's sink. Every preparation runs through prepareInto(), and the callers differ in
// the PageSink they pass. m_prepared holds the pages of prepareHeld(); PrintReport() and
// PrepareToPdf() empty it, since their pages go straight out. m_cancelled is set before those runs
// and cleared only by a complete one, so after a cancel or an exception during preparation
// PrintPreparedReport() and ShowPreparedReport() return at once. PrepareReport(PageSink &) touches
// neither member.
TfrReport::TfrReport(QObject *parent)
    : QObject(parent)
{
}

TfrReport::~TfrReport() = default;

fr::EngineDialogs &TfrReport::dialogs() const
{
    return m_dialogs ? *m_dialogs : fr::qtEngineDialogs();
}

void TfrReport::registerDataset(TfrUserDataset *dataset)
{
    // Null and a second registration of the same pointer are ignored. Order matters: findDataset()
    // returns the first match.
    if (dataset && !m_datasets.contains(dataset))
        m_datasets.append(dataset);
}

TfrUserDataset *TfrReport::findDataset(const QString &name) const
{
    // Names are compared without case and read at each lookup, so a dataset renamed after
    // registration is found under its new name.
    for (TfrUserDataset *ds : m_datasets)
        if (ds->Name().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

void TfrReport::LoadFromFile(const QString &path)
{
    // A pipe or a device under a template's name would hold the open for ever: refused first.
    const QFileInfo info(path);
    if (info.exists() && !info.isDir() && !info.isFile()) {
        // Reached only for something that exists and is neither a directory nor a regular file.
        // The AppError is rethrown as EngineError, the type callers of LoadFromFile() expect; a
        // missing path goes on to fail at open().
        try {
            checkReadable(path);
        } catch (const AppError &e) {
            throw fr::EngineError(QStringLiteral("Cannot open file %1: %2").arg(path, e.text()));
        }
    }
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw fr::EngineError(QStringLiteral("Cannot open file %1").arg(path));
    // Set only once the file is open, so a failed open leaves the previous name and template in
    // place.
    m_fileName = path;
    // One byte over the limit is asked for, to tell a file of exactly 8 MB, which is accepted
    // without a warning, from a longer one.
    QByteArray data = file.read(kMaxTemplateBytes + 1);
    QStringList errors;
    if (data.size() > kMaxTemplateBytes) {
        data.truncate(kMaxTemplateBytes);
        errors.append(QStringLiteral("%1: файл больше %2 МБ, прочитано только начало")
                          .arg(path)
                          .arg(kMaxTemplateBytes / (1024 * 1024)));
    }
    // The template is replaced before any message appears, so whatever was parsed is already in
    // place while the user reads the warning.
    m_template = fr::parseTemplate(data, path, errors);
    if (!errors.isEmpty())
        dialogs().message(ParentWindow, fr::EngineDialogs::Message::Warning,
                          QStringLiteral("Генератор отчётов"),
                          QStringLiteral("Шаблон отчёта прочитан с ошибками; загружено то, что "
                                         "удалось прочитать.\n\n")
                              + errors.join(QLatin1Char('\n')));
}

void TfrReport::SaveToFile(const QString &path)
{
    fr::saveTemplateFile(m_template, path);
    // Reached only when the save did not throw; after a failure the report keeps its old name.
    m_fileName = path;
}

bool TfrReport::prepareInto(fr::PageSink &out, fr::ProgressWindow &progress)
{
    fr::PrepareHooks hooks;
    // Without OnGetValue the value stays as it came, and the engine resolves it. The handler is
    // looked up at each call, so it may be set after the hooks are made.
    hooks.getValue = [this](const QString &name, QVariant &value) {
        if (OnGetValue)
            OnGetValue(name, value);
    };
    hooks.findDataset = [this](const QString &name) { return findDataset(name); };
    // The page number restarts when a counting pass is followed by the real one, so the two passes
    // have different texts. The answer of step() goes back to the preparer and is what can stop
    // the run.
    return fr::prepareWithPageCount(m_template, hooks, out, [&](bool counting, int page) {
        return progress.step((counting ? QStringLiteral("Подсчёт страниц: страница %1")
                                       : QStringLiteral("Подготовка отчёта: страница %1"))
                                 .arg(page));
    });
}

// Into the held pages, plain or packed. A run cancelled or thrown leaves no pages behind, so
// nothing half-made is printed or shown later.
bool TfrReport::prepareHeld(bool packed)
{
    fr::ProgressWindow progress(ShowProgress, ParentWindow, QStringLiteral("Подготовка отчёта…"));
    // The old pages go before the run starts, so they are lost even when it is cancelled.
    m_prepared = fr::PreparedReport();
    m_cancelled = true;
    bool done = false;
    try {
        // The packer lives only inside the try block, so it is gone before m_prepared is reset
        // below. A plain run passes m_prepared itself as the sink.
        fr::PackedPages packer(m_prepared);
        done = packed ? prepareInto(packer, progress) : prepareInto(m_prepared, progress);
    } catch (...) {
        // m_cancelled is still true here and stays so after the rethrow.
        m_prepared = fr::PreparedReport();
        throw;
    }
    m_cancelled = !done;
    if (m_cancelled)
        m_prepared = fr::PreparedReport();
    return done;
}

bool TfrReport::PrepareReport()
{
    return prepareHeld(false);
}

bool TfrReport::PrepareReportCompact()
{
    return prepareHeld(true);
}

bool TfrReport::PrepareReport(fr::PageSink &out)
{
    fr::ProgressWindow progress(ShowProgress, ParentWindow, QStringLiteral("Подготовка отчёта…"));
    return prepareInto(out, progress);
}

bool TfrReport::PrintReport(const QString &pages, int copies)
{
    // A malformed list also takes this branch, so the report is prepared in full and the error
    // then names its real page count.
    if (!fr::printsAsLaidOut(pages)) {
        // A list that goes back to an earlier page needs the pages held.
        if (!PrepareReport())
            return false;
        PrintPreparedReport(pages, copies);
        return true;
    }
    m_prepared = fr::PreparedReport();
    QPrinter printer(QPrinter::HighResolution);
    fr::setUpDefaultPrinter(printer, copies, fr::jobTitle(m_fileName));
    // Keeps a reference to the printer, which must be declared first so that it is destroyed last.
    fr::PageListPrinter out(printer, pages);
    fr::ProgressWindow progress(ShowProgress, ParentWindow, QStringLiteral("Печать отчёта…"));
    // If preparation throws, the flag stays set and the destructor of out withdraws the job.
    m_cancelled = true;
    const bool done = prepareInto(out, progress);
    m_cancelled = !done;
    if (!done) {
        out.abort();
        return false;
    }
    // The list is checked against the finished page count here, so this can still throw after
    // every page was laid out.
    out.finish();
    return true;
}

void TfrReport::PrintPreparedReport(const QString &pages, int copies)
{
    // The flag starts false: a report never prepared gets past this and fails in printPrepared()
    // for having no pages.
    if (m_cancelled)
        return;
    fr::ProgressWindow progress(ShowProgress, ParentWindow, QStringLiteral("Печать отчёта…"));
    fr::printPrepared(m_prepared, pages, copies, fr::jobTitle(m_fileName), [&](int page) {
        return progress.step(QStringLiteral("Печать: страница %1").arg(page));
    });
}

void TfrReport::ExportToPdf(const QString &path) const
{
    fr::writePdf(m_prepared, path, pdfInfo);
}

namespace {

// Lets prepareInto() write each page to the PDF as it comes. commit() is separate from the last
// addPage() because only the caller knows whether the run was complete.
class PdfPages : public fr::PageSink
{
public:
    PdfPages(const QString &path, const fr::PdfInfo &info)
        : m_file(path, info)
    {
    }
    void addPage(fr::PreparedPage &&page) override { m_file.addPage(page); }
    void commit() { m_file.commit(); }

private:
    fr::PdfFile m_file;
};

} // namespace

bool TfrReport::PrepareToPdf(const QString &path)
{
    // Built before the state changes: an exception here leaves the held pages and m_cancelled as
    // they were.
    PdfPages out(path, pdfInfo);
    m_prepared = fr::PreparedReport();
    fr::ProgressWindow progress(ShowProgress, ParentWindow, QStringLiteral("Подготовка отчёта…"));
    m_cancelled = true;
    const bool done = prepareInto(out, progress);
    m_cancelled = !done;
    // A cancelled run skips the commit, and out is dropped with the pages it had taken.
    if (done)
        out.commit();
    return done;
}

void TfrReport::ShowPreparedReport()
{
    if (m_cancelled)
        return;
    fr::showPreviewWindow(*this, ParentWindow);
}

void TfrReport::DesignReport()
{
    fr::showDesignerWindow(*this, ParentWindow);
}
