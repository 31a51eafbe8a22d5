#pragma once
// Text search over prepared pages for the preview: every occurrence in every line of every text
// item, page by page in item order, so next and previous walk the report as it reads.
#include "engine/layout/prepared.h"

namespace fr {

struct FindHit
{
    int page = 0;
    int item = 0;
    int line = 0;
    int position = 0; // in the line
    int length = 0;
    bool operator==(const FindHit &) const = default;
};

QVector<FindHit> findInReport(const PreparedReport &report, const QString &text,
                              Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// The hit to go to from `current` (-1 none yet) forwards or backwards, wrapping round.
int nextHit(int count, int current, bool forward);

} // namespace fr
