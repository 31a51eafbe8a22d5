#pragma once
// One undoable designer change: the template and the selection before and after it. Templates are
// small, so whole snapshots keep undo exact for every kind of edit.
#include "engine/designer/designeredits.h"
#include <QUndoCommand>

namespace fr {

class DesignerDocument;

struct DesignerState
{
    ReportTemplate report;
    ObjectRefs objects;
    int band = -1; // the selected band, when no object is selected
};

class TemplateCommand : public QUndoCommand
{
public:
    // Commands with the same mergeId (not -1) in a row become one, as arrow-key nudges do.
    TemplateCommand(DesignerDocument *document, DesignerState before, DesignerState after,
                    const QString &text, int mergeId = -1);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignerDocument *m_document;
    DesignerState m_before, m_after;
    int m_mergeId;
};

} // namespace fr
