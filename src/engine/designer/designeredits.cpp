// Template edits for the designer: copies in, copies out, no state.
#include "engine/designer/designeredits.h"
#include "engine/model/templatefile.h"
#include <algorithm>
#include <cmath>

namespace fr {

double snapToGrid(double value, double grid)
{
    // A grid of zero or less turns snapping off and also keeps the division below from dividing by
    // zero. With a grid of 2.5, the value 12.3 gives 4.92, rounds to 5 steps and returns 12.5.
    if (grid <= 0)
        return value;
    // Rounded to 0.01 mm as well, so repeated snapping never leaves binary fractions behind.
    return std::round(std::round(value / grid) * grid * 100) / 100;
}

QString bandTypeTitle(BandType type)
{
    switch (type) {
    case BandType::ReportTitle:
        return QStringLiteral("Заголовок отчёта");
    case BandType::PageHeader:
        return QStringLiteral("Верх страницы");
    case BandType::ColumnHeader:
        return QStringLiteral("Заголовки колонок");
    case BandType::MasterData:
        return QStringLiteral("Данные");
    case BandType::MasterFooter:
        return QStringLiteral("Подвал данных");
    case BandType::PageFooter:
        return QStringLiteral("Низ страницы");
    case BandType::ReportSummary:
        return QStringLiteral("Итоги отчёта");
    }
    return {};
}

int bandPrintRank(BandType type)
{
    switch (type) {
    case BandType::ReportTitle:
        return 0;
    case BandType::PageHeader:
        return 1;
    case BandType::ColumnHeader:
        return 2;
    case BandType::MasterData:
        return 3;
    case BandType::MasterFooter:
        return 4;
    case BandType::ReportSummary:
        return 5;
    case BandType::PageFooter:
        return 6;
    }
    return 7;
}

// Walks back from the end past each band that prints later than the new one and stops at the first
// that doesn't. With title (0), data (3) and page footer (6), a data footer (4) passes only the
// page footer and gets index 2. A band of equal rank stops the walk, so a second data band lands
// after the first.
int bandInsertPosition(const ReportTemplate &report, BandType type)
{
    const int rank = bandPrintRank(type);
    int at = int(report.bands.size());
    for (int i = int(report.bands.size()) - 1; i >= 0; --i) {
        if (bandPrintRank(report.bands[i].type) > rank)
            at = i;
        else
            break;
    }
    return at;
}

QVector<double> bandTops(const ReportTemplate &report)
{
    QVector<double> tops;
    double y = 0;
    for (const Band &band : report.bands) {
        // Each top is the sum of the heights before it: heights 10, 20 and 5 give tops 0, 10 and
        // 30.
        tops.append(y);
        y += band.height;
    }
    return tops;
}

namespace {

QString objectPrefix(ObjectType type)
{
    switch (type) {
    case ObjectType::Text:
        return QStringLiteral("Text");
    case ObjectType::Line:
        return QStringLiteral("Line");
    case ObjectType::Rect:
        return QStringLiteral("Rect");
    }
    return QStringLiteral("Object");
}

// Bands and objects share one set of names, so a new object can't take the name of a band either.
bool nameTaken(const ReportTemplate &report, const QString &name)
{
    for (const Band &band : report.bands) {
        if (band.name == name)
            return true;
        for (const ReportObject &object : band.objects) {
            if (object.name == name)
                return true;
        }
    }
    return false;
}

QString unique(const ReportTemplate &report, const QString &prefix)
{
    // Takes the lowest free number, so gaps are reused: with Text1 and Text3 present the next is
    // Text2. The loop ends because a template holds a finite number of names.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!nameTaken(report, name))
            return name;
    }
}

} // namespace

QString uniqueObjectName(const ReportTemplate &report, ObjectType type)
{
    return unique(report, objectPrefix(type));
}

QString uniqueBandName(const ReportTemplate &report, BandType type)
{
    return unique(report, bandTypeName(type));
}

// The object is returned but not added. Its name is unique only against the report passed in, so
// to make several objects, add each one before making the next, or they get the same name.
ReportObject makeObject(const ReportTemplate &report, ObjectType type, const QRectF &rect)
{
    ReportObject object;
    object.type = type;
    object.name = uniqueObjectName(report, type);
    object.rect = rect;
    if (type == ObjectType::Text) {
        object.font.family = QStringLiteral("Liberation Sans");
        object.vAlign = VAlign::Center;
    }
    return object;
}

bool isValid(const ReportTemplate &report, const ObjectRef &ref)
{
    // The band range must be tested before bands[ref.band] is read.
    return ref.band >= 0 && ref.band < report.bands.size() && ref.object >= 0
        && ref.object < report.bands[ref.band].objects.size();
}

// Keeps the order of the refs, since the first one serves as anchor in alignObjects(). Dropping
// repeats matters too: a ref listed twice would be moved twice, or would delete its neighbour as
// well.
ObjectRefs validRefs(const ReportTemplate &report, const ObjectRefs &refs)
{
    ObjectRefs out;
    for (const ObjectRef &ref : refs) {
        if (isValid(report, ref) && !out.contains(ref))
            out.append(ref);
    }
    return out;
}

ReportTemplate moveObjects(ReportTemplate report, const ObjectRefs &refs, double dx, double dy)
{
    // The whole group stops together at the band's edge, so the layout inside it is kept.
    const ObjectRefs valid = validRefs(report, refs);
    // Each object can only raise the deltas, so the one nearest the edge decides for all. With
    // left edges at 3 and 1, a dx of -10 becomes -3 and then -1, and both move by -1. There is no
    // limit to the right or downwards.
    for (const ObjectRef &ref : valid) {
        const QRectF r = report.bands[ref.band].objects[ref.object].rect.normalized();
        dx = qMax(dx, -r.left());
        dy = qMax(dy, -r.top());
    }
    for (const ObjectRef &ref : valid)
        report.bands[ref.band].objects[ref.object].rect.translate(dx, dy);
    return report;
}

