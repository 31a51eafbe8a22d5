// Placeholders until the preview window and the designer land: they fail loudly instead of
// doing nothing. Delete this file when preview.cpp and designer.cpp define these functions.
#include "engine/enginewindows.h"
#include "engine/engineerror.h"

namespace fr {

void showPreviewWindow(TfrReport &, QWidget *)
{
    throw EngineError(QStringLiteral("not available"));
}

void showDesignerWindow(TfrReport &, QWidget *)
{
    throw EngineError(QStringLiteral("not available"));
}

} // namespace fr
