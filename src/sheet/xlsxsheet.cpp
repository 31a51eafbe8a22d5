/*
 * Reads an .xlsx workbook, a zip of XML parts. The constructor loads what cells refer to by index:
 * sheet names with their parts, shared strings and the decimals of each cell style. Reading a
 * sheet then goes one of two ways: as a single stream, or, for a large sheet wanted whole, in
 * pieces parsed by several threads. Both use readRows to make numbered rows and putRows to set
 * them in place. The tables are not changed after construction, so the threads read them without a
 * lock.
 */
#include "sheet/xlsxsheet.h"

#include "sheet/sheeterror.h"

#include <QHash>
#include <QThread>
#include <cstring>
#include <memory>
#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace {

// Built-in formats are used by id, without a format code in the styles part, so their decimals
// come from this table. -1 means unknown, and amountText then goes by the number itself.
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

// A relationship's target is relative to the workbook's folder or, with a leading slash, to the
// root of the archive: "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
// "xl/worksheets/sheet1.xml".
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

// Counts the digit places after the point in the first section of a format code; -1 means that it
// sets no fixed number of decimals. "#,##0.00" gives 2 and "0" gives 0, while "0.00E+00", "@" and
// "General", at its first "e", give -1.
int XlsxSheet::decimalsOfFormat(QStringView code)
{
    bool quoted = false, afterPoint = false;
    int decimals = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            // Quoted text is passed over whole, so a point, zero or "e" in a currency or unit name
            // does not count.
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped or padding character
        } else if (c == u'[') {
            // Skips colours, conditions and locale marks; otherwise the "e" of "[Red]" would read
            // as an exponent.
            while (i < code.size() && code[i] != u']')
                ++i;
        } else if (c == u';') {
            // The sections after the first are for other values, such as negative ones, and would
            // add their places to the count.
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

// Turns the letters of a reference into an index from 0, as a base-26 number with digits 1 to 26:
// "A1" gives 0, and "AB7" gives 1 * 26 + 2 - 1 = 27. Without leading capital letters the result is
// -1, which readRows takes as the next column.
int XlsxSheet::columnOf(QStringView ref)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z'; ++i) {
        col = col * 26 + (ref[i].unicode() - u'A' + 1);
        // Stops before a long run of letters can overflow the int, and returns an index that
        // readRows is sure to refuse as too wide.
        if (col > 16384)
            return SheetLimits::maxColumns + 1;
    }
    return i == 0 ? -1 : col - 1;
}

// A sheet does not name its part directly: it gives a relationship id, which the rels part maps to
// a target. The targets must therefore be read first.
void XlsxSheet::readWorkbook()
{
    QHash<QString, QString> targets;
    {
        XmlPart rels(m_zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
        while (rels.next() != QXmlStreamReader::EndDocument)
            if (rels.xml().isStartElement() && rels.local() == u"Relationship")
                targets[XmlPart::attribute(rels.xml().attributes(), u"Id").toString()] =
                    XmlPart::attribute(rels.xml().attributes(), u"Target").toString();
    }
    XmlPart book(m_zip, QStringLiteral("xl/workbook.xml"));
    while (book.next() != QXmlStreamReader::EndDocument) {
        if (book.xml().isStartElement() && book.local() == u"sheet") {
            // An id without a target is refused here, so each sheet listed has a part name to
            // open.
            const QString target = targets.value(XmlPart::attribute(book.xml().attributes(), u"id").toString());
            if (target.isEmpty())
                book.damaged();
            m_names += XmlPart::attribute(book.xml().attributes(), u"name").toString();
            // m_names and m_parts grow together; read uses one index for both.
            m_parts += partPath(target);
        }
    }
    if (m_names.isEmpty())
        book.damaged();
}

// Fills m_strings in file order, as cells refer to a shared string by its position. The part may
// be absent; the list then stays empty, and a cell that refers to it is reported as damage.
void XlsxSheet::readStrings()
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!m_zip.has(part))
        return;
    XmlPart strings(m_zip, part);
    while (strings.next() != QXmlStreamReader::EndDocument) {
        if (!strings.xml().isStartElement())
            continue;
        if (strings.local() == u"si") {
            // Each item gets its entry at once, even if no text follows; leaving out an empty one
            // would shift all the later indexes.
            m_strings += QString();
        } else if (strings.local() == u"t" && !m_strings.isEmpty()) {
            // Appended, because a text with mixed formatting is split into several <t> runs within
            // one item.
            m_strings.last() += strings.readText();
            if (m_strings.last().size() > SheetLimits::maxCellChars)
                throw SheetError(QStringLiteral("В таблице есть ячейка длиннее %1 знаков: это "
                                                "не список выплат.")
                                     .arg(SheetLimits::maxCellChars));
        } else if (strings.local() == u"rPh") {
            strings.readText(); // a phonetic reading, not part of the text
        }
    }
}

