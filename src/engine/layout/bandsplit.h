#pragma once
// A filled band taller than the room left on a page is cut in two at a height: what lies above
// the cut prints on this page, the rest on the next. Texts are cut between their lines; a short
// text crossing the cut prints whole in the upper part; rules and boxes are cut at the edge. The
// rest grows at its top by what the lines it carries need beyond the room left below the cut.
#include "engine/layout/prepared.h"
#include <QVector>

namespace fr {

struct BandPart
{
    QVector<PreparedItem> items; // relative to the part's top-left
    QVector<int> sources; // the object each item came from, by index in its band
    double height = 0;
};

// Moves into `upper` what of `band` lies above cut (mm from its top), leaving in `band` the rest,
// moved up to start at 0. At least one line of text moves when cut is smaller than a line, so
// repeated cuts always come to an end.
void cutBand(BandPart &band, double cut, BandPart &upper);

} // namespace fr
