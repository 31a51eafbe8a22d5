// Property tables and their accessors. Keys are stable names; labels are what the user reads.
#include "engine/designer/designerproperty.h"
#include "engine/designer/designeredits.h"
#include "engine/model/templatefile.h"

namespace fr {

namespace {

const QString General = QStringLiteral("Общие");
const QString Place = QStringLiteral("Положение, мм");
const QString TextGroup = QStringLiteral("Текст");
const QString FrameGroup = QStringLiteral("Рамка");
const QString LineGroup = QStringLiteral("Линия");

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

PropertyInfo choice(const QString &key, const QString &group, const QString &label,
                    const QStringList &choices)
{
    PropertyInfo info = prop(key, group, label, PropertyKind::Choice);
    info.choices = choices;
    return info;
}

PropertyInfo number(const QString &key, const QString &group, const QString &label, double min,
                    double max, const QString &tip = {})
{
    PropertyInfo info = prop(key, group, label, PropertyKind::Double, tip);
    info.minimum = min;
    info.maximum = max;
    return info;
}

const char *const SideKeys[] = { "frameLeft", "frameTop", "frameRight", "frameBottom" };
const char *const SideLabels[] = { "слева", "сверху", "справа", "снизу" };

FrameSide &side(ReportObject &o, int i)
{
    FrameSide *sides[] = { &o.frameLeft, &o.frameTop, &o.frameRight, &o.frameBottom };
    return *sides[i];
}

const FrameSide &side(const ReportObject &o, int i)
{
    return side(const_cast<ReportObject &>(o), i);
}

int sideIndex(const QString &key, QString *rest)
{
    for (int i = 0; i < 4; ++i) {
        const QString prefix = QLatin1String(SideKeys[i]);
        if (key.startsWith(prefix)) {
            *rest = key.mid(prefix.size());
            return i;
        }
    }
    return -1;
}

} // namespace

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

QVector<PropertyInfo> objectProperties(ObjectType type)
{
    QVector<PropertyInfo> list;
    list << prop(QStringLiteral("name"), General, QStringLiteral("Имя"), PropertyKind::Text);
    const bool line = type == ObjectType::Line;
    list << number(QStringLiteral("x"), Place,
                   line ? QStringLiteral("X начала") : QStringLiteral("Слева"), -1000, 2000)
         << number(QStringLiteral("y"), Place,
                   line ? QStringLiteral("Y начала") : QStringLiteral("Сверху"), -1000, 2000)
         << number(QStringLiteral("width"), Place,
                   line ? QStringLiteral("Длина по X") : QStringLiteral("Ширина"), line ? -2000 : 0,
                   2000)
         << number(QStringLiteral("height"), Place,
                   line ? QStringLiteral("Длина по Y") : QStringLiteral("Высота"), line ? -2000 : 0,
                   2000);
    if (type == ObjectType::Text) {
        list << prop(
            QStringLiteral("text"), TextGroup, QStringLiteral("Текст"), PropertyKind::MultiLineText,
            QStringLiteral("Текст с переменными в квадратных скобках, например [ORG_NAME]"))
             << prop(QStringLiteral("font.family"), TextGroup, QStringLiteral("Шрифт"),
                     PropertyKind::FontFamily)
             << number(QStringLiteral("font.size"), TextGroup, QStringLiteral("Размер, пт"), 1, 200)
             << prop(QStringLiteral("font.bold"), TextGroup, QStringLiteral("Жирный"),
                     PropertyKind::Bool)
             << prop(QStringLiteral("font.italic"), TextGroup, QStringLiteral("Курсив"),
                     PropertyKind::Bool)
             << prop(QStringLiteral("font.underline"), TextGroup, QStringLiteral("Подчёркнутый"),
                     PropertyKind::Bool)
             << prop(QStringLiteral("textColor"), TextGroup, QStringLiteral("Цвет текста"),
                     PropertyKind::Color)
             << choice(QStringLiteral("hAlign"), TextGroup, QStringLiteral("По горизонтали"),
                       { QStringLiteral("влево"), QStringLiteral("по центру"),
                         QStringLiteral("вправо"), QStringLiteral("по ширине") })
             << choice(QStringLiteral("vAlign"), TextGroup, QStringLiteral("По вертикали"),
                       { QStringLiteral("вверх"), QStringLiteral("по центру"),
                         QStringLiteral("вниз") })
             << prop(QStringLiteral("wordWrap"), TextGroup, QStringLiteral("Переносить слова"),
                     PropertyKind::Bool)
             << prop(QStringLiteral("stretch"), TextGroup, QStringLiteral("Растягивать полосу"),
                     PropertyKind::Bool, QStringLiteral("Длинный текст увеличивает высоту строки"))
             << prop(QStringLiteral("format"), TextGroup, QStringLiteral("Формат"),
                     PropertyKind::Format,
                     QStringLiteral(
                         "Пусто — как есть; N2 — два знака после запятой; N2G — с разрядами; "
                         "D:dd.MM.yyyy — дата"))
             << prop(QStringLiteral("decimalPoint"), TextGroup, QStringLiteral("Десятичный знак"),
                     PropertyKind::Text)
             << prop(QStringLiteral("fill"), TextGroup, QStringLiteral("Заливка"),
                     PropertyKind::Color);
        for (int i = 0; i < 4; ++i) {
            const QString key = QLatin1String(SideKeys[i]);
            list << prop(key, FrameGroup,
                         QStringLiteral("Линия %1").arg(QLatin1String(SideLabels[i])),
                         PropertyKind::Bool)
                 << number(key + QStringLiteral("Width"), FrameGroup,
                           QStringLiteral("Толщина %1, мм").arg(QLatin1String(SideLabels[i])), 0,
                           10);
        }
        list << prop(QStringLiteral("frameColor"), FrameGroup, QStringLiteral("Цвет рамки"),
                     PropertyKind::Color);
    } else {
        list << number(QStringLiteral("lineWidth"), LineGroup, QStringLiteral("Толщина, мм"), 0, 10)
             << prop(QStringLiteral("frameColor"), LineGroup, QStringLiteral("Цвет линии"),
                     PropertyKind::Color);
        if (type == ObjectType::Rect)
            list << prop(QStringLiteral("fill"), LineGroup, QStringLiteral("Заливка"),
                         PropertyKind::Color);
    }
    return list;
}

QVariant objectProperty(const ReportObject &o, const QString &key)
{
    if (key == QLatin1String("name"))
        return o.name;
    if (key == QLatin1String("x"))
        return o.rect.x();
    if (key == QLatin1String("y"))
        return o.rect.y();
    if (key == QLatin1String("width"))
        return o.rect.width();
    if (key == QLatin1String("height"))
        return o.rect.height();
    if (key == QLatin1String("text"))
        return o.text;
    if (key == QLatin1String("font.family"))
        return o.font.family;
    if (key == QLatin1String("font.size"))
        return o.font.size;
    if (key == QLatin1String("font.bold"))
        return o.font.bold;
    if (key == QLatin1String("font.italic"))
        return o.font.italic;
    if (key == QLatin1String("font.underline"))
        return o.font.underline;
    if (key == QLatin1String("textColor"))
        return o.textColor;
    if (key == QLatin1String("hAlign"))
        return int(o.hAlign);
    if (key == QLatin1String("vAlign"))
        return int(o.vAlign);
    if (key == QLatin1String("wordWrap"))
        return o.wordWrap;
    if (key == QLatin1String("stretch"))
        return o.stretch;
    if (key == QLatin1String("format"))
        return displayFormatToString(o.format);
    if (key == QLatin1String("decimalPoint"))
        return QString(o.format.decimalPoint);
    if (key == QLatin1String("fill"))
        return o.fill;
    if (key == QLatin1String("frameColor"))
        return o.frameColor;
    if (key == QLatin1String("lineWidth"))
        return o.lineWidth;
    QString rest;
    const int s = sideIndex(key, &rest);
    if (s >= 0)
        return rest.isEmpty() ? QVariant(side(o, s).visible) : QVariant(side(o, s).width);
    return {};
}

bool setObjectProperty(ReportObject &o, const QString &key, const QVariant &v)
{
    if (key == QLatin1String("name"))
        o.name = v.toString();
    else if (key == QLatin1String("x"))
        o.rect.moveLeft(v.toDouble());
    else if (key == QLatin1String("y"))
        o.rect.moveTop(v.toDouble());
    else if (key == QLatin1String("width"))
        o.rect.setWidth(v.toDouble());
    else if (key == QLatin1String("height"))
        o.rect.setHeight(v.toDouble());
    else if (key == QLatin1String("text"))
        o.text = v.toString();
    else if (key == QLatin1String("font.family"))
        o.font.family = v.toString();
    else if (key == QLatin1String("font.size"))
        o.font.size = v.toDouble();
    else if (key == QLatin1String("font.bold"))
        o.font.bold = v.toBool();
    else if (key == QLatin1String("font.italic"))
        o.font.italic = v.toBool();
    else if (key == QLatin1String("font.underline"))
        o.font.underline = v.toBool();
    else if (key == QLatin1String("textColor"))
        o.textColor = v.value<QColor>();
    else if (key == QLatin1String("hAlign"))
        o.hAlign = HAlign(qBound(0, v.toInt(), int(HAlign::Justify)));
    else if (key == QLatin1String("vAlign"))
        o.vAlign = VAlign(qBound(0, v.toInt(), int(VAlign::Bottom)));
    else if (key == QLatin1String("wordWrap"))
        o.wordWrap = v.toBool();
    else if (key == QLatin1String("stretch"))
        o.stretch = v.toBool();
    else if (key == QLatin1String("format")) {
        DisplayFormat format;
        if (!parseDisplayFormat(v.toString().trimmed(), format))
            return false;
        format.decimalPoint = o.format.decimalPoint; // kept: it has its own property
        o.format = format;
    } else if (key == QLatin1String("decimalPoint")) {
        const QString text = v.toString();
        if (text.size() != 1)
            return false;
        o.format.decimalPoint = text.front();
    } else if (key == QLatin1String("fill"))
        o.fill = v.value<QColor>();
    else if (key == QLatin1String("frameColor"))
        o.frameColor = v.value<QColor>();
    else if (key == QLatin1String("lineWidth"))
        o.lineWidth = qMax(0.0, v.toDouble());
    else {
        QString rest;
        const int s = sideIndex(key, &rest);
        if (s < 0)
            return false;
        if (rest.isEmpty())
            side(o, s).visible = v.toBool();
        else if (rest == QLatin1String("Width")) {
            // Giving a side a thickness means wanting that line; an invisible side's width
            // would mean nothing on paper and is not kept in the file either.
            side(o, s).width = qMax(0.0, v.toDouble());
            side(o, s).visible = side(o, s).width > 0;
        } else
            return false;
    }
    return true;
}

QVector<PropertyInfo> bandProperties(BandType type)
{
    QVector<PropertyInfo> list;
    QStringList types;
    for (int t = 0; t <= int(BandType::ReportSummary); ++t)
        types << bandTypeTitle(BandType(t));
    list << choice(QStringLiteral("type"), General, QStringLiteral("Вид полосы"), types)
         << prop(QStringLiteral("name"), General, QStringLiteral("Имя"), PropertyKind::Text)
         << number(QStringLiteral("height"), General, QStringLiteral("Высота, мм"), 1, 1000);
    if (type == BandType::MasterData)
        list << prop(
            QStringLiteral("dataset"), General, QStringLiteral("Набор данных"), PropertyKind::Text,
            QStringLiteral("Имя набора строк, который печатает полоса, например UserDataset"));
    if (type == BandType::PageHeader || type == BandType::PageFooter)
        list << prop(QStringLiteral("printOnFirstPage"), General,
                     QStringLiteral("На первой странице"), PropertyKind::Bool);
    if (type == BandType::PageFooter)
        list << prop(QStringLiteral("printOnLastPage"), General,
                     QStringLiteral("На последней странице"), PropertyKind::Bool);
    return list;
}

QVariant bandProperty(const Band &band, const QString &key)
{
    if (key == QLatin1String("type"))
        return int(band.type);
    if (key == QLatin1String("name"))
        return band.name;
    if (key == QLatin1String("height"))
        return band.height;
    if (key == QLatin1String("dataset"))
        return band.dataset;
    if (key == QLatin1String("printOnFirstPage"))
        return band.printOnFirstPage;
    if (key == QLatin1String("printOnLastPage"))
        return band.printOnLastPage;
    return {};
}

bool setBandProperty(Band &band, const QString &key, const QVariant &v)
{
    if (key == QLatin1String("type"))
        band.type = BandType(qBound(0, v.toInt(), int(BandType::ReportSummary)));
    else if (key == QLatin1String("name"))
        band.name = v.toString();
    else if (key == QLatin1String("height"))
        band.height = qMax(1.0, v.toDouble());
    else if (key == QLatin1String("dataset"))
        band.dataset = v.toString();
    else if (key == QLatin1String("printOnFirstPage"))
        band.printOnFirstPage = v.toBool();
    else if (key == QLatin1String("printOnLastPage"))
        band.printOnLastPage = v.toBool();
    else
        return false;
    return true;
}

QVector<PropertyInfo> pageProperties()
{
    const QString paper = QStringLiteral("Лист");
    const QString margins = QStringLiteral("Поля, мм");
    return { number(QStringLiteral("width"), paper, QStringLiteral("Ширина листа, мм"), 10, 2000),
             number(QStringLiteral("height"), paper, QStringLiteral("Высота листа, мм"), 10, 2000),
             prop(QStringLiteral("landscape"), paper, QStringLiteral("Альбомная"),
                  PropertyKind::Bool),
             number(QStringLiteral("marginLeft"), margins, QStringLiteral("Слева"), 0, 500),
             number(QStringLiteral("marginTop"), margins, QStringLiteral("Сверху"), 0, 500),
             number(QStringLiteral("marginRight"), margins, QStringLiteral("Справа"), 0, 500),
             number(QStringLiteral("marginBottom"), margins, QStringLiteral("Снизу"), 0, 500) };
}

QVariant pageProperty(const PageSettings &page, const QString &key)
{
    if (key == QLatin1String("width"))
        return page.width;
    if (key == QLatin1String("height"))
        return page.height;
    if (key == QLatin1String("landscape"))
        return page.landscape;
    if (key == QLatin1String("marginLeft"))
        return page.marginLeft;
    if (key == QLatin1String("marginTop"))
        return page.marginTop;
    if (key == QLatin1String("marginRight"))
        return page.marginRight;
    if (key == QLatin1String("marginBottom"))
        return page.marginBottom;
    return {};
}

bool setPageProperty(PageSettings &page, const QString &key, const QVariant &v)
{
    const double d = v.toDouble();
    if (key == QLatin1String("width"))
        page.width = d;
    else if (key == QLatin1String("height"))
        page.height = d;
    else if (key == QLatin1String("landscape"))
        page.landscape = v.toBool();
    else if (key == QLatin1String("marginLeft"))
        page.marginLeft = d;
    else if (key == QLatin1String("marginTop"))
        page.marginTop = d;
    else if (key == QLatin1String("marginRight"))
        page.marginRight = d;
    else if (key == QLatin1String("marginBottom"))
        page.marginBottom = d;
    else
        return false;
    return true;
}

} // namespace fr
