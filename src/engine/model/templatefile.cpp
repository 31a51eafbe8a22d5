// XML text <-> ReportTemplate. Reading goes element by element and keeps every band and object it
// could read; each problem becomes one "file:line: text" entry and reading goes on where it can.
#include "engine/model/templatefile.h"
#include "engine/model/engineerror.h"
#include "engine/model/limits.h"
#include "engine/model/enginefilewriter.h"
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace fr {

namespace {

// serializeTemplate writes this number and readVersion compares against it. A file with another
// number still loads as far as it can, with one error added.
constexpr int kFormatVersion = 1;
// Surplus bands are dropped in readBand, after their content has been read. The object limit below
// holds for the whole file, since m_objects runs on from band to band.
constexpr int kMaxBands = limits::MaxBands;
constexpr int kMaxObjects = limits::MaxObjects;
// fail drops messages once the list has this many, so a badly damaged file can't flood the caller.
// The size tested is that of the caller's list, so entries already in it count too.
constexpr int kMaxErrors = 50;

// The order must follow BandType: enumFromName casts the index to the enum, and bandTypeName and
// serializeTemplate index by the enum's value. Index 3 is "MasterData" because
// BandType::MasterData is 3. The two alignment tables below depend on HAlign and VAlign in the
// same way.
const char *const kBandNames[] = { "ReportTitle",  "PageHeader", "ColumnHeader", "MasterData",
                                   "MasterFooter", "PageFooter", "ReportSummary" };
const char *const kHAlignNames[] = { "left", "center", "right", "justify" };
const char *const kVAlignNames[] = { "top", "center", "bottom" };

// The index of the matching name becomes the enum value, so "masterdata" gives
// BandType::MasterData. With no match, out keeps its value, and callers rely on that to keep their
// default.
template<typename E, size_t N>
bool enumFromName(const QString &name, const char *const (&names)[N], E &out)
{
    for (size_t i = 0; i < N; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// A pull parser for one pass over one document. Each read method is called with m_xml standing on
// a start element, takes the attributes first, since they are gone once the parser moves on, and
// leaves m_xml on the matching end element. Values that are missing or bad fall back to the
// defaults in the model structs.
class Reader
{
public:
    // Emptiness is worked out from the bytes, because a blank file also puts the parser in an
    // error state and would otherwise be reported as a markup error.
    Reader(const QByteArray &xml, const QString &fileName, QStringList &errors)
        : m_xml(xml)
        , m_empty(xml.trimmed().isEmpty())
        , m_file(fileName)
        , m_errors(errors)
    {
    }

    ReportTemplate read()
    {
        ReportTemplate t;
        t.bands.clear();
        if (!m_xml.readNextStartElement()) {
            fail(m_xml.hasError() && !m_empty ? xmlError()
                                              : QStringLiteral("файл пуст, шаблона в нём нет"));
            return t;
        }
        // With a foreign root nothing below it is looked at; the caller gets a default page, no
        // bands and one error.
        if (m_xml.name() != QLatin1String("report")) {
            fail(QStringLiteral("это не шаблон отчёта: корневой элемент <%1> вместо <report>")
                     .arg(m_xml.name().toString()));
            return t;
        }
        readVersion();
        // The loop ends at the end of the root or at a markup error. Each branch must consume its
        // whole element: if readPage stopped before its end tag, the next call would meet that
        // tag, return false and leave all the bands unread.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("page"))
                readPage(t.page);
            else if (m_xml.name() == QLatin1String("band"))
                readBand(t);
            else
                skipUnknown();
        }
        // The parser reports an error and the end of the root alike by returning false, so the two
        // are told apart here. What was read before the error stays in t, including a band cut off
        // halfway with the objects it had.
        if (m_xml.hasError())
            fail(xmlError());
        return t;
    }

private:
    // The line number is where the parser stands now, so a problem has to be reported before
    // moving on to the next element.
    void fail(const QString &text)
    {
        if (m_errors.size() < kMaxErrors)
            m_errors.append(
                QStringLiteral("%1:%2: %3").arg(m_file).arg(m_xml.lineNumber()).arg(text));
    }

    QString xmlError() const
    {
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return QStringLiteral("файл обрывается, не дочитан до конца");
        return QStringLiteral("ошибка разметки XML (%1)").arg(m_xml.errorString());
    }

    // The name is put in the message before the skip, which moves the parser to the end tag and
    // passes over all nested elements.
    void skipUnknown()
    {
        fail(QStringLiteral("неизвестный элемент <%1> пропущен").arg(m_xml.name().toString()));
        m_xml.skipCurrentElement();
    }

    // Must run while the parser is still on the root's start tag. A missing version and one that
    // is not an integer get the same message; neither stops the reading.
    void readVersion()
    {
        const QString v = m_xml.attributes().value(QLatin1String("version")).toString();
        bool ok = false;
        const int version = v.toInt(&ok);
        if (!ok)
            fail(QStringLiteral("не указана версия формата"));
        else if (version != kFormatVersion)
            fail(QStringLiteral("неизвестная версия формата %1 (поддерживается %2), прочитано, что "
                                "удалось")
                     .arg(v)
                     .arg(kFormatVersion));
    }

    // A missing attribute gives def silently, an unreadable one gives def with an error, and one
    // outside min..max, both ends allowed, is moved to the nearer end with an error. A lineWidth
    // of "-1" becomes 0, while "0,5" gives the default, since only a point is accepted as the
    // decimal mark.
    double number(const QString &attr, double def, double min, double max)
    {
        const QStringView s = m_xml.attributes().value(attr);
        if (s.isNull())
            return def;
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            fail(QStringLiteral("значение %1=\"%2\" не число").arg(attr, s.toString()));
            return def;
        }
        if (v < min || v > max) {
            fail(QStringLiteral("значение %1=%2 вне пределов %3..%4")
                     .arg(attr, s.toString())
                     .arg(min)
                     .arg(max));
            return qBound(min, v, max);
        }
        return v;
    }

    // A present attribute is true only for "1" or "true" in any case; any other text, such as "0"
    // or "yes", is false and gives no error.
    bool flag(const QString &attr, bool def)
    {
        const QStringView s = m_xml.attributes().value(attr);
        if (s.isNull())
            return def;
        return s == QLatin1String("1")
            || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }

    QString text(const QString &attr, const QString &def = {})
    {
        const QStringView s = m_xml.attributes().value(attr);
        return s.isNull() ? def : s.toString();
    }

    // A colour that can't be read is reported and def is kept, so the object is still loaded.
    QColor color(const QString &attr, const QColor &def)
    {
        const QStringView s = m_xml.attributes().value(attr);
        if (s.isNull())
            return def;
        const QColor c = QColor::fromString(s);
        if (!c.isValid()) {
            fail(QStringLiteral("цвет %1=\"%2\" не распознан").arg(attr, s.toString()));
            return def;
        }
        return c;
    }

    // Each default is the value p already holds, so a repeated page element changes only the
    // measures it names; the orientation is set anew each time.
    void readPage(PageSettings &p)
    {
        p.width = number(QStringLiteral("width"), p.width, limits::PageMin, limits::PageMax);
        p.height = number(QStringLiteral("height"), p.height, limits::PageMin, limits::PageMax);
        // Only the exact lower-case word turns the page; a missing or different value means
        // portrait. Width and height are stored for portrait either way and are not swapped here.
        p.landscape = text(QStringLiteral("orientation")) == QLatin1String("landscape");
        p.marginLeft = number(QStringLiteral("left"), p.marginLeft, 0, limits::MarginMax);
        p.marginTop = number(QStringLiteral("top"), p.marginTop, 0, limits::MarginMax);
        p.marginRight = number(QStringLiteral("right"), p.marginRight, 0, limits::MarginMax);
        p.marginBottom = number(QStringLiteral("bottom"), p.marginBottom, 0, limits::MarginMax);
        m_xml.skipCurrentElement();
    }

    // A band of unknown type is still read to its end, so that the parser reaches the right place
    // and problems inside it are reported; it is dropped only after the loop. Its objects count
    // towards kMaxObjects all the same.
    void readBand(ReportTemplate &t)
    {
        Band b;
        const QString type = text(QStringLiteral("type"));
        bool known = enumFromName(type, kBandNames, b.type);
        if (!known)
            fail(QStringLiteral("неизвестный тип полосы \"%1\", полоса пропущена").arg(type));
        b.name = text(QStringLiteral("name"));
        b.height = number(QStringLiteral("height"), b.height, 0, limits::SizeMax);
        b.dataset = text(QStringLiteral("dataset"));
        b.printOnFirstPage = flag(QStringLiteral("onFirstPage"), true);
        b.printOnLastPage = flag(QStringLiteral("onLastPage"), true);
        // All the band's attributes must have been taken by now, since this call moves the parser
        // to the first child.
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            ObjectType kind;
            if (name == QLatin1String("text"))
                kind = ObjectType::Text;
            else if (name == QLatin1String("line"))
                kind = ObjectType::Line;
            else if (name == QLatin1String("rect"))
                kind = ObjectType::Rect;
            else {
                skipUnknown();
                continue;
            }
            // Each object over the limit is skipped whole and adds its own message, until fail
            // stops accepting them.
            if (m_objects >= kMaxObjects) {
                fail(QStringLiteral("слишком много объектов, остальные пропущены"));
                m_xml.skipCurrentElement();
                continue;
            }
            ++m_objects;
            b.objects.append(readObject(kind));
        }
        if (!known)
            return;
        if (t.bands.size() >= kMaxBands) {
            fail(QStringLiteral("слишком много полос, остальные пропущены"));
            return;
        }
        t.bands.append(b);
    }

    // Starts from a default ReportObject, and those defaults must stay the ones writeObject
    // compares with, because it leaves out values equal to them. A lineWidth of 0.2 is not written
    // and comes back as 0.2 from here.
    ReportObject readObject(ObjectType kind)
    {
        ReportObject o;
        o.type = kind;
        o.name = text(QStringLiteral("name"));
        o.stretch = flag(QStringLiteral("stretch"), false);
        // The two ends are kept as given, so width or height may be negative. From x1=50 to x2=10
        // the rect has left 50 and width -40, and writeObject gets 50 and 10 back from left() and
        // right().
        if (kind == ObjectType::Line) {
            const double x1 = number(QStringLiteral("x1"), 0, -limits::CoordMax, limits::CoordMax);
            const double y1 = number(QStringLiteral("y1"), 0, -limits::CoordMax, limits::CoordMax);
            const double x2 = number(QStringLiteral("x2"), 0, -limits::CoordMax, limits::CoordMax);
            const double y2 = number(QStringLiteral("y2"), 0, -limits::CoordMax, limits::CoordMax);
            o.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        } else {
            o.rect = QRectF(number(QStringLiteral("x"), 0, -limits::CoordMax, limits::CoordMax),
                            number(QStringLiteral("y"), 0, -limits::CoordMax, limits::CoordMax),
                            number(QStringLiteral("w"), 20, 0, limits::SizeMax),
                            number(QStringLiteral("h"), 5, 0, limits::SizeMax));
        }
        o.lineWidth = number(QStringLiteral("lineWidth"), o.lineWidth, 0, limits::LineWidthMax);
        o.frameColor = color(QStringLiteral("frameColor"), o.frameColor);
        o.fill = color(QStringLiteral("fill"), o.fill);
        if (kind == ObjectType::Text) {
            o.font.family = text(QStringLiteral("font"), o.font.family);
            o.font.size = number(QStringLiteral("size"), o.font.size, limits::FontSizeMin,
                                 limits::FontSizeMax);
            o.font.bold = flag(QStringLiteral("bold"), false);
            o.font.italic = flag(QStringLiteral("italic"), false);
            o.font.underline = flag(QStringLiteral("underline"), false);
            o.textColor = color(QStringLiteral("color"), o.textColor);
            readAlign(o);
            o.wordWrap = flag(QStringLiteral("wrap"), false);
            o.shrinkToFit = flag(QStringLiteral("shrink"), false);
            readFrame(QStringLiteral("frameLeft"), o.frameLeft);
            readFrame(QStringLiteral("frameTop"), o.frameTop);
            readFrame(QStringLiteral("frameRight"), o.frameRight);
            readFrame(QStringLiteral("frameBottom"), o.frameBottom);
            readFormat(o.format);
            // This moves to the end tag, so it comes after every attribute. Text inside nested
            // elements is dropped and the text around them kept: a<b>x</b>c gives "ac".
            o.text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else {
            m_xml.skipCurrentElement();
        }
        return o;
    }

    // A missing or empty attribute leaves left and top without an error; an unknown word leaves
    // them too, but is reported.
    void readAlign(ReportObject &o)
    {
        const QString h = text(QStringLiteral("align"));
        if (!h.isEmpty() && !enumFromName(h, kHAlignNames, o.hAlign))
            fail(QStringLiteral("неизвестное выравнивание \"%1\"").arg(h));
        const QString v = text(QStringLiteral("valign"));
        if (!v.isEmpty() && !enumFromName(v, kVAlignNames, o.vAlign))
            fail(QStringLiteral("неизвестное выравнивание \"%1\"").arg(v));
    }

    // The attribute's presence makes the side visible, whatever its value: "0" gives a visible
    // side of width 0, and an unreadable number gives one of the default 0.2 mm.
    void readFrame(const QString &attr, FrameSide &side)
    {
        if (m_xml.attributes().value(attr).isNull())
            return;
        side.visible = true;
        side.width = number(attr, side.width, 0, limits::LineWidthMax);
    }

    // A format that is not recognised leaves f as it was. The decimal point has its own attribute
    // and is taken only when it is exactly one character; any other length is ignored without an
    // error.
    void readFormat(DisplayFormat &f)
    {
        const QString s = text(QStringLiteral("format"));
        if (!s.isEmpty() && !parseDisplayFormat(s, f))
            fail(QStringLiteral("формат \"%1\" не распознан").arg(s));
        const QString point = text(QStringLiteral("decimalPoint"));
        if (point.size() == 1)
            f.decimalPoint = point.at(0);
    }

    QXmlStreamReader m_xml;
    bool m_empty;
    QString m_file;
    // The caller's list, which must outlive the reader; entries are added and earlier ones stay.
    QStringList &m_errors;
    int m_objects = 0;
};

// Ten significant digits hide binary noise, so 25.400000000000002 is written as 25.4. The decimal
// mark is a point in any locale, as number() expects.
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

// A text read from a file in an odd encoding can hold what XML cannot (lone surrogates, control
// characters); Qt's writer then emits broken markup, and the saved template would not load again.
QString xmlSafe(const QString &s)
{
    QString out = s;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        // A high surrogate followed by a low one is a single valid character, so both halves are
        // stepped over; tested alone, each would be replaced.
        if (QChar::isHighSurrogate(c) && i + 1 < out.size()
            && QChar::isLowSurrogate(out.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        const bool allowed = c == u'\t' || c == u'\n' || c == u'\r'
            || (c >= 0x20 && !QChar::isSurrogate(c) && c != 0xFFFE && c != 0xFFFF);
        if (!allowed)
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// A hidden side leaves no attribute, which readFrame takes as not visible. Its width is not kept
// and is the default again after loading.
void writeFrame(QXmlStreamWriter &w, const char *attr, const FrameSide &side)
{
    if (side.visible)
        w.writeAttribute(QLatin1String(attr), num(side.width));
}

// The writer accepts attributes only directly after the start tag, so they all come before
// writeCharacters. The attribute names must match those in readObject.
void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    const ReportObject def;
    static const char *const kinds[] = { "text", "line", "rect" };
    w.writeStartElement(QLatin1String(kinds[int(o.type)]));
    if (!o.name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), xmlSafe(o.name));
    if (o.type == ObjectType::Line) {
        w.writeAttribute(QStringLiteral("x1"), num(o.rect.left()));
        w.writeAttribute(QStringLiteral("y1"), num(o.rect.top()));
        w.writeAttribute(QStringLiteral("x2"), num(o.rect.right()));
        w.writeAttribute(QStringLiteral("y2"), num(o.rect.bottom()));
    } else {
        w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
        w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
        w.writeAttribute(QStringLiteral("w"), num(o.rect.width()));
        w.writeAttribute(QStringLiteral("h"), num(o.rect.height()));
    }
    if (o.stretch)
        w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("1"));
    if (o.lineWidth != def.lineWidth)
        w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidth));
    // The form with alpha is needed to keep partly transparent colours, and QColor::fromString
    // reads it back.
    if (o.frameColor != def.frameColor)
        w.writeAttribute(QStringLiteral("frameColor"), o.frameColor.name(QColor::HexArgb));
    if (o.fill != def.fill)
        w.writeAttribute(QStringLiteral("fill"), o.fill.name(QColor::HexArgb));
    // Lines and rectangles end here; font, alignment, format and text set on them are not saved,
    // just as readObject does not read them.
    if (o.type != ObjectType::Text) {
        w.writeEndElement();
        return;
    }
    w.writeAttribute(QStringLiteral("font"), xmlSafe(o.font.family));
    w.writeAttribute(QStringLiteral("size"), num(o.font.size));
    if (o.font.bold)
        w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
    if (o.font.italic)
        w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
    if (o.font.underline)
        w.writeAttribute(QStringLiteral("underline"), QStringLiteral("1"));
    if (o.textColor != def.textColor)
        w.writeAttribute(QStringLiteral("color"), o.textColor.name(QColor::HexArgb));
    w.writeAttribute(QStringLiteral("align"), QLatin1String(kHAlignNames[int(o.hAlign)]));
    w.writeAttribute(QStringLiteral("valign"), QLatin1String(kVAlignNames[int(o.vAlign)]));
    if (o.wordWrap)
        w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
    if (o.shrinkToFit)
        w.writeAttribute(QStringLiteral("shrink"), QStringLiteral("1"));
    writeFrame(w, "frameLeft", o.frameLeft);
    writeFrame(w, "frameTop", o.frameTop);
    writeFrame(w, "frameRight", o.frameRight);
    writeFrame(w, "frameBottom", o.frameBottom);
    // DisplayFormat::None gives an empty string and so no attribute. Settings the current kind
    // does not use, such as a date pattern under Number, are not saved.
    const QString fmt = displayFormatToString(o.format);
    if (!fmt.isEmpty())
        w.writeAttribute(QStringLiteral("format"), xmlSafe(fmt));
    if (o.format.decimalPoint != def.format.decimalPoint)
        w.writeAttribute(QStringLiteral("decimalPoint"), xmlSafe(QString(o.format.decimalPoint)));
    w.writeCharacters(xmlSafe(o.text));
    w.writeEndElement();
}

} // namespace

