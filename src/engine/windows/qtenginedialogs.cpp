// Each question -> one modal Qt dialog on the parent; its answer -> the seam's answer.
#include "engine/windows/qtenginedialogs.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace fr {

void QtEngineDialogs::message(QWidget *parent, Message kind, const QString &caption,
                              const QString &text)
{
    // A template may be loaded where there are no windows (a tool on QCoreApplication).
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(kind == Message::Information   ? QMessageBox::Information
                    : kind == Message::Warning ? QMessageBox::Warning
                                               : QMessageBox::Critical);
    box.exec();
}

EngineDialogs::SaveAnswer QtEngineDialogs::askToSave(QWidget *parent, const QString &caption,
                                                     const QString &question)
{
    QMessageBox box(QMessageBox::Question, caption, question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // Qt's Russian for Discard is "Отклонить" (reject), which reads as the opposite here.
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

EngineDialogs::ChosenFile QtEngineDialogs::saveFileName(QWidget *parent, const QString &caption,
                                                        const QList<FileType> &types,
                                                        const QString &current)
{
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const FileType &type : types)
        filters << type.filter;
    dialog.setNameFilters(filters);
    if (!types.isEmpty())
        dialog.setDefaultSuffix(types.first().suffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters, &types](const QString &filter) {
                         const qsizetype index = filters.indexOf(filter);
                         if (index >= 0)
                             dialog.setDefaultSuffix(types.at(index).suffix);
                     });
    // With no name proposed the dialog starts in the working directory (the process's own), not
    // in whatever folder a file dialog visited last.
    if (!current.isEmpty())
        dialog.selectFile(current);
    else
        dialog.setDirectory(QDir::currentPath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return { dialog.selectedFiles().first(),
             int(qMax<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()))) };
}

EngineDialogs &qtEngineDialogs()
{
    static QtEngineDialogs dialogs;
    return dialogs;
}

QString QtEngineDialogs::openFileName(QWidget *parent, const QString &caption,
                                      const QStringList &filters)
{
    QFileDialog dialog(parent, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace fr
