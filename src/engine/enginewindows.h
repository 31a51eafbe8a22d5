#pragma once
// The engine's windows, called by TfrReport: the modal preview of the prepared pages and the
// modal designer on the loaded template.
class QWidget;
class TfrReport;

namespace fr {

void showPreviewWindow(TfrReport &report, QWidget *parent);
void showDesignerWindow(TfrReport &report, QWidget *parent);

} // namespace fr