// Works on a local copy, so out is untouched when the result is false. The decimal point is
// carried over from out because the format string has no place for it.
bool parseDisplayFormat(const QString &text, DisplayFormat &out)
{
    DisplayFormat f;
    f.decimalPoint = out.decimalPoint;
    if (text.isEmpty()) {
        out = f;
        return true;
    }
    if (text.startsWith(QLatin1String("D:"))) {
        f.kind = DisplayFormat::Date;
        f.datePattern = text.mid(2);
        if (f.datePattern.isEmpty())
            return false;
        out = f;
        return true;
    }
    if (!text.startsWith(QLatin1Char('N')))
        return false;
    QString rest = text.mid(1);
    // "N2G" leaves "2G" here, then grouping is set and "2" is left as the number of decimals. "N"
    // and "NG" leave nothing to convert and are refused.
    if (rest.endsWith(QLatin1Char('G'))) {
        f.grouping = true;
        rest.chop(1);
    }
    bool ok = false;
    f.decimals = rest.toInt(&ok);
    if (!ok || f.decimals < 0 || f.decimals > limits::DecimalsMax)
        return false;
    f.kind = DisplayFormat::Number;
    out = f;
    return true;
}

// The reverse of parseDisplayFormat: Number with 3 decimals and grouping gives "N3G". The decimal
// point is not part of the text, so writeObject saves it separately.
QString displayFormatToString(const DisplayFormat &f)
{
    switch (f.kind) {
    case DisplayFormat::Number:
        return QStringLiteral("N%1%2")
            .arg(f.decimals)
            .arg(f.grouping ? QStringLiteral("G") : QString());
    case DisplayFormat::Date:
        return QStringLiteral("D:") + f.datePattern;
    case DisplayFormat::None:
        break;
    }
    return {};
}