// Builds m_styleDecimals, where entry n holds the decimals of the n-th <xf> in cellXfs, the list
// that a cell's s attribute points into.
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
            if (styles.local() == u"numFmt") {
                custom[XmlPart::attribute(xml.attributes(), u"numFmtId").toString().toInt()] =
                    decimalsOfFormat(XmlPart::attribute(xml.attributes(), u"formatCode").toString());
            } else if (styles.local() == u"cellXfs") {
                // Other lists in this part hold <xf> elements too; counting those would shift the
                // indexes.
                inCellXfs = true;
            } else if (inCellXfs && styles.local() == u"xf") {
                const int id = XmlPart::attribute(xml.attributes(), u"numFmtId").toString().toInt();
                // A format spelled out in the file goes before the built-in table. This relies on
                // the numFmt elements standing ahead of cellXfs, as the format orders them.
                m_styleDecimals += custom.contains(id) ? custom[id] : builtinDecimals(id);
            }
        } else if (xml.isEndElement() && styles.local() == u"cellXfs") {
            inCellXfs = false;
        }
    }
}

namespace {

// A worker's share of a sheet: whole <row> elements, found by their start tags.
constexpr qsizetype parallelMinBytes = 16 << 20;

[[noreturn]] void tooManyRows()
{
    throw SheetError(QStringLiteral("В таблице больше %1 строк.").arg(SheetLimits::maxRows));
}

} // namespace

// Rows as read, each with the number its r attribute gives (-1 where it gives none), so that
// pieces read apart are put together by number.
struct XlsxSheet::NumberedRow
{
    qsizetype number;
    SheetRow row;
};