ReportTemplate resizeObjects(ReportTemplate report, const ObjectRefs &refs, double dw, double dh)
{
    for (const ObjectRef &ref : validRefs(report, refs)) {
        ReportObject &object = report.bands[ref.band].objects[ref.object];
        double w = object.rect.width() + dw, h = object.rect.height() + dh;
        // A line keeps its direction in the sign of its width and height, so it may pass through
        // zero. With a width of 5 and a dw of -8, a line ends at -3 while a text stops at 0.
        if (object.type != ObjectType::Line) {
            w = qMax(w, 0.0);
            h = qMax(h, 0.0);
        }
        object.rect.setSize(QSizeF(w, h));
    }
    return report;
}

ReportTemplate setObjectRect(ReportTemplate report, const ObjectRef &ref, const QRectF &rect)
{
    if (isValid(report, ref))
        report.bands[ref.band].objects[ref.object].rect = rect;
    return report;
}

ReportTemplate addObject(ReportTemplate report, int band, const ReportObject &object)
{
    // The new object goes to the end of the band's list, so its ref is the band with the last
    // index. A band out of range returns the template unchanged.
    if (band >= 0 && band < report.bands.size())
        report.bands[band].objects.append(object);
    return report;
}

ReportTemplate deleteObjects(ReportTemplate report, ObjectRefs refs)
{
    refs = validRefs(report, refs);
    // From the back, so earlier indices stay right while removing.
    std::sort(refs.begin(), refs.end(),
              [](const ObjectRef &a, const ObjectRef &b) { return b < a; });
    for (const ObjectRef &ref : refs)
        report.bands[ref.band].objects.removeAt(ref.object);
    return report;
}

// Bands from the insertion point on shift by one, so refs and band indices taken before the call
// may point at the wrong band; insertedAt tells the caller where the new one went.
ReportTemplate addBand(ReportTemplate report, const Band &band, int *insertedAt)
{
    const int at = bandInsertPosition(report, band.type);
    report.bands.insert(at, band);
    if (insertedAt)
        *insertedAt = at;
    return report;
}

ReportTemplate deleteBand(ReportTemplate report, int band)
{
    if (band >= 0 && band < report.bands.size())
        report.bands.removeAt(band);
    return report;
}

ReportTemplate setBandHeight(ReportTemplate report, int band, double height)
{
    // Heights below 1 mm are raised to 1, so a band can't collapse to nothing or turn negative.
    if (band >= 0 && band < report.bands.size())
        report.bands[band].height = qMax(height, 1.0);
    return report;
}

ReportTemplate alignObjects(ReportTemplate report, const ObjectRefs &refs, Alignment alignment)
{
    const ObjectRefs valid = validRefs(report, refs);
    if (valid.size() < 2)
        return report;
    // Normalized, so a line drawn backwards still gives its true left and top edges. The
    // rectangles are relative to their own bands: aligning tops across two bands gives equal
    // offsets within each band, not one height on the page.
    const QRectF anchor
        = report.bands[valid.first().band].objects[valid.first().object].rect.normalized();
    for (const ObjectRef &ref : valid.mid(1)) {
        QRectF &r = report.bands[ref.band].objects[ref.object].rect;
        const QRectF n = r.normalized();
        switch (alignment) {
        case Alignment::Left:
            r.translate(anchor.left() - n.left(), 0);
            break;
        case Alignment::Right:
            r.translate(anchor.right() - n.right(), 0);
            break;
        case Alignment::Top:
            r.translate(0, anchor.top() - n.top());
            break;
        case Alignment::Bottom:
            r.translate(0, anchor.bottom() - n.bottom());
            break;
        case Alignment::SameWidth:
            // The sign is kept so a line still points the same way: with an anchor 40 wide, a line
            // of width -10 becomes -40.
            r.setWidth(r.width() < 0 ? -anchor.width() : anchor.width());
            break;
        case Alignment::SameHeight:
            r.setHeight(r.height() < 0 ? -anchor.height() : anchor.height());
            break;
        }
    }
    return report;
}

ReportTemplate moveObjectsToBand(ReportTemplate report, ObjectRefs refs, int band,
                                 ObjectRefs *moved)
{
    refs = validRefs(report, refs);
    // This return leaves *moved untouched, so the caller should not read it as a result for a bad
    // band.
    if (band < 0 || band >= report.bands.size())
        return report;
    const QVector<double> tops = bandTops(report);
    QVector<ReportObject> taken;
    for (const ObjectRef &ref : refs) {
        ReportObject object = report.bands[ref.band].objects[ref.object];
        // The difference of the tops keeps the place on the page. From a band at 30 to one at 10,
        // y 2 becomes 22. The other way round it becomes -18, and the next step pulls it down to
        // 0.
        object.rect.translate(0, tops[ref.band] - tops[band]);
        if (object.rect.normalized().top() < 0)
            object.rect.translate(0, -object.rect.normalized().top());
        taken.append(object);
    }
    // The copies are taken before this, because deleting shifts the indices that refs hold. The
    // new refs are counted after it, so an object already in the target band is simply moved to
    // the end of its list.
    report = deleteObjects(report, refs);
    ObjectRefs out;
    for (const ReportObject &object : taken) {
        out.append({ band, int(report.bands[band].objects.size()) });
        report.bands[band].objects.append(object);
    }
    if (moved)
        *moved = out;
    return report;
}

} // namespace fr
