#pragma once
// The .frf file: our own UTF-8 XML with a format version.
#include "engine/template.h"
#include <QByteArray>
#include <QStringList>

namespace fr {

// Parses as much as it can; problems go to errors as "file:line: text". Never throws on content.
ReportTemplate parseTemplate(const QByteArray &xml, const QString &fileName, QStringList &errors);
QByteArray serializeTemplate(const ReportTemplate &report);
// The display format as written in the file: "", "N2", "N2G", "D:dd.MM.yyyy"; false when unknown.
bool parseDisplayFormat(const QString &text, DisplayFormat &out);
QString displayFormatToString(const DisplayFormat &format);
// Atomic save; throws EngineError on failure, previous file kept.
void saveTemplateFile(const ReportTemplate &report, const QString &path);

} // namespace fr
