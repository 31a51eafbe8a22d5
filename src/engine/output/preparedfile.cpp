// Prepared report file: "FRPREP" magic, version, then pages and items through QDataStream with a
// fixed stream version, so files stay readable by later builds. Reading checks counts against the
// bytes left, so a damaged file fails with a message instead of allocating without end.
#include "engine/output/preparedfile.h"
#include "engine/model/engineerror.h"
#include "engine/model/limits.h"
#include "engine/model/enginefilewriter.h"
#include "platform/apperror.h"
#include "platform/filereader.h"
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>

namespace fr {

namespace {

const char Magic[] = "FRPREP";
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

QDataStream &operator<<(QDataStream &s, const FontSpec &f)
{
    return s << f.family << f.size << f.bold << f.italic << f.underline;
}

QDataStream &operator>>(QDataStream &s, FontSpec &f)
{
    return s >> f.family >> f.size >> f.bold >> f.italic >> f.underline;
}

QDataStream &operator<<(QDataStream &s, const FrameSide &f)
{
    return s << f.visible << f.width;
}

QDataStream &operator>>(QDataStream &s, FrameSide &f)
{
    return s >> f.visible >> f.width;
}

QDataStream &operator<<(QDataStream &s, const DisplayFormat &f)
{
    return s << qint32(f.kind) << qint32(f.decimals) << f.grouping << f.datePattern
             << f.decimalPoint;
}

QDataStream &operator>>(QDataStream &s, DisplayFormat &f)
{
    qint32 kind = 0, decimals = 0;
    s >> kind >> decimals >> f.grouping >> f.datePattern >> f.decimalPoint;
    f.kind = DisplayFormat::Kind(qBound(0, kind, int(DisplayFormat::Date)));
    f.decimals = decimals;
    return s;
}

template<typename E> E boundedEnum(qint32 value, E last)
{
    return E(qBound(0, value, int(last)));
}

QDataStream &operator<<(QDataStream &s, const ReportObject &o)
{
    s << qint32(o.type) << o.name << o.rect << o.text << o.font << qint32(o.hAlign)
      << qint32(o.vAlign) << o.wordWrap << o.stretch;
    s << o.frameLeft << o.frameTop << o.frameRight << o.frameBottom;
    return s << o.frameColor << o.fill << o.textColor << o.lineWidth << o.format;
}

QDataStream &operator>>(QDataStream &s, ReportObject &o)
{
    qint32 type = 0, h = 0, v = 0;
    s >> type >> o.name >> o.rect >> o.text >> o.font >> h >> v >> o.wordWrap >> o.stretch;
    s >> o.frameLeft >> o.frameTop >> o.frameRight >> o.frameBottom;
    s >> o.frameColor >> o.fill >> o.textColor >> o.lineWidth >> o.format;
    o.type = boundedEnum(type, ObjectType::Rect);
    o.hAlign = boundedEnum(h, HAlign::Justify);
    o.vAlign = boundedEnum(v, VAlign::Bottom);
    return s;
}

[[noreturn]] void damaged()
{
    throw EngineError(
        QStringLiteral("Файл подготовленного отчёта повреждён или имеет другой формат."));
}

bool within(double v, double min, double max)
{
    return v >= min && v <= max; // false for NaN too
}

// An object of the template moved onto a page by its band: each corner within the template's
// coordinates plus a page (a line's rectangle runs from one end to the other, in any direction).
bool validRect(const QRectF &r)
{
    constexpr double reach = limits::CoordMax + limits::PageMax;
    return within(r.left(), -reach, reach) && within(r.top(), -reach, reach)
        && within(r.left() + r.width(), -reach, reach)
        && within(r.top() + r.height(), -reach, reach);
}

bool validFrame(const FrameSide &f)
{
    return within(f.width, 0, limits::LineWidthMax);
}

// The template reader's bounds: a file we wrote never breaks them, so one that does is damaged.
bool validStyle(const ReportObject &o)
{
    using namespace limits;
    return validRect(o.rect) && within(o.font.size, FontSizeMin, FontSizeMax)
        && within(o.lineWidth, 0, LineWidthMax) && validFrame(o.frameLeft) && validFrame(o.frameTop)
        && validFrame(o.frameRight) && validFrame(o.frameBottom) && o.format.decimals >= 0
        && o.format.decimals <= DecimalsMax;
}

// Each element takes at least this many bytes, so a count above bytesLeft / size is a lie.
void checkCount(QDataStream &s, qint32 count, qint64 minBytesEach)
{
    const qint64 left = s.device()->bytesAvailable();
    if (count < 0 || qint64(count) * minBytesEach > left)
        damaged();
}

// QDataStream reserves room for a list's stated count before reading it, so a damaged count
// would allocate gigabytes; the count is checked first, each line taking at least 4 bytes.
void readLines(QDataStream &s, QVector<QString> &lines)
{
    qint32 count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok)
        damaged();
    checkCount(s, count, 4);
    lines.clear();
    lines.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QString line;
        s >> line;
        lines.append(line);
    }
}

