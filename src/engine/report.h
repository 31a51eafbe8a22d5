#pragma once
// The engine's facade, called by the program: load a template, prepare it against the program's
// data source (OnGetValue and the user dataset), print, preview, design.
#include "engine/layout/prepared.h"
#include "engine/model/template.h"
#include "engine/output/pdffile.h"
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;
class TfrUserDataset;
namespace fr {
class EngineDialogs;
class ProgressWindow;
} // namespace fr

enum TfrPreviewButton {
    pbZoom = 1,
    pbLoad = 2,
    pbSave = 4,
    pbPrint = 8,
    pbFind = 16,
    pbHelp = 32,
    pbExit = 64
};
enum TfrPreviewZoom { pzDefault, pzPageWidth, pzOnePage, pz100 };

class TfrReport : public QObject
{
    Q_OBJECT
public:
    explicit TfrReport(QObject *parent = nullptr);
    ~TfrReport() override;

    // Asked for every reference with value empty (invalid QVariant); a value left empty is
    // resolved by the engine.
    std::function<void(const QString &parName, QVariant &parValue)> OnGetValue;

    bool ShowProgress = false;
    bool ModalPreview = true;
    int PreviewButtons = pbZoom | pbLoad | pbSave | pbPrint | pbFind | pbHelp | pbExit;
    TfrPreviewZoom InitialZoom = pzDefault;
    QWidget *ParentWindow = nullptr; // owner of the engine's windows
    QStringList ProgramVariables; // names the designer offers for insertion
    // The Creator and Producer of every PDF the engine writes for this report; empty ones are
    // left out of the file.
    fr::PdfInfo pdfInfo;

    // What the engine's windows ask and tell the user, and its own messages; Qt's dialogs unless
    // set. Not owned; it must outlive the windows.
    void setDialogs(fr::EngineDialogs *dialogs) { m_dialogs = dialogs; }
    fr::EngineDialogs &dialogs() const;

    // Datasets that templates may name; the engine does not own them.
    void registerDataset(TfrUserDataset *dataset);

    // Throws fr::EngineError("Cannot open file <path>") when the file cannot be opened; a malformed
    // file is reported in the engine's own message box and whatever could be read is kept.
    void LoadFromFile(const QString &path);
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &path) { m_fileName = path; }
    void SaveToFile(const QString &path); // atomic; throws fr::EngineError
    fr::ReportTemplate &Template() { return m_template; }

    // False when cancelled; a cancelled report holds no pages, and printing or showing it then
    // does nothing, so a statement with rows missing never looks complete.
    bool PrepareReport();
    // Prepares handing each page to out as soon as it is laid out (counted first where TOTALPAGES
    // is printed); Prepared() is left as it was. False when cancelled.
    bool PrepareReport(fr::PageSink &out);
    // As PrepareReport, but each page is held compact (encoded as it is laid out) for the preview
    // of a long report: Prepared() then holds packed pages (fr::unpackedPage gives their items).
    bool PrepareReportCompact();
    // System default printer, no dialog; pages "" for all, or "1,3-5". Throws fr::EngineError.
    void PrintPreparedReport(const QString &pages, int copies);
    // Prepares the report straight onto the system default printer, each page printed as it is
    // laid out, so the pages are not held (Prepared() is left empty). Pages and copies as
    // PrintPreparedReport. False when cancelled: the job is withdrawn and nothing is printed.
    // Throws fr::EngineError.
    bool PrintReport(const QString &pages, int copies);
    void ShowPreparedReport(); // modal preview
    void DesignReport(); // modal designer
    const fr::PreparedReport &Prepared() const { return m_prepared; }
    fr::PreparedReport &Prepared() { return m_prepared; }
    void ExportToPdf(const QString &path) const; // fonts embedded; throws fr::EngineError
    // Prepares the report straight into a PDF file, each page written as it is laid out, so the
    // pages are not held (Prepared() is left empty). False when cancelled; the previous file stays
    // then, as on any failure. Throws fr::EngineError.
    bool PrepareToPdf(const QString &path);

private:
    fr::ReportTemplate m_template;
    fr::PreparedReport m_prepared;
    QString m_fileName;
    fr::EngineDialogs *m_dialogs = nullptr;
    bool m_cancelled = false; // the last preparation was cancelled
    TfrUserDataset *findDataset(const QString &name) const;
    bool prepareHeld(bool packed);
    bool prepareInto(fr::PageSink &out, fr::ProgressWindow &progress);

    QVector<TfrUserDataset *> m_datasets;
};
