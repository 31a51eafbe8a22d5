// Undo and redo put the stored snapshot back into the document.
#include "engine/designer/designercommand.h"
#include "engine/designer/designerdocument.h"

namespace fr {

TemplateCommand::TemplateCommand(DesignerDocument *document, DesignerState before,
                                 DesignerState after, const QString &text, int mergeId)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_mergeId(mergeId)
{
}

void TemplateCommand::undo()
{
    m_document->restore(m_before);
}

void TemplateCommand::redo()
{
    m_document->restore(m_after);
}

bool TemplateCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TemplateCommand *>(other);
    if (next->m_before.objects != m_after.objects)
        return false;
    m_after = next->m_after;
    // A merged chain that ends where it began is no change at all.
    if (m_after.report == m_before.report)
        setObsolete(true);
    return true;
}

} // namespace fr
