#pragma once
// The modal preview: a copy of the prepared pages shown by PreviewPages in a scroll area, with the
// commands the report's PreviewButtons allow (zoom, load, save, print, find, help, exit) and page
// navigation. Saving, loading and printing go through the engine's file format, PDF writer and
// renderer.
#include "engine/layout/prepared.h"
#include "engine/output/pdffile.h"
#include "engine/preview/previewfind.h"
#include "engine/report.h"
#include "engine/windows/commandtable.h"
#include "engine/windows/enginedialogs.h"
#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QWidget;

namespace fr {

class PreviewPages;

class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    enum class ZoomMode { Fixed, PageWidth, WholePage };

    PreviewWindow(const PreparedReport &report, int buttons, TfrPreviewZoom initialZoom,
                  QWidget *parent = nullptr);

    const PreparedReport &report() const { return m_report; }
    int pageCount() const { return int(m_report.pages.size()); }
    int currentPage() const; // 0-based
    void goToPage(int page);

    double zoom() const;
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);
    void setZoom(double zoom); // fixed zoom, 1.0 = 100 %
    void zoomBy(int steps);

    // Searches all pages and goes to the first hit; returns the number of hits.
    int find(const QString &text);
    void findNext();
    void findPrevious();
    const QVector<FindHit> &hits() const { return m_hits; }
    int currentHit() const { return m_currentHit; }

    // The title of the print jobs of the pages: the template's name.
    void setJobTitle(const QString &title) { m_jobTitle = title; }
    const QString &jobTitle() const { return m_jobTitle; }
    // Where the window's questions and messages go (Qt's dialogs until set; not owned) and the
    // entries of the PDF files it writes; showPreviewWindow takes both from the report.
    void setDialogs(EngineDialogs &dialogs) { m_dialogs = &dialogs; }
    void setPdfInfo(const PdfInfo &info) { m_pdfInfo = info; }

    // Throw EngineError; a path ending in ".pdf" (any case) is written as PDF.
    void saveTo(const QString &path);
    void loadFrom(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildActions(int buttons);
    QList<Command> zoomCommands();
    QList<Command> pageCommands();
    QList<Command> fileCommands(int buttons);
    QWidget *buildFindBar();
    void applyZoom();
    void updatePageControls();
    void showHit();
    void saveCommand();
    void loadCommand();
    void printCommand();
    void helpCommand();
    void showFindBar();
    void reportFailure(const QString &text);
    void setReport(const PreparedReport &report);

    PreparedReport m_report;
    EngineDialogs *m_dialogs;
    PdfInfo m_pdfInfo;
    PreviewPages *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QToolBar *m_toolBar = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageCount = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QWidget *m_findBar = nullptr;
    QLineEdit *m_findText = nullptr;
    QCheckBox *m_findCase = nullptr;
    QLabel *m_findStatus = nullptr;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    double m_fixedZoom = 1;
    QVector<FindHit> m_hits;
    QString m_hitText;
    QString m_jobTitle = QStringLiteral("Отчёт");
    int m_currentHit = -1;
    bool m_updatingPage = false;
};

} // namespace fr