// The file holds each item's look in full; items of one template object get one shared style
// again (their name and text find the few candidates), so a long report loads in the memory it
// was prepared in. A bucket stops growing at a few styles, so no file makes the search slow.
class StyleTable
{
public:
    ItemStyle share(const ReportObject &style)
    {
        const QString key = style.name + QChar(0x1f) + style.text;
        QVector<ItemStyle> &bucket = m_styles[key];
        for (const ItemStyle &known : bucket)
            if (*known == style)
                return known;
        ItemStyle made(style);
        if (bucket.size() < kMaxPerBucket)
            bucket.append(made);
        return made;
    }

private:
    static constexpr int kMaxPerBucket = 8;
    QHash<QString, QVector<ItemStyle>> m_styles;
};

void writeItems(QDataStream &s, const QVector<PreparedItem> &items)
{
    s << qint32(items.size());
    for (const PreparedItem &item : items)
        s << qint32(item.type) << item.rect << item.lines << *item.style;
}

void readItems(QDataStream &s, QVector<PreparedItem> &items, StyleTable &styles)
{
    qint32 itemCount = 0;
    s >> itemCount;
    if (s.status() != QDataStream::Ok || itemCount > limits::MaxObjects)
        damaged();
    checkCount(s, itemCount, 40);
    items.resize(itemCount);
    for (PreparedItem &item : items) {
        qint32 type = 0;
        s >> type >> item.rect;
        readLines(s, item.lines);
        ReportObject style;
        s >> style;
        item.type = boundedEnum(type, ObjectType::Rect);
        if (s.status() != QDataStream::Ok || !validRect(item.rect) || !validStyle(style))
            damaged();
        item.style = styles.share(style);
    }
}

// A packed page lives only in this process: each look its items share is written once, and the
// items name it by number.
void writePackedItems(QDataStream &s, const QVector<PreparedItem> &items)
{
    QHash<const ReportObject *, qint32> number;
    QVector<const ReportObject *> looks;
    for (const PreparedItem &item : items) {
        const ReportObject *look = &*item.style;
        if (!number.contains(look)) {
            number.insert(look, qint32(looks.size()));
            looks.append(look);
        }
    }
    s << qint32(looks.size());
    for (const ReportObject *look : looks)
        s << *look;
    s << qint32(items.size());
    for (const PreparedItem &item : items)
        s << qint32(item.type) << item.rect << item.lines << number.value(&*item.style);
}

