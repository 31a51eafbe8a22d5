// Each part is read through its cross-reference table: object spans come from the sorted
// offsets, references are renumbered in the dictionaries only (stream data is copied as it is),
// the parts' own catalogue, page tree and info give way to one new set.
#include "engine/output/pdfmerge.h"
#include <QByteArrayView>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace fr {

namespace {

// Joins PDFs by cutting them into objects and rewriting the numbers, without a general parser.
// readPart splits each part and finds its catalogue, info and page list. mergePdfParts then
// assigns new numbers, has renumber apply them, and writes the new info, catalogue and page tree
// as objects 1 to 3, with the carried objects from 4 on. A part that fails a layout check, or a
// reference that cannot be mapped, ends the merge with nullopt and no partial result.
struct Part
{
    QHash<int, QByteArray> objects; // id -> "N 0 obj ... endobj\n"
    int root = 0, info = 0, pages = 0;
    QList<int> kids;
};

// Returns the object number in the reference right after the first occurrence of key: "/Root 12 0
// R" gives 12. The result is 0 when key is absent or something else follows; no real object has
// that number.
int refAfter(const QByteArray &text, const QByteArray &key)
{
    static const QRegularExpression ref(QStringLiteral("^\\s*(\\d+) 0 R"));
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return 0;
    const auto m = ref.match(QString::fromLatin1(text.mid(at + key.size(), 32)));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool readPart(const QByteArray &pdf, Part &part)
{
    // The last startxref is the one in force, hence the search from the end.
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return false;
    bool ok = false;
    const qsizetype xref
        = pdf.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    // The offset must lie inside the file and point at a classic table; a cross-reference stream
    // is refused here.
    if (!ok || xref <= 0 || xref >= pdf.size() || !pdf.mid(xref).startsWith("xref"))
        return false;
    const QList<QByteArray> head = pdf.mid(xref, 64).split('\n');
    const QList<QByteArray> range = head.value(1).trimmed().split(' ');
    const int count = range.value(1).toInt(&ok);
    // The numbering must start at 0 and hold more than the free entry.
    if (!ok || range.value(0) != "0" || count <= 1)
        return false;
    // Raw line lengths plus their newlines: "xref" and "0 120" put the first entry 4 + 1 + 5 + 1 =
    // 11 bytes further on.
    const qsizetype table = xref + head[0].size() + 1 + head[1].size() + 1;
    QList<QPair<qsizetype, int>> spans; // offset, id
    for (int id = 1; id < count; ++id) {
        // Entries are exactly 20 bytes, so an id gives its position directly. Byte 17 is 'n' for
        // an object in use; free entries are passed over.
        const QByteArray line = pdf.mid(table + qsizetype(id) * 20, 20);
        if (line.size() != 20 || line.at(17) != 'n')
            continue;
        const qsizetype off = line.left(10).toLongLong(&ok);
        if (!ok || off <= 0 || off >= xref)
            return false;
        spans.append({ off, id });
    }
    // Objects need not lie in the file in number order. After sorting, each one ends where the
    // next begins, and the last ends at the table.
    std::sort(spans.begin(), spans.end());
    for (int i = 0; i < spans.size(); ++i) {
        const qsizetype from = spans[i].first;
        const qsizetype to = i + 1 < spans.size() ? spans[i + 1].first : xref;
        const QByteArray obj = pdf.mid(from, to - from);
        // Checks that the offset really leads to this object, with generation 0, before the slice
        // is relied on.
        if (!obj.startsWith(QByteArray::number(spans[i].second) + " 0 obj"))
            return false;
        part.objects.insert(spans[i].second, obj);
    }
    const QByteArray trailer = pdf.mid(xref);
    part.root = refAfter(trailer, "/Root");
    part.info = refAfter(trailer, "/Info");
    part.pages = refAfter(part.objects.value(part.root), "/Pages");
    const QByteArray pages = part.objects.value(part.pages);
    const qsizetype kidsAt = pages.indexOf("/Kids");
    const qsizetype open = pages.indexOf('[', kidsAt), close = pages.indexOf(']', open);
    // refAfter reports a missing reference as 0, which is tested here along with the brackets of
    // the page list.
    if (!part.root || !part.pages || kidsAt < 0 || open < 0 || close < 0)
        return false;
    static const QRegularExpression kid(QStringLiteral("(\\d+) 0 R"));
    auto it = kid.globalMatch(QString::fromLatin1(pages.mid(open, close - open)));
    while (it.hasNext())
        part.kids.append(it.next().captured(1).toInt());
    return !part.kids.isEmpty();
}

// The object with its id and its dictionary's references mapped; false on a reference to an
// object that is not carried over.
bool renumber(const QByteArray &obj, int id, const QHash<int, int> &map, QByteArray &out)
{
    // Only the part before the stream keyword is searched, as binary data could hold bytes that
    // look like a reference.
    const qsizetype streamAt = obj.indexOf("stream\n");
    const QByteArray head = streamAt < 0 ? obj : obj.left(streamAt);
    const QByteArray tail = streamAt < 0 ? QByteArray() : obj.mid(streamAt);
    static const QRegularExpression ref(QStringLiteral("(\\d+) 0 (R|obj)"));
    // Latin-1 maps every byte to one character and back, so binary strings in the dictionary
    // survive the round trip.
    const QString text = QString::fromLatin1(head);
    QString result;
    qsizetype last = 0;
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const int old = m.captured(1).toInt();
        // The object's own header takes the new id, other matches go through the map. With id 12
        // and 3 mapped to 3, "7 0 obj <</Parent 3 0 R" becomes "12 0 obj <</Parent 3 0 R".
        const int mapped = m.captured(2) == QLatin1String("obj") ? id : map.value(old, 0);
        if (!mapped)
            return false;
        result += text.mid(last, m.capturedStart() - last);
        result += QString::number(mapped) + QLatin1String(" 0 ") + m.captured(2);
        last = m.capturedEnd();
    }
    result += text.mid(last);
    out = result.toLatin1() + tail;
    return true;
}

} // namespace

