#include "sheet/xlsxsheet.h"

#include "sheet/sheeterror.h"

#include <QHash>

namespace {

QString attr(QXmlStreamReader &xml, QLatin1StringView name)
{
    // Namespaced and plain attributes both: r:id is read by its local name.
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

int builtinDecimals(int id)
{
    switch (id) {
    case 1: case 3: case 37: case 38: case 41: case 42:
        return 0;
    case 2: case 4: case 39: case 40: case 43: case 44:
        return 2;
    default:
        return -1;
    }
}

QString partPath(QString target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

} // namespace

XlsxSheet::XlsxSheet(const QString &path) : m_zip(path, QStringLiteral("книга Excel (.xlsx)"))
{
    readWorkbook();
    readStrings();
    readStyles();
}

int XlsxSheet::decimalsOfFormat(QStringView code)
{
    bool quoted = false, afterPoint = false;
    int decimals = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped or padding character
        } else if (c == u'[') {
            while (i < code.size() && code[i] != u']')
                ++i;
        } else if (c == u';') {
            break;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (afterPoint && (c == u'0' || c == u'#' || c == u'?')) {
            ++decimals;
        } else if (c == u'E' || c == u'e' || c == u'@') {
            return -1;
        }
    }
    return decimals;
}

int XlsxSheet::columnOf(QStringView ref)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z'; ++i) {
        col = col * 26 + (ref[i].unicode() - u'A' + 1);
        if (col > 16384)
            return SheetLimits::maxColumns + 1;
    }
    return i == 0 ? -1 : col - 1;
}

void XlsxSheet::readWorkbook()
{
    QHash<QString, QString> targets;
    {
        XmlPart rels(m_zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
        while (rels.next() != QXmlStreamReader::EndDocument)
            if (rels.xml().isStartElement() && rels.xml().name() == u"Relationship")
                targets[attr(rels.xml(), QLatin1StringView("Id"))] =
                    attr(rels.xml(), QLatin1StringView("Target"));
    }
    XmlPart book(m_zip, QStringLiteral("xl/workbook.xml"));
    while (book.next() != QXmlStreamReader::EndDocument) {
        if (book.xml().isStartElement() && book.xml().name() == u"sheet") {
            const QString target = targets.value(attr(book.xml(), QLatin1StringView("id")));
            if (target.isEmpty())
                book.damaged();
            m_names += attr(book.xml(), QLatin1StringView("name"));
            m_parts += partPath(target);
        }
    }
    if (m_names.isEmpty())
        book.damaged();
}

void XlsxSheet::readStrings()
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!m_zip.has(part))
        return;
    XmlPart strings(m_zip, part);
    while (strings.next() != QXmlStreamReader::EndDocument) {
        if (!strings.xml().isStartElement())
            continue;
        if (strings.xml().name() == u"si") {
            m_strings += QString();
        } else if (strings.xml().name() == u"t" && !m_strings.isEmpty()) {
            m_strings.last() += strings.readText();
            if (m_strings.last().size() > SheetLimits::maxCellChars)
                throw SheetError(QStringLiteral("В таблице есть ячейка длиннее %1 знаков: это "
                                                "не список выплат.")
                                     .arg(SheetLimits::maxCellChars));
        } else if (strings.xml().name() == u"rPh") {
            strings.readText(); // a phonetic reading, not part of the text
        }
    }
}

void XlsxSheet::readStyles()
{
    const QString part = QStringLiteral("xl/styles.xml");
    if (!m_zip.has(part))
        return;
    QHash<int, int> custom;
    XmlPart styles(m_zip, part);
    bool inCellXfs = false;
    while (styles.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader &xml = styles.xml();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt") {
                custom[attr(xml, QLatin1StringView("numFmtId")).toInt()] =
                    decimalsOfFormat(attr(xml, QLatin1StringView("formatCode")));
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                const int id = attr(xml, QLatin1StringView("numFmtId")).toInt();
                m_styleDecimals += custom.contains(id) ? custom[id] : builtinDecimals(id);
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
}

Sheet XlsxSheet::read(int index, const SheetProgress &progress, qsizetype rowLimit)
{
    Sheet sheet;
    sheet.name = m_names.value(index);
    XmlPart part(m_zip, m_parts.value(index));
    SheetRow *row = nullptr;
    int nextCol = 0;
    qsizetype cells = 0;
    while (part.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader &xml = part.xml();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            if (sheet.rows.size() >= rowLimit && rowLimit >= 0)
                break;
            const QString r = attr(xml, QLatin1StringView("r"));
            const qsizetype number = r.isEmpty() ? sheet.rows.size() + 1 : r.toLongLong();
            if (number > SheetLimits::maxRows)
                throw SheetError(QStringLiteral("В таблице больше %1 строк.")
                                     .arg(SheetLimits::maxRows));
            if (number < sheet.rows.size() + 1)
                part.damaged();
            sheet.rows.resize(number);
            row = &sheet.rows.last();
            nextCol = 0;
        } else if (xml.name() == u"c" && row) {
            const QString ref = attr(xml, QLatin1StringView("r"));
            int col = ref.isEmpty() ? nextCol : columnOf(ref);
            if (col < 0)
                col = nextCol;
            if (col >= SheetLimits::maxColumns)
                throw SheetError(QStringLiteral("В таблице больше %1 столбцов: это не список "
                                                "выплат.")
                                     .arg(SheetLimits::maxColumns));
            nextCol = col + 1;
            const QString type = attr(xml, QLatin1StringView("t"));
            const int style = attr(xml, QLatin1StringView("s")).toInt();
            SheetCell cell;
            // The cell's value: <v>, or the text of an inline string.
            QString value;
            bool inlineText = false;
            for (;;) {
                const auto token = part.next();
                if (token == QXmlStreamReader::EndElement && xml.name() == u"c")
                    break;
                if (token == QXmlStreamReader::EndDocument)
                    part.damaged();
                if (token != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"v") {
                    value = part.readText();
                } else if (xml.name() == u"t") {
                    value += part.readText();
                    inlineText = true;
                }
            }
            if (type == u"s") {
                bool ok = false;
                const int i = value.toInt(&ok);
                if (!ok || i < 0 || i >= m_strings.size())
                    part.damaged();
                cell.text = m_strings[i];
            } else if (type == u"str" || type == u"inlineStr" || type == u"e" || inlineText
                       || type == u"d") {
                cell.text = value;
            } else if (type == u"b") {
                cell.text = value == u"1" ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
            } else if (!value.isEmpty()) {
                bool ok = false;
                cell.number = value.toDouble(&ok);
                if (!ok)
                    part.damaged();
                cell.isNumber = true;
                cell.decimals = m_styleDecimals.value(style, -1);
            }
            if (row->size() <= col)
                row->resize(col + 1);
            (*row)[col] = std::move(cell);
            if (progress && ++cells % 4096 == 0 && !progress(part.packedRead(), part.packedSize()))
                throw SheetCancelled();
        }
    }
    if (rowLimit >= 0 && sheet.rows.size() > rowLimit)
        sheet.rows.resize(rowLimit);
    return sheet;
}