void readPackedItems(QDataStream &s, QVector<PreparedItem> &items)
{
    qint32 lookCount = 0;
    s >> lookCount;
    checkCount(s, lookCount, 40);
    QVector<ItemStyle> looks;
    looks.reserve(lookCount);
    for (qint32 i = 0; i < lookCount; ++i) {
        ReportObject look;
        s >> look;
        looks.append(ItemStyle(look));
    }
    qint32 itemCount = 0;
    s >> itemCount;
    checkCount(s, itemCount, 40);
    items.resize(itemCount);
    for (PreparedItem &item : items) {
        qint32 type = 0, look = 0;
        s >> type >> item.rect;
        readLines(s, item.lines);
        s >> look;
        if (s.status() != QDataStream::Ok || look < 0 || look >= looks.size())
            damaged();
        item.type = boundedEnum(type, ObjectType::Rect);
        item.style = looks[look];
    }
}

} // namespace

void packPage(PreparedPage &page)
{
    if (!page.packed.isEmpty())
        return;
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(StreamVersion);
        writePackedItems(s, page.items);
    }
    // The items repeat row after row, so even the quickest compression takes most of them away.
    page.packed = qCompress(bytes, 1);
    page.packed.squeeze(); // qCompress leaves the room of the uncompressed bytes
    page.items = {};
}

PreparedPage unpackedPage(const PreparedPage &page)
{
    if (page.packed.isEmpty())
        return page;
    PreparedPage out;
    out.width = page.width;
    out.height = page.height;
    const QByteArray bytes = qUncompress(page.packed);
    QDataStream s(bytes);
    s.setVersion(StreamVersion);
    readPackedItems(s, out.items);
    if (!s.atEnd())
        damaged();
    return out;
}

void writePreparedReport(const PreparedReport &report, QIODevice &device)
{
    QDataStream s(&device);
    s.setVersion(StreamVersion);
    s.writeRawData(Magic, 6);
    s << qint32(PreparedFileVersion) << qint32(report.pages.size());
    for (const PreparedPage &held : report.pages) {
        const PreparedPage page = unpackedPage(held);
        s << page.width << page.height;
        writeItems(s, page.items);
    }
    if (s.status() != QDataStream::Ok)
        throw EngineError(QStringLiteral("Не удалось записать подготовленный отчёт."));
}

PreparedReport readPreparedReport(QIODevice &device)
{
    QDataStream s(&device);
    s.setVersion(StreamVersion);
    char magic[6] = {};
    if (s.readRawData(magic, 6) != 6 || memcmp(magic, Magic, 6) != 0)
        damaged();
    qint32 version = 0, pageCount = 0;
    s >> version >> pageCount;
    if (s.status() != QDataStream::Ok)
        damaged();
    if (version != PreparedFileVersion)
        throw EngineError(QStringLiteral("Файл подготовленного отчёта записан версией %1 формата, "
                                         "а эта программа читает версию %2.")
                              .arg(version)
                              .arg(PreparedFileVersion));
    checkCount(s, pageCount, 20);
    PreparedReport report;
    StyleTable styles;
    report.pages.resize(pageCount);
    for (PreparedPage &page : report.pages) {
        s >> page.width >> page.height;
        if (s.status() != QDataStream::Ok || !within(page.width, limits::PageMin, limits::PageMax)
            || !within(page.height, limits::PageMin, limits::PageMax))
            damaged();
        readItems(s, page.items, styles);
    }
    if (!s.atEnd())
        damaged();
    return report;
}

void savePreparedReport(const PreparedReport &report, const QString &path)
{
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        writePreparedReport(report, buffer);
    }
    if (const auto failure = saveBytes(path, data))
        throw EngineError(
            QStringLiteral("Не удалось записать файл %1: %2").arg(path, failure->reason));
}

PreparedReport loadPreparedReport(const QString &path)
{
    // A pipe or a device under the name would hold the open for ever: refused first.
    const QFileInfo info(path);
    if (info.exists() && !info.isDir() && !info.isFile()) {
        try {
            checkReadable(path);
        } catch (const AppError &e) {
            throw EngineError(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, e.text()));
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(
            QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    return readPreparedReport(file);
}

} // namespace fr
