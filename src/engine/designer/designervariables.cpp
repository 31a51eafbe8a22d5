// Three groups, filled once; double-click or Enter on an entry emits its reference text.
#include "engine/designer/designervariables.h"
#include <QHeaderView>
#include <QMimeData>

namespace fr {

// Fills a tree with three headed groups of names and hands out the reference text of an entry. The
// text travels in the item's UserRole data: entry stores it, and both ways out read it back,
// mimeData for a drag and the itemActivated handler for insertRequested. Program variables are
// given to the constructor, while the other two groups come from the fixed lists of
// engineVariables and engineFunctions.
QVector<EngineName> engineVariables()
{
    return {
        { QStringLiteral("[PAGE#]"), QStringLiteral("PAGE#"), QStringLiteral("Номер страницы") },
        { QStringLiteral("[TOTALPAGES]"), QStringLiteral("TOTALPAGES"),
          QStringLiteral("Число страниц отчёта") },
        { QStringLiteral("[LINE#]"), QStringLiteral("LINE#"),
          QStringLiteral("Номер строки в полосе данных") },
        { QStringLiteral("[DATE]"), QStringLiteral("DATE"), QStringLiteral("Сегодняшняя дата") },
        { QStringLiteral("[TIME]"), QStringLiteral("TIME"), QStringLiteral("Текущее время") }
    };
}

// Title and inserted text differ: the list shows SUM(x), while [SUM()] goes into the text with its
// parentheses left empty for the user to fill.
QVector<EngineName> engineFunctions()
{
    return { { QStringLiteral("[SUM()]"), QStringLiteral("SUM(x)"),
               QStringLiteral("Сумма значения x по строкам данных: на странице — в низе страницы, "
                              "за весь отчёт — в итогах, с переносом — в верху страницы. "
                              "В скобках укажите переменную строки.") },
             { QStringLiteral("[COUNT()]"), QStringLiteral("COUNT()"),
               QStringLiteral("Число строк данных (на странице или за отчёт)") },
             { QStringLiteral("[SUMINWORDS()]"), QStringLiteral("SUMINWORDS(x)"),
               QStringLiteral("Сумма x прописью: рубли и копейки. "
                              "В скобках укажите переменную или функцию.") } };
}

namespace {

QTreeWidgetItem *group(QTreeWidget *tree, const QString &title)
{
    auto *item = new QTreeWidgetItem(tree, { title });
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    // Enabled alone, without the selectable and draggable flags, so a heading cannot be picked or
    // dragged onto the page.
    item->setFlags(Qt::ItemIsEnabled);
    item->setExpanded(true);
    return item;
}

void entry(QTreeWidgetItem *parent, const QString &title, const QString &insert, const QString &tip)
{
    auto *item = new QTreeWidgetItem(parent, { title });
    item->setData(0, Qt::UserRole, insert);
    // A program variable comes without a tip and shows its reference text instead; the others show
    // the description with the reference on a second line.
    item->setToolTip(0, tip.isEmpty() ? insert : tip + QStringLiteral("\n") + insert);
}

} // namespace

QMimeData *DesignerVariables::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Dragged onto the page, an entry carries its reference text.
    auto *data = new QMimeData;
    // With no items the data carries no text. The caller takes ownership of the object.
    if (!items.isEmpty())
        data->setText(items.first()->data(0, Qt::UserRole).toString());
    return data;
}

DesignerVariables::DesignerVariables(const QStringList &programVariables, QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("DesignerVariables"));
    setHeaderLabel(QStringLiteral("Переменные и функции"));
    setRootIsDecorated(true);
    setToolTip(QStringLiteral("Двойной щелчок вставляет ссылку в выбранный текст"));
    QTreeWidgetItem *program = group(this, QStringLiteral("Переменные программы"));
    // ORG_NAME is listed as it is and inserted as [ORG_NAME].
    for (const QString &name : programVariables)
        entry(program, name, QLatin1Char('[') + name + QLatin1Char(']'), QString());
    QTreeWidgetItem *engine = group(this, QStringLiteral("Переменные отчёта"));
    for (const EngineName &name : engineVariables())
        entry(engine, name.title, name.insert, name.description);
    QTreeWidgetItem *functions = group(this, QStringLiteral("Функции"));
    for (const EngineName &name : engineFunctions())
        entry(functions, name.title, name.insert, name.description);
    expandAll();
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);

    auto emitInsert = [this](QTreeWidgetItem *item) {
        // A heading can be activated too, but it has no UserRole data, so its text is empty and
        // nothing is emitted.
        const QString text = item ? item->data(0, Qt::UserRole).toString() : QString();
        if (!text.isEmpty())
            Q_EMIT insertRequested(text);
    };
    connect(this, &QTreeWidget::itemActivated, this,
            [emitInsert](QTreeWidgetItem *item, int) { emitInsert(item); });
}

} // namespace fr
