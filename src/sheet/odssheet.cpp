/*
 * Reads tables out of content.xml as a stream of XML tokens, without building a document tree. The
 * constructor makes one pass to collect the sheet names; each read() makes its own pass, counts
 * tables up to the wanted index and stops after it. Within a row, cellText() consumes a cell up to
 * its end tag, so the row loop goes on with the next cell. Empty cells and rows are only counted
 * until something follows them, which keeps trailing blank areas out of the Sheet.
 */
#include "sheet/odssheet.h"

#include "sheet/sheeterror.h"

namespace {

const QString contentPart = QStringLiteral("content.xml");

// A repeat count from an attribute. One that is missing, not a number, zero or negative counts as
// 1, so the element itself is not lost.
qsizetype repeatOf(const QXmlStreamAttributes &attributes, QStringView name)
{
    const QStringView text = XmlPart::attribute(attributes, name);
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const qsizetype n = text.toLongLong(&ok);
    return ok && n > 0 ? n : 1;
}

[[noreturn]] void tooManyRows()
{
    throw SheetError(QStringLiteral("В таблице больше %1 строк.").arg(SheetLimits::maxRows));
}

[[noreturn]] void tooManyColumns()
{
    throw SheetError(QStringLiteral("В таблице больше %1 столбцов: это не список выплат.")
                         .arg(SheetLimits::maxColumns));
}

// The paragraphs of a cell as one text: <text:s c="3"/> is three blanks, a tab and a line
// break are themselves, paragraphs join with a line break.
QString cellText(XmlPart &part)
{
    // The reader must stand on the cell's start tag; on return it stands on the matching kind of
    // end tag.
    QXmlStreamReader &xml = part.xml();
    QString text;
    int paragraphs = 0;
    for (;;) {
        const auto token = part.next();
        if (token == QXmlStreamReader::EndElement
            && (part.local() == u"table-cell" || part.local() == u"covered-table-cell"))
            return text;
        if (token == QXmlStreamReader::EndDocument)
            part.damaged();
        if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            // The first paragraph only raises the counter; each later one puts a line break before
            // its text.
            if (part.local() == u"p" && paragraphs++ > 0)
                text += u'\n';
            else if (part.local() == u"s")
                text += QString(std::min<qsizetype>(repeatOf(xml.attributes(), u"c"), 1024),
                                u' ');
            else if (part.local() == u"tab")
                text += u'\t';
            else if (part.local() == u"line-break")
                text += u'\n';
            else if (part.local() == u"annotation")
                xml.skipCurrentElement();
        }
        if (text.size() > SheetLimits::maxCellChars)
            throw SheetError(QStringLiteral("В таблице есть ячейка длиннее %1 знаков: это не "
                                            "список выплат.")
                                 .arg(SheetLimits::maxCellChars));
    }
}

} // namespace

OdsSheet::OdsSheet(const QString &path)
    : m_zip(path, QStringLiteral("таблица OpenDocument (.ods)"))
{
    XmlPart part(m_zip, contentPart);
    while (part.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader &xml = part.xml();
        if (xml.isStartElement() && part.local() == u"table") {
            m_names += XmlPart::attribute(xml.attributes(), u"name").toString();
            // Skipping still checks every token through next(): no limit is bypassed.
            int open = 1;
            while (open > 0) {
                const auto token = part.next();
                if (token == QXmlStreamReader::StartElement)
                    ++open;
                else if (token == QXmlStreamReader::EndElement)
                    --open;
                else if (token == QXmlStreamReader::EndDocument)
                    part.damaged();
            }
        }
    }
    if (m_names.isEmpty())
        throw SheetError(QStringLiteral("В файле нет ни одного листа."));
}

// Counts the digits behind the first comma or point that follows a digit. "1 234,50" gives 2; "17
// р." gives 0, as no digit follows the point.
int OdsSheet::decimalsShown(QStringView text)
{
    int digits = 0, after = -1;
    for (const QChar c : text) {
        if (c.isDigit()) {
            ++digits;
            if (after >= 0)
                ++after;
        } else if ((c == u',' || c == u'.') && digits > 0 && after < 0) {
            after = 0;
        }
    }
    if (digits == 0)
        return -1;
    // Without a decimal mark after is still -1, which would tell the caller that no digits were
    // shown.
    return std::max(after, 0);
}

