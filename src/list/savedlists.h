#pragma once
// Where saved lists live: saved/ under WorkDir, one folder per year and per month of the list
// date; a list's control-sum file goes into the list's own folder under the exchange name of
// kind "k".
#include <QString>

class CurrentSettings;
class QDate;
class WorkDir;

QString savedListsFolder(const WorkDir &workDir);
// Makes saved/<year> and saved/<year>/<month> (one mkdir each, results not looked at) and names
// the month's folder.
QString makeSavedMonthFolder(const WorkDir &workDir, const QDate &listDate);
QString checksumFileBeside(const QString &listPath, const CurrentSettings &settings);
