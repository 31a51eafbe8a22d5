// Property tables: one row per property with its description, the kinds of subject that show it,
// and its getter and setter. Keys are stable names; labels are what the user reads.
#include "engine/designer/designerproperty.h"
#include "engine/designer/designeredits.h"
#include "engine/model/templatefile.h"
#include <functional>

namespace fr {

namespace {

// Reads and writes the properties of objects, bands and the page by string key, through three
// tables of rows. A row joins a PropertyInfo with a mask of the kinds whose panel lists it, a
// getter and a setter. objectRows, bandRows and pageRows build their tables on the first call and
// keep them; the exported functions hand the right table to shown, getProperty or setProperty. The
// mask decides what is listed, while reading and writing look at the key alone. Setters change the
// subject passed in, so undo is left to the caller.
const QString General = QStringLiteral("Общие");
const QString Place = QStringLiteral("Положение, мм");
const QString TextGroup = QStringLiteral("Текст");
const QString FrameGroup = QStringLiteral("Рамка");
const QString LineGroup = QStringLiteral("Линия");

// Base of choice and number, and used directly for kinds that need neither choices nor a range;
// such rows keep the default range and step of PropertyInfo.
PropertyInfo prop(const QString &key, const QString &group, const QString &label, PropertyKind kind,
                  const QString &tip = {})
{
    PropertyInfo info;
    info.key = key;
    info.group = group;
    info.label = label;
    info.kind = kind;
    info.toolTip = tip;
    return info;
}

// The position in `choices` is the value, so the labels have to stand in the order of the enum
// that the row's setter casts to.
PropertyInfo choice(const QString &key, const QString &group, const QString &label,
                    const QStringList &choices)
{
    PropertyInfo info = prop(key, group, label, PropertyKind::Choice);
    info.choices = choices;
    return info;
}

// The range goes into the description; a setter that must hold a floor clamps for itself, as the
// band height does with qMax. The step stays at the default 0.5 unless the caller changes it, as
// addText does for the font size.
PropertyInfo number(const QString &key, const QString &group, const QString &label, double min,
                    double max, const QString &tip = {})
{
    PropertyInfo info = prop(key, group, label, PropertyKind::Double, tip);
    info.minimum = min;
    info.maximum = max;
    return info;
}

// One property of a subject T (an object, a band, the page). `shownFor` holds a bit per kind of
// subject (object type, band type) whose panel lists the row; a key may have a row per kind that
// labels it differently, all with the same getter and setter. A setter returns false when the
// value does not fit.
template<class T> struct Row
{
    PropertyInfo info;
    quint32 shownFor;
    std::function<QVariant(const T &)> get;
    std::function<bool(T &, const QVariant &)> set;
};

// All 32 bits set, so the row is listed for a kind of any value from 0 to 31.
constexpr quint32 Every = ~0u;

// Sets the bit numbered by each kind's enum value: kinds valued 0 and 2 give 1 | 4 = 5. The values
// must stay below 32, the width of the mask, or the shift is undefined.
template<class E> constexpr quint32 only(std::initializer_list<E> kinds)
{
    quint32 bits = 0;
    for (E kind : kinds)
        bits |= 1u << int(kind);
    return bits;
}

// Most setters cannot refuse a value.
template<class T, class F> std::function<bool(T &, const QVariant &)> always(F assign)
{
    // `assign` is captured by value because the returned function is kept in a static table, long
    // after the lambda passed in has gone.
    return [assign](T &subject, const QVariant &value) {
        assign(subject, value);
        return true;
    };
}

// A row whose value is one field of the subject as it stands; `at` is a generic lambda that
// reaches the field of a const or a changeable subject alike.
template<class V, class T = ReportObject, class At>
Row<T> field(const PropertyInfo &info, quint32 shownFor, At at)
{
    // `at` has to return `auto &`; with a plain `auto` the setter would be assigning to a
    // temporary. v.value<V>() gives a default V when the variant does not convert, so such a value
    // is stored as empty, 0 or false and not refused.
    return { info, shownFor,
             [at](const T &subject) -> QVariant { return QVariant::fromValue(at(subject)); },
             always<T>([at](T &subject, const QVariant &v) { at(subject) = v.value<V>(); }) };
}

// Keeps the table's order, so the order in which rows are appended is the order in which
// properties are listed. Rows that share a key need masks that do not overlap, or one kind would
// list the key twice.
template<class T> QVector<PropertyInfo> shown(const QVector<Row<T>> &rows, int kind)
{
    QVector<PropertyInfo> list;
    for (const Row<T> &row : rows) {
        // For kind 1 the test is against 2: a mask of 5 (kinds 0 and 2) leaves the row out, Every
        // lets it in.
        if (row.shownFor & (1u << kind))
            list.append(row.info);
    }
    return list;
}

// Returns the first row with the key, whatever kinds it is shown for; this is why rows sharing a
// key must share getter and setter. The pointer leads into the table and stays good because the
// tables are static and constant. Null when no row has the key.
template<class T> const Row<T> *rowOf(const QVector<Row<T>> &rows, const QString &key)
{
    for (const Row<T> &row : rows) {
        if (row.info.key == key)
            return &row;
    }
    return nullptr;
}

template<class T>
QVariant getProperty(const QVector<Row<T>> &rows, const T &subject, const QString &key)
{
    const Row<T> *row = rowOf(rows, key);
    // An unknown key gives an invalid QVariant, which isValid() tells from a real value.
    return row ? row->get(subject) : QVariant();
}

template<class T>
bool setProperty(const QVector<Row<T>> &rows, T &subject, const QString &key, const QVariant &v)
{
    const Row<T> *row = rowOf(rows, key);
    // False stands for an unknown key as well as for a refused value. The kind is not checked: a
    // band that is not MasterData still takes a dataset.
    return row && row->set(subject, v);
}

using ObjectRow = Row<ReportObject>;

const quint32 TextOnly = only({ ObjectType::Text });
const quint32 Shapes = only({ ObjectType::Line, ObjectType::Rect });
const quint32 LineOnly = only({ ObjectType::Line });

// Position rows: a line is given by its start and its extent, which may be negative.
void addPlace(QVector<ObjectRow> &rows)
{
    // These getters and setters go into two rows apiece, one for boxes and one for lines, which
    // differ in label and, for the extents, in range.
    const auto x = [](const ReportObject &o) -> QVariant { return o.rect.x(); };
    const auto y = [](const ReportObject &o) -> QVariant { return o.rect.y(); };
    const auto w = [](const ReportObject &o) -> QVariant { return o.rect.width(); };
    const auto h = [](const ReportObject &o) -> QVariant { return o.rect.height(); };
    // moveLeft and moveTop shift the rectangle and keep its size; setLeft and setTop would move
    // one edge and change the width or height.
    const auto setX = always<ReportObject>(
        [](ReportObject &o, const QVariant &v) { o.rect.moveLeft(v.toDouble()); });
    const auto setY = always<ReportObject>(
        [](ReportObject &o, const QVariant &v) { o.rect.moveTop(v.toDouble()); });
    // setWidth and setHeight hold the left and top edges and move the opposite ones. For a line
    // starting at x = 10, a width of -4 puts its end at 6.
    const auto setW = always<ReportObject>(
        [](ReportObject &o, const QVariant &v) { o.rect.setWidth(v.toDouble()); });
    const auto setH = always<ReportObject>(
        [](ReportObject &o, const QVariant &v) { o.rect.setHeight(v.toDouble()); });
    const quint32 boxes = only({ ObjectType::Text, ObjectType::Rect });
    rows << ObjectRow { number("x", Place, "Слева", -1000, 2000), boxes, x, setX }
         << ObjectRow { number("x", Place, "X начала", -1000, 2000), LineOnly, x, setX }
         << ObjectRow { number("y", Place, "Сверху", -1000, 2000), boxes, y, setY }
         << ObjectRow { number("y", Place, "Y начала", -1000, 2000), LineOnly, y, setY }
         << ObjectRow { number("width", Place, "Ширина", 0, 2000), boxes, w, setW }
         << ObjectRow { number("width", Place, "Длина по X", -2000, 2000), LineOnly, w, setW }
         << ObjectRow { number("height", Place, "Высота", 0, 2000), boxes, h, setH }
         << ObjectRow { number("height", Place, "Длина по Y", -2000, 2000), LineOnly, h, setH };
}

// The two rows edit one DisplayFormat between them, so each setter has to leave the other's part
// alone.
void addFormat(QVector<ObjectRow> &rows)
{
    rows << ObjectRow {
        prop("format", TextGroup, "Формат", PropertyKind::Format,
             "Пусто — как есть; N2 — два знака после запятой; N2G — с разрядами; "
             "D:dd.MM.yyyy — дата"),
        TextOnly, [](const ReportObject &o) -> QVariant { return displayFormatToString(o.format); },
        [](ReportObject &o, const QVariant &v) {
            // Parsed into a local first, so text that does not parse returns false and leaves the
            // object as it was.
            DisplayFormat format;
            if (!parseDisplayFormat(v.toString().trimmed(), format))
                return false;
            format.decimalPoint = o.format.decimalPoint; // it has its own row
            o.format = format;
            return true;
        }
    }
         << ObjectRow {
                prop("decimalPoint", TextGroup, "Десятичный знак", PropertyKind::Text), TextOnly,
                [](const ReportObject &o) -> QVariant { return QString(o.format.decimalPoint); },
                [](ReportObject &o, const QVariant &v) {
                    const QString text = v.toString();
                    // Exactly one UTF-16 unit: an empty string or two characters are refused. The
                    // text is not trimmed, so a single space is accepted.
                    if (text.size() != 1)
                        return false;
                    o.format.decimalPoint = text.front();
                    return true;
                }
            };
}

void addText(QVector<ObjectRow> &rows)
{
    // Built apart because number() takes no step: the arrows go from 10 to 11 points, not to 10.5.
    PropertyInfo size = number("font.size", TextGroup, "Размер, пт", 1, 200);
    size.step = 1;
    rows << field<QString>(
        prop("text", TextGroup, "Текст", PropertyKind::MultiLineText,
             "Текст с переменными в квадратных скобках, например [ORG_NAME]"),
        TextOnly, [](auto &o) -> auto & { return o.text; })
         << field<QString>(
                prop("font.family", TextGroup, "Шрифт", PropertyKind::FontFamily), TextOnly,
                [](auto &o) -> auto & { return o.font.family; })
         << field<double>(
                size, TextOnly, [](auto &o) -> auto & { return o.font.size; })
         << field<bool>(
                prop("font.bold", TextGroup, "Жирный", PropertyKind::Bool), TextOnly,
                [](auto &o) -> auto & { return o.font.bold; })
         << field<bool>(
                prop("font.italic", TextGroup, "Курсив", PropertyKind::Bool), TextOnly,
                [](auto &o) -> auto & { return o.font.italic; })
         << field<bool>(
                prop("font.underline", TextGroup, "Подчёркнутый", PropertyKind::Bool), TextOnly,
                [](auto &o) -> auto & { return o.font.underline; })
         << field<QColor>(
                prop("textColor", TextGroup, "Цвет текста", PropertyKind::Color), TextOnly,
                [](auto &o) -> auto & { return o.textColor; })
         << ObjectRow { choice("hAlign", TextGroup, "По горизонтали",
                               { "влево", "по центру", "вправо", "по ширине" }),
                        TextOnly, [](const ReportObject &o) -> QVariant { return int(o.hAlign); },
                        always<ReportObject>([](ReportObject &o, const QVariant &v) {
                            // The label's index is the value. qBound brings a number above Justify
                            // down to it and a negative one up to 0; text that is no number counts
                            // as 0.
                            o.hAlign = HAlign(qBound(0, v.toInt(), int(HAlign::Justify)));
                        }) }
         << ObjectRow { choice("vAlign", TextGroup, "По вертикали",
                               { "вверх", "по центру", "вниз" }),
                        TextOnly, [](const ReportObject &o) -> QVariant { return int(o.vAlign); },
                        always<ReportObject>([](ReportObject &o, const QVariant &v) {
                            // Clamped as above, with Bottom as the last value, before the cast to
                            // the enum.
                            o.vAlign = VAlign(qBound(0, v.toInt(), int(VAlign::Bottom)));
                        }) }
         << field<bool>(
                prop("wordWrap", TextGroup, "Переносить слова", PropertyKind::Bool), TextOnly,
                [](auto &o) -> auto & { return o.wordWrap; })
         << field<bool>(
                prop("stretch", TextGroup, "Растягивать полосу", PropertyKind::Bool,
                     "Длинный текст увеличивает высоту строки"),
                TextOnly, [](auto &o) -> auto & { return o.stretch; })
         << field<bool>(
                prop("shrinkToFit", TextGroup, "Уменьшать шрифт по размеру", PropertyKind::Bool,
                     "Текст, который не помещается, печатается мельче, но целиком"),
                TextOnly, [](auto &o) -> auto & { return o.shrinkToFit; });
    // Called before addStrokes runs, so the format rows stay within the run of text rows.
    addFormat(rows);
}

// Addresses the sides by number: 0 left, 1 top, 2 right, 3 bottom, the order of `keys` and
// `labels` in addStrokes. `i` is not checked and must be 0 to 3.
FrameSide &side(ReportObject &o, int i)
{
    FrameSide *sides[] = { &o.frameLeft, &o.frameTop, &o.frameRight, &o.frameBottom };
    return *sides[i];
}

const FrameSide &side(const ReportObject &o, int i)
{
    // The cast serves to reuse the list above; nothing is written and the result is const again.
    // With a non-const argument the call picks the other overload, so it does not recurse.
    return side(const_cast<ReportObject &>(o), i);
}

// Fill, the frame's sides and colours: a text has a frame of four sides, a line and a rectangle
// one stroke.
void addStrokes(QVector<ObjectRow> &rows)
{
    // Fill and colour stand in two rows each below, with another group for a text than for lines
    // and rectangles but the same getter and setter.
    const auto fill = [](const ReportObject &o) -> QVariant { return o.fill; };
    const auto setFill = always<ReportObject>(
        [](ReportObject &o, const QVariant &v) { o.fill = v.value<QColor>(); });
    const auto color = [](const ReportObject &o) -> QVariant { return o.frameColor; };
    const auto setColor = always<ReportObject>(
        [](ReportObject &o, const QVariant &v) { o.frameColor = v.value<QColor>(); });
    // Appended first, so that for a text it directly follows the other rows of TextGroup.
    rows << ObjectRow { prop("fill", TextGroup, "Заливка", PropertyKind::Color), TextOnly, fill,
                        setFill };
    const char *const keys[] = { "frameLeft", "frameTop", "frameRight", "frameBottom" };
    const char *const labels[] = { "слева", "сверху", "справа", "снизу" };
    // Two rows a side: i = 0 gives the keys frameLeft and frameLeftWidth. The lambdas take `i` by
    // value because they outlive the loop.
    for (int i = 0; i < 4; ++i) {
        const QString key = QLatin1String(keys[i]);
        const QString where = QString::fromUtf8(labels[i]);
        rows << ObjectRow { prop(key, FrameGroup, "Линия " + where, PropertyKind::Bool), TextOnly,
                            [i](const ReportObject &o) -> QVariant { return side(o, i).visible; },
                            always<ReportObject>([i](ReportObject &o, const QVariant &v) {
                                // Showing or hiding a side leaves its width as it was.
                                side(o, i).visible = v.toBool();
                            }) }
             << ObjectRow { number(key + "Width", FrameGroup, "Толщина " + where + ", мм", 0, 10),
                            TextOnly,
                            [i](const ReportObject &o) -> QVariant { return side(o, i).width; },
                            // Giving a side a thickness means wanting that line; an invisible
                            // side's width would mean nothing on paper and is not kept in the
                            // file either.
                            always<ReportObject>([i](ReportObject &o, const QVariant &v) {
                                // The width is clamped first because visibility is worked out from
                                // the stored value: 0.5 shows the side, while -1 is stored as 0
                                // and hides it.
                                side(o, i).width = qMax(0.0, v.toDouble());
                                side(o, i).visible = side(o, i).width > 0;
                            }) };
    }
    rows << ObjectRow { prop("frameColor", FrameGroup, "Цвет рамки", PropertyKind::Color), TextOnly,
                        color, setColor }
         << ObjectRow { number("lineWidth", LineGroup, "Толщина, мм", 0, 10), Shapes,
                        [](const ReportObject &o) -> QVariant { return o.lineWidth; },
                        always<ReportObject>([](ReportObject &o, const QVariant &v) {
                            // A negative width becomes 0; there is no visibility flag to keep in
                            // step here, unlike for a side of a text's frame.
                            o.lineWidth = qMax(0.0, v.toDouble());
                        }) }
         << ObjectRow { prop("frameColor", LineGroup, "Цвет линии", PropertyKind::Color), Shapes,
                        color, setColor }
         << ObjectRow { prop("fill", LineGroup, "Заливка", PropertyKind::Color),
                        only({ ObjectType::Rect }), fill, setFill };
}

// The table is built once and shared by later calls. The name row comes first, then place, text
// and strokes, and the panel's lists follow that order.
const QVector<ObjectRow> &objectRows()
{
    static const QVector<ObjectRow> rows = [] {
        QVector<ObjectRow> r;
        r << field<QString>(
            prop("name", General, "Имя", PropertyKind::Text), Every,
            [](auto &o) -> auto & { return o.name; });
        addPlace(r);
        addText(r);
        addStrokes(r);
        return r;
    }();
    return rows;
}

using BandRow = Row<Band>;

const QVector<BandRow> &bandRows()
{
    static const QVector<BandRow> rows = [] {
        QStringList types;
        // The index of a title is cast back to BandType, so the enum has to run from 0 without
        // gaps and ReportSummary has to stay its last value.
        for (int t = 0; t <= int(BandType::ReportSummary); ++t)
            types << bandTypeTitle(BandType(t));
        return QVector<BandRow> {
            { choice("type", General, "Вид полосы", types), Every,
              [](const Band &b) -> QVariant { return int(b.type); },
              always<Band>([](Band &b, const QVariant &v) {
                  // Changes the type and nothing else: a dataset name stays in a band that stops
                  // being MasterData, though its row is no longer listed.
                  b.type = BandType(qBound(0, v.toInt(), int(BandType::ReportSummary)));
              }) },
            field<QString, Band>(
                prop("name", General, "Имя", PropertyKind::Text), Every,
                [](auto &b) -> auto & { return b.name; }),
            { number("height", General, "Высота, мм", 1, 1000), Every,
              [](const Band &b) -> QVariant { return b.height; },
              always<Band>(
                  [](Band &b, const QVariant &v) { b.height = qMax(1.0, v.toDouble()); }) },
            field<QString, Band>(
                prop("dataset", General, "Набор данных", PropertyKind::Text,
                     "Имя набора строк, который печатает полоса, например UserDataset"),
                only({ BandType::MasterData }), [](auto &b) -> auto & { return b.dataset; }),
            field<bool, Band>(
                prop("printOnFirstPage", General, "На первой странице", PropertyKind::Bool),
                only({ BandType::PageHeader, BandType::PageFooter }),
                [](auto &b) -> auto & { return b.printOnFirstPage; }),
            field<bool, Band>(
                prop("printOnLastPage", General, "На последней странице", PropertyKind::Bool),
                only({ BandType::PageFooter }),
                [](auto &b) -> auto & { return b.printOnLastPage; }),
        };
    }();
    return rows;
}

using PageRow = Row<PageSettings>;

// A pointer to member lets one getter and setter serve the page's size and margins: with
// &PageSettings::width, p.*member is p.width.
PageRow pageNumber(const QString &key, const QString &group, const QString &label, double min,
                   double max, double PageSettings::*member)
{
    return { number(key, group, label, min, max), Every,
             [member](const PageSettings &p) -> QVariant { return p.*member; },
             always<PageSettings>(
                 [member](PageSettings &p, const QVariant &v) { p.*member = v.toDouble(); }) };
}

// The landscape row stores its flag alone; width and height stay as they are when it is set.
const QVector<PageRow> &pageRows()
{
    static const QVector<PageRow> rows = [] {
        const QString paper = QStringLiteral("Лист");
        const QString margins = QStringLiteral("Поля, мм");
        return QVector<PageRow> {
            pageNumber("width", paper, "Ширина листа, мм", 10, 2000, &PageSettings::width),
            pageNumber("height", paper, "Высота листа, мм", 10, 2000, &PageSettings::height),
            field<bool, PageSettings>(
                prop("landscape", paper, "Альбомная", PropertyKind::Bool), Every,
                [](auto &p) -> auto & { return p.landscape; }),
            pageNumber("marginLeft", margins, "Слева", 0, 500, &PageSettings::marginLeft),
            pageNumber("marginTop", margins, "Сверху", 0, 500, &PageSettings::marginTop),
            pageNumber("marginRight", margins, "Справа", 0, 500, &PageSettings::marginRight),
            pageNumber("marginBottom", margins, "Снизу", 0, 500, &PageSettings::marginBottom),
        };
    }();
    return rows;
}

} // namespace

// There is no default case, so a compiler can warn about a new object type without a title. A
// value outside the enum ends in an empty string.
QString objectTypeTitle(ObjectType type)
{
    switch (type) {
    case ObjectType::Text:
        return QStringLiteral("Текст");
    case ObjectType::Line:
        return QStringLiteral("Линия");
    case ObjectType::Rect:
        return QStringLiteral("Прямоугольник");
    }
    return {};
}

// One entry per key for the type asked for: frameColor comes labelled as a text's frame or as a
// line's colour.
QVector<PropertyInfo> objectProperties(ObjectType type)
{
    return shown(objectRows(), int(type));
}

QVariant objectProperty(const ReportObject &object, const QString &key)
{
    return getProperty(objectRows(), object, key);
}

// Works in place. When it returns false the object is unchanged.
bool setObjectProperty(ReportObject &object, const QString &key, const QVariant &value)
{
    return setProperty(objectRows(), object, key, value);
}

QVector<PropertyInfo> bandProperties(BandType type)
{
    return shown(bandRows(), int(type));
}

QVariant bandProperty(const Band &band, const QString &key)
{
    return getProperty(bandRows(), band, key);
}

// None of the band setters refuses a value, so false here means an unknown key.
bool setBandProperty(Band &band, const QString &key, const QVariant &value)
{
    return setProperty(bandRows(), band, key, value);
}

QVector<PropertyInfo> pageProperties()
{
    // The page has no kinds; 0 serves because its rows are all marked Every.
    return shown(pageRows(), 0);
}

QVariant pageProperty(const PageSettings &page, const QString &key)
{
    return getProperty(pageRows(), page, key);
}

// As with bands, false means an unknown key.
bool setPageProperty(PageSettings &page, const QString &key, const QVariant &value)
{
    return setProperty(pageRows(), page, key, value);
}

} // namespace fr