QString bandTypeName(BandType type)
{
    return QLatin1String(kBandNames[int(type)]);
}

ReportTemplate parseTemplate(const QByteArray &xml, const QString &fileName, QStringList &errors)
{
    return Reader(xml, fileName, errors).read();
}

// The counterpart of Reader: the page comes first, then the bands in their list order, which is
// the order they load in.
QByteArray serializeTemplate(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QString::number(kFormatVersion));
    const PageSettings &p = report.page;
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(p.width));
    w.writeAttribute(QStringLiteral("height"), num(p.height));
    w.writeAttribute(QStringLiteral("orientation"),
                     p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), num(p.marginLeft));
    w.writeAttribute(QStringLiteral("top"), num(p.marginTop));
    w.writeAttribute(QStringLiteral("right"), num(p.marginRight));
    w.writeAttribute(QStringLiteral("bottom"), num(p.marginBottom));
    w.writeEndElement();
    for (const Band &b : report.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), QLatin1String(kBandNames[int(b.type)]));
        if (!b.name.isEmpty())
            w.writeAttribute(QStringLiteral("name"), xmlSafe(b.name));
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataset.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), xmlSafe(b.dataset));
        // Written only when false, since readBand takes a missing flag as true.
        if (!b.printOnFirstPage)
            w.writeAttribute(QStringLiteral("onFirstPage"), QStringLiteral("0"));
        if (!b.printOnLastPage)
            w.writeAttribute(QStringLiteral("onLastPage"), QStringLiteral("0"));
        for (const ReportObject &o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The whole XML is built in memory before saveBytes is called. EngineError carries the path and
// the system's reason.
void saveTemplateFile(const ReportTemplate &report, const QString &path)
{
    if (const auto failure = saveBytes(path, serializeTemplate(report)))
        throw EngineError(
            QStringLiteral("Не удалось сохранить шаблон %1: %2").arg(path, failure->reason));
}

} // namespace fr
