// Searching prepared pages: the lines of the items are the text the reader sees, so the search
// runs over them and reports positions the preview can highlight.
#include "engine/preview/previewfind.h"
#include "engine/layout/textmeasure.h"
#include "engine/output/preparedfile.h"

namespace fr {

QVector<FindHit> findInReport(const PreparedReport &report, const QString &text,
                              Qt::CaseSensitivity cs)
{
    QVector<FindHit> hits;
    if (text.isEmpty())
        return hits;
    for (int p = 0; p < report.pages.size(); ++p) {
        const QVector<PreparedItem> items = unpackedPage(report.pages[p]).items;
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].type != ObjectType::Text)
                continue;
            const QVector<QString> &lines = items[i].lines;
            for (int l = 0; l < lines.size(); ++l) {
                // The hyphen a break added is drawn as "-", and that is what the reader types.
                QString shown = lines[l];
                shown.replace(kAddedHyphen, QLatin1Char('-'));
                for (int at = shown.indexOf(text, 0, cs); at >= 0;
                     at = shown.indexOf(text, at + text.size(), cs))
                    hits.append({ p, i, l, int(at), int(text.size()) });
            }
        }
    }
    return hits;
}

int nextHit(int count, int current, bool forward)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return forward ? 0 : count - 1;
    return forward ? (current + 1) % count : (current + count - 1) % count;
}

} // namespace fr