Sheet OdsSheet::read(int index, const SheetProgress &progress, qsizetype rowLimit)
{
    Sheet sheet;
    // An index past the last table gives an empty name and, as no table matches it, no rows.
    sheet.name = m_names.value(index);
    XmlPart part(m_zip, contentPart);
    int table = -1;
    qsizetype pendingRows = 0; // empty rows not yet put in, waiting for a row with something
    qsizetype cells = 0;
    while (part.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader &xml = part.xml();
        if (!xml.isStartElement())
            continue;
        if (part.local() == u"table") {
            // The wanted table is finished, so the rest of the document is not read.
            if (++table > index)
                break;
            continue;
        }
        if (table != index || part.local() != u"table-row")
            continue;
        if (rowLimit >= 0 && sheet.rows.size() >= rowLimit)
            break;
        const qsizetype rowRepeat = repeatOf(xml.attributes(), u"number-rows-repeated");
        SheetRow row;
        qsizetype pendingCells = 0;
        for (;;) {
            const auto token = part.next();
            if (token == QXmlStreamReader::EndElement && part.local() == u"table-row")
                break;
            if (token == QXmlStreamReader::EndDocument)
                part.damaged();
            if (token != QXmlStreamReader::StartElement
                || (part.local() != u"table-cell" && part.local() != u"covered-table-cell"))
                continue;
            // Taken before cellText() moves the reader on to the end tag, which has no attributes.
            const QXmlStreamAttributes attributes = xml.attributes();
            const qsizetype repeat = repeatOf(attributes, u"number-columns-repeated");
            const QStringView type = XmlPart::attribute(attributes, u"value-type");
            const QStringView value = XmlPart::attribute(attributes, u"value");
            SheetCell cell;
            cell.text = cellText(part);
            // The number comes from the value attribute; the shown text serves only to count
            // decimals and is then cleared, as SheetCell expects. Other types, dates among them,
            // stay as the text shown.
            if (type == u"float" || type == u"currency" || type == u"percentage") {
                bool ok = false;
                cell.number = value.toDouble(&ok);
                if (!ok)
                    part.damaged();
                cell.isNumber = true;
                cell.decimals = decimalsShown(cell.text);
                cell.text.clear();
            }
            if (!cell.isNumber && cell.text.isEmpty()) {
                pendingCells += repeat;
                continue;
            }
            // Tested before the row grows, so a huge repeat count allocates nothing.
            if (row.size() + pendingCells + repeat > SheetLimits::maxColumns)
                tooManyColumns();
            // Puts in the blanks held back so far: after one cell and an empty one repeated 3
            // times the row has 4 cells, and the next value lands in the fifth.
            row.resize(row.size() + pendingCells);
            pendingCells = 0;
            for (qsizetype i = 0; i < repeat; ++i)
                row += cell;
            // Counts cell elements with content, a repeated one once, and reports on every 4096th.
            if (progress && ++cells % 4096 == 0 && !progress(part.packedRead(), part.packedSize()))
                throw SheetCancelled();
        }
        // Blank rows are held back like blank cells. Those after the last filled row are never
        // added and do not count towards the limit.
        if (row.isEmpty()) {
            pendingRows += rowRepeat;
            continue;
        }
        if (sheet.rows.size() + pendingRows + rowRepeat > SheetLimits::maxRows)
            tooManyRows();
        sheet.rows.resize(sheet.rows.size() + pendingRows);
        pendingRows = 0;
        for (qsizetype i = 0; i < rowRepeat; ++i)
            sheet.rows += row;
    }
    // With a limit of 5 and 4 rows in, a row repeated 3 times makes 7, cut back to 5 here.
    if (rowLimit >= 0 && sheet.rows.size() > rowLimit)
        sheet.rows.resize(rowLimit); // a repeated row may have gone past
    return sheet;
}
