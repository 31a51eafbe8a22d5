#pragma once
// The designer's edits as pure functions over a template: they take a template and return the
// changed copy, so every change is one snapshot the undo stack can hold, and each is testable
// without a window. Positions are millimetres, relative to the band as the template keeps them.
#include "engine/model/pagesize.h"
#include "engine/model/template.h"
#include <QVector>

namespace fr {

struct ObjectRef
{
    int band = -1;
    int object = -1;
    bool operator==(const ObjectRef &) const = default;
    auto operator<=>(const ObjectRef &) const = default;
};
using ObjectRefs = QVector<ObjectRef>;

double snapToGrid(double value, double grid);

// The Russian name of a band type, as the designer labels bands.
QString bandTypeTitle(BandType type);
// The rank a band type has on a printed page, top to bottom (the page footer last).
int bandPrintRank(BandType type);
// Where a new band of this type goes so that bands stay in print order.
int bandInsertPosition(const ReportTemplate &report, BandType type);
// The top of each band below the top margin, in the designer's stacking, mm.
QVector<double> bandTops(const ReportTemplate &report);

QString uniqueObjectName(const ReportTemplate &report, ObjectType type);
QString uniqueBandName(const ReportTemplate &report, BandType type);
ReportObject makeObject(const ReportTemplate &report, ObjectType type, const QRectF &rect);

bool isValid(const ReportTemplate &report, const ObjectRef &ref);
ObjectRefs validRefs(const ReportTemplate &report, const ObjectRefs &refs);

// Objects shifted by (dx, dy) mm; none moves left of or above its band's origin.
ReportTemplate moveObjects(ReportTemplate report, const ObjectRefs &refs, double dx, double dy);
// Each object's rectangle grown by the deltas (a line's end point moves); sizes never below 0
// for texts and rectangles.
ReportTemplate resizeObjects(ReportTemplate report, const ObjectRefs &refs, double dw, double dh);
ReportTemplate setObjectRect(ReportTemplate report, const ObjectRef &ref, const QRectF &rect);
ReportTemplate addObject(ReportTemplate report, int band, const ReportObject &object);
ReportTemplate deleteObjects(ReportTemplate report, ObjectRefs refs);
ReportTemplate addBand(ReportTemplate report, const Band &band, int *insertedAt = nullptr);
ReportTemplate deleteBand(ReportTemplate report, int band);
ReportTemplate setBandHeight(ReportTemplate report, int band, double height);
enum class Alignment { Left, Right, Top, Bottom, SameWidth, SameHeight };
// Lines up the objects with the first of them: an edge, or its width or height.
ReportTemplate alignObjects(ReportTemplate report, const ObjectRefs &refs, Alignment alignment);

// Moves objects to another band keeping their place on the page (tops adjusted).
ReportTemplate moveObjectsToBand(ReportTemplate report, ObjectRefs refs, int band,
                                 ObjectRefs *moved = nullptr);

} // namespace fr
