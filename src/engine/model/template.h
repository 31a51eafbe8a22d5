#pragma once
// The template model: what a .frf file holds and what the designer edits. Units are millimetres.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

namespace fr {

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    MasterFooter,
    PageFooter,
    ReportSummary
};
enum class ObjectType { Text, Line, Rect };
enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

constexpr double kMinShrunkFontSize = 4; // points

struct FontSpec
{
    QString family = QStringLiteral("Liberation Serif");
    double size = 10; // points
    bool bold = false, italic = false, underline = false;
    bool operator==(const FontSpec &) const = default;
};

struct FrameSide
{
    bool visible = false;
    double width = 0.2; // mm
    bool operator==(const FrameSide &) const = default;
};

// "" none; "N2" fixed 2 decimals; "N2G" with digit grouping; "D:dd.MM.yyyy" a day count as date.
struct DisplayFormat
{
    enum Kind { None, Number, Date } kind = None;
    int decimals = 2;
    bool grouping = false;
    QString datePattern = QStringLiteral("dd.MM.yyyy");
    QChar decimalPoint = u','; // printed forms follow the Russian convention
    bool operator==(const DisplayFormat &) const = default;
};

struct ReportObject
{
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF rect; // relative to the band's top-left, mm; a line goes from topLeft to bottomRight
    QString text; // literal text with [references]
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool stretch = false;
    // A text wider than the object (or, when it does not stretch, taller) is printed in a smaller
    // font that fits, down to kMinShrunkFontSize; figures are never cut or broken this way.
    bool shrinkToFit = false;
    FrameSide frameLeft, frameTop, frameRight, frameBottom;
    QColor frameColor = Qt::black;
    QColor fill = Qt::transparent;
    QColor textColor = Qt::black;
    double lineWidth = 0.2; // for lines and rectangles, mm
    DisplayFormat format;
    bool operator==(const ReportObject &) const = default;
};

struct Band
{
    BandType type = BandType::MasterData;
    QString name;
    double height = 10; // mm
    QString dataset; // MasterData: the dataset's name, such as "UserDataset"
    bool printOnFirstPage = true; // PageHeader, PageFooter: also on page 1
    bool printOnLastPage = true; // PageFooter: also on the last page
    QVector<ReportObject> objects;
    bool operator==(const Band &) const = default;
};

struct PageSettings
{
    double width = 210, height = 297; // mm, for portrait
    bool landscape = false;
    double marginLeft = 15, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool operator==(const PageSettings &) const = default;
};

struct ReportTemplate
{
    PageSettings page;
    QVector<Band> bands; // in the order they stack on the page in the designer
    bool operator==(const ReportTemplate &) const = default;
};

} // namespace fr
