#pragma once
// The print command behind BitBtnPrintClick: the template names under WorkDir's "templates" go
// into PrintForm's list, then every result of the dialog loads its template from the file anew
// and prints, previews or designs it through the report engine, until "Отмена" or the close box.
#include <QString>
#include <QStringList>

class TPrintForm;
class TfrReport;
class WorkDir;

// The engine settings the command relies on: progress window, modal preview with all seven
// buttons, page-width zoom. Called by runPrintCommand; harmless to call again.
void configureReportEngine(TfrReport &report);

// The template names: every entry of WorkDir/templates whose name ends in ".frf" in any case,
// hidden, system and folder entries included, in the order of the directory, each less its last
// four characters. A missing folder gives an empty list.
QStringList listTemplateNames(const WorkDir &workDir);

// WorkDir + "/templates/" + name + ".frf", joined as they stand.
QString templatePath(const WorkDir &workDir, const QString &name);
// The file an action opens: templatePath, or when that does not exist, the listed entry whose
// name differs from it only in the letter case of ".frf" (as "B.FRF" for "B").
QString openableTemplatePath(const WorkDir &workDir, const QString &name);

// The whole command. Every failure (no entry selected, a file that cannot be opened, an engine or
// printer error) ends it with an AppError for the window's handler guard to show.
void runPrintCommand(const WorkDir &workDir, TPrintForm &printForm, TfrReport &report);
