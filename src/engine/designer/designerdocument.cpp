// The document keeps the selection valid after every change and undo, and marks the undo stack
// clean when the template reaches its file.
#include "engine/designer/designerdocument.h"
#include "engine/model/engineerror.h"
#include "engine/model/templatefile.h"

namespace fr {

DesignerDocument::DesignerDocument(const ReportTemplate &report, const QString &fileName,
                                   QObject *parent)
    : QObject(parent)
    , m_fileName(fileName)
{
    // The first template is set directly, not through change(), so the stack starts empty and
    // clean, and opening a document can't be undone.
    m_state.report = report;
    m_undo.setUndoLimit(500);
}

void DesignerDocument::select(const ObjectRefs &objects)
{
    // Comparing after validRefs() means a request that differs only by stale or repeated refs
    // emits nothing. Order counts in the comparison, because the first ref is the one that
    // alignObjects() lines the others up with.
    const ObjectRefs valid = validRefs(m_state.report, objects);
    if (valid == m_state.objects && m_state.band == -1)
        return;
    m_state.objects = valid;
    m_state.band = -1;
    Q_EMIT selectionChanged();
}

void DesignerDocument::selectBand(int band)
{
    // An index out of range means no band, which is how clearSelection() works.
    if (band < 0 || band >= m_state.report.bands.size())
        band = -1;
    if (m_state.objects.isEmpty() && m_state.band == band)
        return;
    m_state.objects.clear();
    m_state.band = band;
    Q_EMIT selectionChanged();
}

void DesignerDocument::clearSelection()
{
    selectBand(-1);
}

void DesignerDocument::change(const ReportTemplate &after, const QString &text, int mergeId)
{
    DesignerState state = m_state;
    state.report = after;
    change(state, text, mergeId);
}

void DesignerDocument::change(const DesignerState &after, const QString &text, int mergeId)
{
    // Equal templates leave no undo step; at most the selection moves, through the setters that
    // emit selectionChanged().
    if (after.report == m_state.report) {
        if (after.objects != m_state.objects || after.band != m_state.band) {
            if (after.objects.isEmpty())
                selectBand(after.band);
            else
                select(after.objects);
        }
        return;
    }
    // push() takes ownership and calls redo() at once, which reaches restore(after). That is why
    // m_state is not assigned here.
    m_undo.push(new TemplateCommand(this, m_state, after, text, mergeId));
}

void DesignerDocument::restore(const DesignerState &state)
{
    m_state = state;
    m_state.objects = validRefs(m_state.report, m_state.objects);
    if (m_state.band >= m_state.report.bands.size())
        m_state.band = -1;
    Q_EMIT changed();
}

void DesignerDocument::save()
{
    saveAs(m_fileName);
}

void DesignerDocument::saveAs(const QString &fileName)
{
    if (fileName.isEmpty())
        throw EngineError(QStringLiteral("Не задано имя файла шаблона."));
    // Writing comes first: if it throws, the stack stays unclean and the old path is kept.
    saveTemplateFile(m_state.report, fileName);
    m_undo.setClean();
    if (fileName != m_fileName) {
        m_fileName = fileName;
        Q_EMIT fileNameChanged();
    }
}

} // namespace fr
