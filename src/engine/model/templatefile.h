#pragma once
// The .frf file: our own UTF-8 XML with a format version.
//   <report version="1">
//    <page width height orientation="portrait|landscape" left top right bottom/>   (mm)
//    <band type="ReportTitle|PageHeader|ColumnHeader|MasterData|MasterFooter|PageFooter|
//                ReportSummary" name height dataset onFirstPage="0" onLastPage="0">
//     <text x y w h font size bold italic underline color fill align valign wrap stretch shrink
//           frameLeft|frameTop|frameRight|frameBottom="width" frameColor format decimalPoint>
//       literal text with [NAME] and [EXPRESSION] references</text>
//     <line x1 y1 x2 y2 lineWidth frameColor stretch/>
//     <rect x y w h lineWidth frameColor fill stretch/>
//    </band>
//   </report>
#include "engine/model/template.h"
#include <QByteArray>
#include <QStringList>

namespace fr {

// Parses as much as it can; problems go to errors as "file:line: text". Never throws on content.
ReportTemplate parseTemplate(const QByteArray &xml, const QString &fileName, QStringList &errors);
QByteArray serializeTemplate(const ReportTemplate &report);
// The display format as written in the file: "", "N2", "N2G", "D:dd.MM.yyyy"; false when unknown.
bool parseDisplayFormat(const QString &text, DisplayFormat &out);
QString displayFormatToString(const DisplayFormat &format);
// A band type as the file names it ("MasterData", ...).
QString bandTypeName(BandType type);
// Atomic save; throws EngineError on failure, previous file kept.
void saveTemplateFile(const ReportTemplate &report, const QString &path);

} // namespace fr
