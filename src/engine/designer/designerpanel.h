#pragma once
// The property panel: editors for every property of the selection (objects, one band, or the
// page when nothing is selected), built from the property tables. An edit applies to all selected
// objects that have the property, as one undo step.
#include "engine/designer/designerdocument.h"
#include "engine/designer/designerproperty.h"
#include <QWidget>

class QFormLayout;
class QLabel;
class QScrollArea;

namespace fr {

class DesignerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerPanel(DesignerDocument *document, QWidget *parent = nullptr);

    enum class Subject { Page, Band, Objects };
    Subject subject() const { return m_subject; }
    // The editor of a property by key, for tests and for focusing the text.
    QWidget *editor(const QString &key) const;
    // Applies a value as the editor would.
    void apply(const QString &key, const QVariant &value);

private:
    void rebuild();
    // An editor losing the focus after the panel was rebuilt must not write its stale value
    // into whatever is selected now.
    bool isCurrent(const QString &key, const QWidget *editor) const;
    void refresh();
    QVariant currentValue(const QString &key) const;
    QWidget *makeEditor(const PropertyInfo &info);
    void setEditorValue(QWidget *editor, const PropertyInfo &info, const QVariant &value);

    DesignerDocument *m_document;
    Subject m_subject = Subject::Page;
    QString m_shape; // what the current editors were built for
    QVector<PropertyInfo> m_properties;
    QHash<QString, QWidget *> m_editors;
    QWidget *m_form = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_title = nullptr;
};

} // namespace fr
