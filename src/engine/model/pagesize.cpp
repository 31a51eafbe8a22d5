/*
 * Gives the printed page size: 210 x 297 turned to landscape becomes 297 x 210.
 */
#include "engine/model/pagesize.h"

namespace fr {

QSizeF pageSizeMm(const PageSettings &page)
{
    return page.landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
}

} // namespace fr
