#pragma once
// The modal designer on the report's loaded template: the canvas in the middle, the property
// panel and the variable list on the right, menus and a tool bar with the commands. It edits a
// DesignerDocument; Save writes to the file the report was loaded from, and a preview prepares
// the edited template through the report with the program's data source.
#include "engine/designer/designercanvas.h"
#include "engine/designer/designerdocument.h"
#include "engine/windows/commandtable.h"
#include <QDialog>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMenuBar;
class QScrollArea;
class QToolBar;
class TfrReport;

namespace fr {

class DesignerPanel;
class DesignerVariables;

class DesignerWindow : public QDialog
{
    Q_OBJECT
public:
    DesignerWindow(TfrReport &report, QWidget *parent = nullptr);
    ~DesignerWindow() override;

    DesignerDocument *document() { return m_document; }
    DesignerCanvas *canvas() { return m_canvas; }
    DesignerPanel *panel() { return m_panel; }

    bool save(); // false when it failed or was cancelled; the failure is told in a box
    bool saveAs();
    void preview();
    void insertReference(const QString &text);
    void addObject(ObjectType type);
    void addBand(BandType type);
    void deleteSelection();
    void selectAll();
    void copySelection();
    void cutSelection();
    void paste();

    void reject() override; // the close box, Esc and "Закрыть" all ask before dropping changes
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildActions(QMenuBar *menuBar, QToolBar *toolBar);
    QList<Command> fileCommands();
    QList<Command> editCommands();
    QList<Command> insertCommands();
    QList<Command> viewCommands();
    void showKeys();
    void fitWidth();
    void updateTitle();
    void updateActions();
    void editText(ObjectRef ref);
    bool confirmClose();
    int targetBand() const;
    void showFailure(const QString &text);

    TfrReport &m_report;
    ReportTemplate m_saved; // what the report's file now holds
    DesignerDocument *m_document = nullptr;
    DesignerCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    DesignerPanel *m_panel = nullptr;
    DesignerVariables *m_variables = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_status = nullptr;
    QActionGroup *m_tools = nullptr;
    QAction *m_selectTool = nullptr;
    QAction *m_delete = nullptr;
    bool m_fitted = false;
    QVector<ReportObject> m_clipboard;
    int m_clipboardBand = -1;
};

} // namespace fr
