#pragma once
// What the designer edits: the template, the selection, the undo stack and the file it came
// from. Every change goes through change(), which pushes one TemplateCommand; the views only read
// and listen to changed().
#include "engine/designer/designercommand.h"
#include <QObject>
#include <QUndoStack>

namespace fr {

class DesignerDocument : public QObject
{
    Q_OBJECT
public:
    explicit DesignerDocument(const ReportTemplate &report, const QString &fileName = {},
                              QObject *parent = nullptr);

    const ReportTemplate &report() const { return m_state.report; }
    const ObjectRefs &selectedObjects() const { return m_state.objects; }
    int selectedBand() const { return m_state.band; }
    const DesignerState &state() const { return m_state; }
    QUndoStack *undoStack() { return &m_undo; }

    const QString &fileName() const { return m_fileName; }
    bool isModified() const { return !m_undo.isClean(); }

    void select(const ObjectRefs &objects);
    void selectBand(int band);
    void clearSelection();

    // Pushes the change unless it changes nothing; the selection after it may be given.
    void change(const ReportTemplate &after, const QString &text, int mergeId = -1);
    void change(const DesignerState &after, const QString &text, int mergeId = -1);

    // Throws EngineError; on success the document is clean and remembers the path.
    void save();
    void saveAs(const QString &fileName);

    // For the undo commands.
    void restore(const DesignerState &state);

Q_SIGNALS:
    void changed(); // the template (and possibly the selection) changed
    void selectionChanged(); // only the selection changed
    void fileNameChanged();

private:
    DesignerState m_state;
    QString m_fileName;
    QUndoStack m_undo;
};

} // namespace fr
