// BitBtnPrintClick's steps: list the templates once, then show PrintForm and act on its result
// until it is "Отмена" or the close box. Each action loads the template from its file anew, so a
// change saved in the designer is what the next print or preview uses.
#include "report/printcommand.h"
#include "dialogs/tprintform.h"
#include "engine/model/engineerror.h"
#include "engine/report.h"
#include "platform/apperror.h"
#include "settings/workdir.h"
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

void configureReportEngine(TfrReport &report)
{
    report.ShowProgress = true;
    report.ModalPreview = true;
    report.PreviewButtons = pbZoom | pbLoad | pbSave | pbPrint | pbFind | pbHelp | pbExit;
    report.InitialZoom = pzDefault;
}

QStringList listTemplateNames(const WorkDir &workDir)
{
    // Every kind of entry counts, as the original search with all attribute bits did; the name
    // test is ours, so that "A.FRF" and "a.frf" match alike whatever the file system.
    QDir dir(workDir.join(QStringLiteral("templates")));
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList names;
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1String(".frf"), Qt::CaseInsensitive))
            names.append(entry.left(entry.size() - 4));
    }
    return names;
}

QString templatePath(const WorkDir &workDir, const QString &name)
{
    return workDir.join(QStringLiteral("templates/") + name + QStringLiteral(".frf"));
}

QString openableTemplatePath(const WorkDir &workDir, const QString &name)
{
    const QString path = templatePath(workDir, name);
    if (QFileInfo::exists(path))
        return path;
    // The list shows "B" for "B.FRF" too; the original file systems ignored letter case, so the
    // name opened that file. Here the entry that differs only in the extension's case is taken.
    QDir dir(workDir.join(QStringLiteral("templates")));
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &entry : entries) {
        if (entry.size() == name.size() + 4 && entry.startsWith(name)
            && entry.endsWith(QLatin1String(".frf"), Qt::CaseInsensitive))
            return dir.filePath(entry);
    }
    return path;
}

namespace {

void act(int code, const WorkDir &workDir, TPrintForm &printForm, TfrReport &report)
{
    if (code != TPrintForm::ResultPrint && code != TPrintForm::ResultView
        && code != TPrintForm::ResultEdit)
        return;
    const QString path = openableTemplatePath(workDir, printForm.selectedName());
    report.LoadFromFile(path);
    switch (code) {
    case TPrintForm::ResultPrint:
        report.PrintReport(QString(), 1);
        break;
    case TPrintForm::ResultView:
        // The preview holds the pages: compact, so a long list does not take the memory.
        report.PrepareReportCompact();
        report.ShowPreparedReport();
        break;
    case TPrintForm::ResultEdit:
        report.DesignReport();
        break;
    }
}

} // namespace

void runPrintCommand(const WorkDir &workDir, TPrintForm &printForm, TfrReport &report)
{
    configureReportEngine(report);
    if (!report.ParentWindow)
        report.ParentWindow = printForm.parentWidget();
    QListWidget *list = printForm.ListBoxTemplates;
    list->clear();
    list->addItems(listTemplateNames(workDir));
    if (list->count() > 0)
        list->setCurrentRow(0);

    for (;;) {
        const int code = printForm.exec();
        try {
            act(code, workDir, printForm, report);
        } catch (const fr::EngineError &error) {
            // The engine does not know the program's error type; the window's guard shows this.
            throw AppError(error.text());
        }
        if (code == TPrintForm::ResultClose || code == TPrintForm::ResultExit)
            return;
    }
}