// Appends one entry to rows for each <row> and fills its cells. It changes only part and rows and
// reads the string and style tables, so workers can run it at once, each with its own part. goOn
// is asked from time to time, and false ends the reading with SheetCancelled.
void XlsxSheet::readRows(XmlPart &part, std::vector<NumberedRow> &rows, qsizetype rowLimit,
                         const std::function<bool()> &goOn) const
{
    SheetRow *row = nullptr;
    int nextCol = 0;
    qsizetype cells = 0;
    while (part.next() != QXmlStreamReader::EndDocument) {
        QXmlStreamReader &xml = part.xml();
        if (!xml.isStartElement())
            continue;
        const QStringView name = part.local();
        if (name == u"row") {
            // Counts the rows met, not their numbers; where numbers skip, read cuts the surplus
            // afterwards.
            if (rowLimit >= 0 && qsizetype(rows.size()) >= rowLimit)
                break;
            const QStringView r = XmlPart::attribute(xml.attributes(), u"r");
            bool ok = true;
            const qsizetype number = r.isEmpty() ? -1 : r.toLongLong(&ok);
            if (!ok || (!r.isEmpty() && number < 1))
                part.damaged();
            // Checks the stated number and the count, as rows without a number would pass the
            // first test. In a piece the count covers that piece alone, so putRows checks the
            // final position again.
            if (number > SheetLimits::maxRows
                || qsizetype(rows.size()) >= SheetLimits::maxRows)
                tooManyRows();
            rows.push_back({number, {}});
            // Points into the vector and is good only until the next push_back, after which it is
            // set anew.
            row = &rows.back().row;
            nextCol = 0;
        } else if (name == u"c" && row) {
            // One copy of the attributes a cell: each call of attributes() copies them all.
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView ref = XmlPart::attribute(attributes, u"r");
            // A cell without a reference stands right after the one before it: following C5, index
            // 2, it gets index 3.
            int col = ref.isEmpty() ? nextCol : columnOf(ref);
            if (col < 0)
                col = nextCol;
            // Checked before the row is widened to col + 1 cells, so one far reference cannot
            // claim much memory.
            if (col >= SheetLimits::maxColumns)
                throw SheetError(QStringLiteral("В таблице больше %1 столбцов: это не список "
                                                "выплат.")
                                     .arg(SheetLimits::maxColumns));
            nextCol = col + 1;
            // This view is still used after part.next() has moved on, so the copy of the
            // attributes has to live as long as the cell is being read.
            const QStringView type = XmlPart::attribute(attributes, u"t");
            const int style = XmlPart::attribute(attributes, u"s").toInt();
            SheetCell cell;
            // The cell's value: <v>, or the text of an inline string.
            QString value;
            bool inlineText = false;
            // Reads on to the cell's end tag. The end of the document is tested for as well, or a
            // cut-off cell would keep the loop running.
            for (;;) {
                const auto token = part.next();
                if (token == QXmlStreamReader::EndElement && part.local() == u"c")
                    break;
                if (token == QXmlStreamReader::EndDocument)
                    part.damaged();
                if (token != QXmlStreamReader::StartElement)
                    continue;
                if (part.local() == u"v") {
                    value = part.readText();
                } else if (part.local() == u"t") {
                    // Added to, not replaced, since an inline string may come in several runs.
                    value += part.readText();
                    inlineText = true;
                }
            }
            if (type == u"s") {
                bool ok = false;
                const int i = value.toInt(&ok);
                // The index comes from the file, so it is checked against the table before use.
                if (!ok || i < 0 || i >= m_strings.size())
                    part.damaged();
                cell.text = m_strings[i];
            } else if (type == u"str" || type == u"inlineStr" || type == u"e" || inlineText
                       || type == u"d") {
                // Formula results that are texts, error values and ISO dates stay texts.
                // inlineText also covers a cell that holds <t> but states no type.
                cell.text = std::move(value);
            } else if (type == u"b") {
                cell.text = value == u"1" ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
            } else if (!value.isEmpty()) {
                // No type, or one not listed above, means a number. A cell with a style but no
                // value does not come here and stays empty.
                bool ok = false;
                cell.number = value.toDouble(&ok);
                if (!ok)
                    part.damaged();
                cell.isNumber = true;
                // A cell without a style attribute reads as style 0, the first entry; an index
                // past the table gives -1, unknown.
                cell.decimals = m_styleDecimals.value(style, -1);
            }
            // Only widens the row: skipped columns become empty cells, and a reference back to an
            // earlier column does not cut off what was read.
            if (row->size() <= col)
                row->resize(col + 1);
            (*row)[col] = std::move(cell);
            // Asking every 4096 cells keeps cancelling prompt without a call for each cell.
            if (++cells % 4096 == 0 && !goOn())
                throw SheetCancelled();
        }
    }
}

// Moves rows into the sheet so that row number n lies at index n - 1. A row without a number
// follows the last one. Pieces must be given in sheet order, since their numbers continue from
// what is already there.
void XlsxSheet::putRows(std::vector<NumberedRow> &rows, Sheet &sheet, const XmlPart &part)
{
    for (NumberedRow &r : rows) {
        const qsizetype number = r.number < 0 ? sheet.rows.size() + 1 : r.number;
        // Also refuses a repeated number, which would otherwise overwrite or shift a row already
        // placed.
        if (number < sheet.rows.size() + 1)
            part.damaged(); // rows out of order
        if (number > SheetLimits::maxRows)
            tooManyRows();
        // Fills the gap with empty rows: with 3 rows present and number 7 next, the sheet grows to
        // 6 and the row lands at index 6.
        sheet.rows.resize(number - 1);
        sheet.rows.append(std::move(r.row));
    }
    rows.clear();
}

