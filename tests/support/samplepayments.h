#pragma once
// A payment list of n made-up rows under the program's variable names, served to a report the
// way the program's data source does (for the PDF test and the rendering check).
#include "support/reportfixture.h"

namespace enginetest {

void fillSamplePayments(TableSource &source, int rows);

} // namespace enginetest
