// Properties in, QFileDialog shown, FileName and FilterIndex out. The classic look is Qt's own
// dialog; name filters match in any case, as the original file system did.
#include "platform/widgets/tfiledialog.h"
#include "platform/nativepath.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

QString TFileDialog::effectiveDefaultExt() const
{
    if (!DefaultExt.isEmpty())
        return DefaultExt;
    // Only the old-style dialog falls back to the extension of FileName: "report.txt" gives "txt",
    // "report" gives nothing.
    if (!(Options & ofOldStyleDialog))
        return {};
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QStringList TFileDialog::qtNameFilters() const
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    // Filter alternates descriptions and patterns, so "Text|*.txt;*.md" becomes "Text (*.txt
    // *.md)". A last part without a partner is dropped, and an empty Filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*"); // "*.*" meant every file, with or without a point
        }
        filters.append(parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')'));
    }
    return filters;
}

namespace {

// A list of the files left of the places: a click selects one, a double click opens it.
void addRecentPane(QFileDialog &dialog, const QStringList &files)
{
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (files.isEmpty() || !splitter)
        return;
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("RecentPane"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Недавние списки")));
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("RecentFiles"));
    for (const QString &file : files) {
        auto *item = new QListWidgetItem(QFileInfo(file).fileName(), list);
        item->setToolTip(QDir::toNativeSeparators(file));
        item->setData(Qt::UserRole, file);
    }
    column->addWidget(list);
    QObject::connect(list, &QListWidget::itemClicked, &dialog, [&dialog](QListWidgetItem *item) {
        const QString file = item->data(Qt::UserRole).toString();
        dialog.setDirectory(QFileInfo(file).path());
        dialog.selectFile(QFileInfo(file).fileName());
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog,
                     [&dialog](QListWidgetItem *item) {
                         const QString file = item->data(Qt::UserRole).toString();
                         dialog.setDirectory(QFileInfo(file).path());
                         dialog.selectFile(QFileInfo(file).fileName());
                         static_cast<QDialog &>(dialog).accept();
                     });
    splitter->insertWidget(0, pane);
    // The names pane, the places and the folder's files, in proportion to the dialog's width.
    splitter->setSizes({ 180, 110, 420 });
}

} // namespace

bool TFileDialog::runQtDialog(bool save)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !(Options & ofFileMustExist) ? QFileDialog::AnyFile
                                                            : QFileDialog::ExistingFile);
    QFileDialog::Options options;
    if (Options & ofOldStyleDialog)
        options |= QFileDialog::DontUseNativeDialog;
    if (!(Options & ofOverwritePrompt))
        options |= QFileDialog::DontConfirmOverwrite;
    // The pane of recent files lives inside Qt's own dialog.
    if (!RecentFiles.isEmpty())
        options |= QFileDialog::DontUseNativeDialog;
    // ofHideReadOnly needs nothing: Qt's dialog has no read-only check box.
    dialog.setOptions(options);
    dialog.setSizeGripEnabled((Options & ofEnableSizing) != 0);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    const QStringList filters = qtNameFilters();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(FilterIndex - 1, filters.first()));
    }
    dialog.setDefaultSuffix(effectiveDefaultExt());
    if (!InitialDir.isEmpty())
        dialog.setDirectory(InitialDir);
    if (!FileName.isEmpty())
        dialog.selectFile(QFileInfo(FileName).fileName());
    addRecentPane(dialog, RecentFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = recoverNativePath(dialog.selectedFiles().first());
    FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (FilterIndex < 1)
        FilterIndex = 1;
    return true;
}