// Returns true with the sheet filled, or false when the layout does not suit cutting. False comes
// before any piece is started and leaves the sheet's rows untouched, but part is partly consumed,
// so the caller must open it again.
bool XlsxSheet::readInPieces(XmlPart &part, Sheet &sheet, const SheetProgress &progress)
{
    // QXmlStreamReader takes a fifth of a second a million cells: a long sheet's rows are
    // parsed on as many threads as the machine has, each piece starting as soon as it is
    // unpacked, and put in order at the end. The buffer is sized once, so the pieces' bytes stay
    // where the workers read them while the rest arrives.
    const qsizetype size = qsizetype(part.unpackedSize());
    // Left uninitialised to save filling it; only the first have bytes may be read.
    std::unique_ptr<char[]> xml(new char[size_t(size)]);
    qsizetype have = 0, start = -1;
    // Pieces of a couple of megabytes: a piece is parsed while the next ones unpack, and what is
    // still to parse when the last byte arrives is little.
    const int pieces = int(std::clamp<qsizetype>(size / (8 << 20), 1, 128));
    // The offsets where pieces begin: the first is just after the opening tag, and each later one
    // is at a row's start tag.
    QVector<qsizetype> cuts;

    // stop is raised by a failing worker, by a refused progress call or by finish, and the workers
    // watch it through goOn. done counts finished workers, failed ones included.
    std::atomic<bool> stop = false;
    std::atomic<int> done = 0;
    std::vector<std::vector<NumberedRow>> parts;
    // Room for every piece up front: the workers hold their places in these while more start.
    const size_t most = size_t(pieces) + size_t(std::max(1, QThread::idealThreadCount())) + 1;
    parts.reserve(most);
    // One slot per possible piece, at the same index as in parts. The loop below starts at most
    // pieces - 1 workers and the final split at most one per thread: with 12 pieces and 8 threads
    // that is 19, within the 21 reserved.
    std::vector<std::exception_ptr> errors(most);
    std::vector<std::thread> workers;
    const auto launch = [&](qsizetype from, qsizetype to) {
        const size_t i = parts.size();
        parts.emplace_back();
        workers.emplace_back([&, i, from, to] {
            try {
                // The cut-out rows are wrapped in a root element, so each piece is a complete XML
                // document by itself.
                const QByteArray piece = "<sheetData>"
                    + QByteArray::fromRawData(xml.get() + from, to - from) + "</sheetData>";
                XmlPart pieceXml(m_zip, piece);
                readRows(pieceXml, parts[i], -1, [&] { return !stop; });
            } catch (...) {
                // An exception must not leave the thread's function, so it is kept for the calling
                // thread, and the other workers are told to stop.
                errors[i] = std::current_exception();
                stop = true;
            }
            // Counted after a failure too; otherwise the waiting loop below would never end.
            ++done;
        });
    };
    // Every way out has to pass through a join, because the workers use local variables of this
    // function.
    const auto finish = [&] {
        stop = true;
        for (std::thread &w : workers)
            w.join();
    };

    try {
        QByteArray chunk;
        while (part.pull(chunk)) {
            std::memcpy(xml.get() + have, chunk.constData(), size_t(chunk.size()));
            have += chunk.size();
            const QByteArrayView seen(xml.get(), have);
            if (start < 0) {
                const qsizetype at = seen.indexOf("<sheetData>");
                // The opening tag may not have arrived yet; up to a megabyte is unpacked before
                // the search is given up.
                if (at < 0 && have < (1 << 20))
                    continue;
                if (at < 0 || seen.first(at).indexOf("<!") >= 0) {
                    finish();
                    return false; // an unusual sheet: read as a stream, with every check on it
                }
                start = at + qsizetype(sizeof("<sheetData>") - 1);
                cuts += start;
            }
            // The next cut is the first row start past its share of the bytes.
            while (cuts.size() < pieces) {
                const qsizetype share = start + (size - start) * cuts.size() / pieces;
                // Waits for 64 KB past the share, so that the next row's start tag is likely to be
                // in the buffer already.
                if (share < cuts.last() || have < share + (64 << 10))
                    break;
                const qsizetype at = seen.indexOf("<row", share);
                if (at < 0)
                    break;
                // The piece ends where the next one starts, at a row's start tag, so no row is
                // split between two workers.
                launch(cuts.last(), at);
                cuts += at;
            }
            if (progress && !progress(part.packedRead(), part.packedSize()))
                stop = true;
            // Leaves without throwing: the joins and the error check below decide whether this was
            // a failure or a cancellation.
            if (stop)
                break;
        }
        if (!stop) {
            // What follows the closing tag, such as page settings, is not handed to a worker.
            const qsizetype end = QByteArrayView(xml.get(), have).lastIndexOf("</sheetData>");
            if (start < 0 || end < cuts.last())
                part.damaged();
            // The rest, split among the threads that are free by now.
            const qsizetype from = cuts.last();
            const int threads = std::max(1, QThread::idealThreadCount());
            qsizetype at = from;
            for (int i = 1; i < threads; ++i) {
                // Searching from at + 1 avoids finding the row that starts the current piece
                // again. With 8 MB left and 4 threads, the cuts are sought near 2, 4 and 6 MB.
                const qsizetype next = QByteArrayView(xml.get(), end).indexOf(
                    "<row", std::max(at + 1, from + (end - from) * i / threads));
                if (next < 0 || next >= end)
                    break;
                launch(at, next);
                at = next;
            }
            launch(at, end);
            // Polls instead of joining at once, so that progress is still called and can still
            // cancel. It is called from this thread only; the workers see no more than stop.
            while (done < int(workers.size())) {
                if (progress && !progress(part.packedSize(), part.packedSize()))
                    stop = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    // After the joins the workers' results and errors can be read without a lock.
    for (std::thread &w : workers)
        w.join();
    // The first piece's error, what a reader in order meets; the pieces stopped because of it
    // only say so.
    for (const std::exception_ptr &e : errors) {
        if (!e)
            continue;
        try {
            std::rethrow_exception(e);
        } catch (const SheetCancelled &) {
        }
    }
    // Reached only when no worker had an error of its own, so stop can only mean that the user
    // cancelled.
    if (stop)
        throw SheetCancelled();
    // Going through the pieces in order lets putRows check the row numbers and the row limit
    // across their borders.
    for (std::vector<NumberedRow> &rows : parts)
        putRows(rows, sheet, part);
    return true;
}

Sheet XlsxSheet::read(int index, const SheetProgress &progress, qsizetype rowLimit)
{
    Sheet sheet;
    sheet.name = m_names.value(index);
    {
        XmlPart part(m_zip, m_parts.value(index));
        // With a row limit the stream is better, as it can stop after the first rows instead of
        // unpacking the whole part. Small sheets are streamed too.
        if (rowLimit < 0 && part.unpackedSize() >= parallelMinBytes
            && readInPieces(part, sheet, progress))
            return sheet;
    }
    XmlPart part(m_zip, m_parts.value(index));
    std::vector<NumberedRow> rows;
    readRows(part, rows, rowLimit, [&] {
        return !progress || progress(part.packedRead(), part.packedSize());
    });
    putRows(rows, sheet, part);
    // Row numbers may skip: with a limit of 20, a second row numbered 50 makes the sheet 50 rows
    // long, and it is cut back to 20.
    if (rowLimit >= 0 && sheet.rows.size() > rowLimit)
        sheet.rows.resize(rowLimit);
    return sheet;
}
