#pragma once
// The grid's cell editor: a line edit that writes every keystroke into the model at once, so a
// command run while a cell is being edited sees the latest typing.
#include <QStyledItemDelegate>
#include <functional>

class ListChecks;

class CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // The text the cell held when its editor opened, for Esc to restore.
    static QString originalText(QWidget *editor);
    // Each editor opened is one editing session.
    static int session(QWidget *editor);

    // Marked cells are tinted and say why in their tooltip, the open editor as well.
    void setChecks(const ListChecks *checks) { m_checks = checks; }
    void decorate(QWidget *editor, const QModelIndex &index) const;
    // Where the editor's text goes; without a writer, straight into the model.
    using Writer = std::function<void(QWidget *editor, const QModelIndex &, const QString &)>;
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    void write(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index,
               const QString &text) const;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    const ListChecks *m_checks = nullptr;
    Writer m_writer;
};