std::optional<QByteArray> mergePdfParts(const QList<QByteArray> &parts)
{
    QList<Part> read(parts.size());
    for (int i = 0; i < parts.size(); ++i)
        if (!readPart(parts[i], read[i]))
            return std::nullopt;

    // The bytes above 127 in the second line mark the file as binary for transfer tools.
    QByteArray out("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    QList<qsizetype> offsets(4, 0);
    QList<int> kids;
    QList<QByteArray> bodies;
    int next = 4;
    for (const Part &p : read) {
        QHash<int, int> map;
        // Hash keys come in no fixed order; sorting makes the numbering repeatable.
        QList<int> ids = p.objects.keys();
        std::sort(ids.begin(), ids.end());
        // The map is completed before any object is rewritten, since references can point forward.
        // If the first part carries over seven objects they become 4 to 10, and the next part
        // starts at 11.
        for (int id : ids)
            if (id != p.root && id != p.info && id != p.pages)
                map.insert(id, next++);
        // Pages name their tree as parent, so every old tree maps to the new object 3. The
        // catalogue and info stay unmapped, and a reference to either fails the merge.
        map.insert(p.pages, 3);
        for (int id : ids) {
            if (id == p.root || id == p.info || id == p.pages)
                continue;
            QByteArray body;
            if (!renumber(p.objects.value(id), map.value(id), map, body))
                return std::nullopt;
            bodies.append(body);
        }
        for (int k : p.kids)
            kids.append(map.value(k));
    }
    // An offset's place in the list is its object number, so objects must be added in the order 1,
    // 2, 3 and then the bodies.
    const auto add = [&](const QByteArray &obj) {
        offsets.append(out.size());
        out += obj;
    };
    offsets.clear();
    offsets.append(0);
    // The first part's info is kept: its header is cut after the six characters of " 0 obj" and
    // replaced by number 1. Without one, an empty dictionary is written.
    add(read[0].objects.value(read[0].info).isEmpty() ? QByteArray("1 0 obj\n<<\n>>\nendobj\n")
                                                      : "1 0 obj"
                + read[0]
                      .objects.value(read[0].info)
                      .mid(read[0].objects.value(read[0].info).indexOf(" 0 obj") + 6));
    add("2 0 obj\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n");
    QByteArray pages("3 0 obj\n<<\n/Type /Pages\n/Kids \n[\n");
    for (int k : kids)
        pages += QByteArray::number(k) + " 0 R\n";
    pages += "]\n/Count " + QByteArray::number(kids.size())
        + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
    add(pages);
    for (const QByteArray &b : bodies)
        add(b);
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size()) + "\n0000000000 65535 f \n";
    // Ten digits and ten more characters make the 20 bytes an entry must have.
    for (int i = 1; i < offsets.size(); ++i)
        out += QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(offsets.size())
        + "\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace fr
