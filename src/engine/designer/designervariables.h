#pragma once
// The list of what a text may name: the program's own variables (handed in through
// TfrReport::ProgramVariables), the engine's variables and its functions. Activating an entry asks
// for its reference text to be inserted; dragging it onto the page drops that text there.
#include <QStringList>
#include <QTreeWidget>

namespace fr {

struct EngineName
{
    QString insert; // what goes into the text, brackets included
    QString title; // what the list shows
    QString description; // the tooltip
};

QVector<EngineName> engineVariables();
QVector<EngineName> engineFunctions();

class DesignerVariables : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DesignerVariables(const QStringList &programVariables, QWidget *parent = nullptr);

Q_SIGNALS:
    void insertRequested(const QString &text);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};

} // namespace fr
