#pragma once
// The one reading of a template's page size: width and height are entered for portrait and
// swap for landscape. Preparing and the designer both use it, so the designer shows the page
// that prints.
#include "engine/model/template.h"
#include <QSizeF>

namespace fr {

QSizeF pageSizeMm(const PageSettings &page);

} // namespace fr
