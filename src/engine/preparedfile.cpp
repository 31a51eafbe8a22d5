// Prepared report file: "FRPREP" magic, version, then pages and items through QDataStream with a
// fixed stream version, so files stay readable by later builds. Reading checks counts against the
// bytes left, so a damaged file fails with a message instead of allocating without end.
#include "engine/preparedfile.h"
#include "engine/engineerror.h"
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace fr {

namespace {

// Turns a prepared report into a flat byte stream and back, and saves or loads that stream at a
// path. The small stream operators nest: a report object writes its font, frame sides and format
// through theirs, and the page loops write each item's style through the object's. Every write
// order is mirrored by a read order, and nothing in the stream labels a field, so the two must
// change together. Saving encodes the whole report in memory before the target is touched; loading
// parses straight from the open file, and failures found on either path leave as EngineError.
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
    return s << qint32(f.kind) << qint32(f.decimals) << f.grouping << f.datePattern << f.decimalPoint;
}

QDataStream &operator>>(QDataStream &s, DisplayFormat &f)
{
    qint32 kind = 0, decimals = 0;
    s >> kind >> decimals >> f.grouping >> f.datePattern >> f.decimalPoint;
    // The number is clamped before the cast, so an unknown kind from the stream becomes the
    // nearest known one instead of an invalid enum value.
    f.kind = DisplayFormat::Kind(qBound(0, kind, int(DisplayFormat::Date)));
    f.decimals = decimals;
    return s;
}

template<typename E>
E boundedEnum(qint32 value, E last)
{
    // Relies on the enumerators running from 0 to last without gaps: -3 becomes the first one, and
    // anything above last becomes last.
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
    throw EngineError(QStringLiteral("Файл подготовленного отчёта повреждён или имеет другой формат."));
}

// Each element takes at least this many bytes, so a count above bytesLeft / size is a lie.
void checkCount(QDataStream &s, qint32 count, qint64 minBytesEach)
{
    const qint64 left = s.device()->bytesAvailable();
    // The product is taken in 64 bits because a large count times 40 would overflow 32. With 199
    // bytes left, 5 items of 40 bytes need 200 and are refused.
    if (count < 0 || qint64(count) * minBytesEach > left)
        damaged();
}

} // namespace

void writePreparedReport(const PreparedReport &report, QIODevice &device)
{
    QDataStream s(&device);
    s.setVersion(StreamVersion);
    // Raw bytes carry no length prefix, and 6 leaves out the literal's closing zero; the reader
    // compares the same 6.
    s.writeRawData(Magic, 6);
    s << qint32(PreparedFileVersion) << qint32(report.pages.size());
    for (const PreparedPage &page : report.pages) {
        s << page.width << page.height << qint32(page.items.size());
        for (const PreparedItem &item : page.items)
            s << qint32(item.type) << item.rect << item.lines << item.style;
    }
    // One check at the end is enough, since the stream keeps its first error status through later
    // writes.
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
    // Checked before the version, so a file cut off here is reported as damaged and not as having
    // version 0.
    if (s.status() != QDataStream::Ok)
        damaged();
    if (version != PreparedFileVersion)
        throw EngineError(QStringLiteral("Файл подготовленного отчёта записан версией %1 формата, "
                                         "а эта программа читает версию %2.")
                              .arg(version)
                              .arg(PreparedFileVersion));
    checkCount(s, pageCount, 20);
    PreparedReport report;
    report.pages.resize(pageCount);
    for (PreparedPage &page : report.pages) {
        qint32 itemCount = 0;
        s >> page.width >> page.height >> itemCount;
        if (s.status() != QDataStream::Ok)
            damaged();
        // 40 is what comes before the style: 4 bytes of type, 32 of rectangle and 4 for the count
        // of lines.
        checkCount(s, itemCount, 40);
        page.items.resize(itemCount);
        for (PreparedItem &item : page.items) {
            qint32 type = 0;
            s >> type >> item.rect >> item.lines >> item.style;
            item.type = boundedEnum(type, ObjectType::Rect);
            // Tested after each item, so a truncated stream stops at the first bad one.
            if (s.status() != QDataStream::Ok)
                damaged();
        }
    }
    // Bytes after the last page count as damage, so the report has to be the last thing in the
    // device.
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
    // Unbuffered and in a loop: a short write is retried, so the call that really fails leaves
    // its errno, which QSaveFile would otherwise lose ("Unknown error" after a failed flush).
    QSaveFile file(path);
    // Takes errno by value and builds the reason before cancelWriting, which could change either
    // source of the text. It always throws, so callers need no return after it.
    auto fail = [&](int err) {
        const QString reason = err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : file.errorString();
        file.cancelWriting();
        throw EngineError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, reason));
    };
    // Successful calls don't reset errno, so it is cleared before each step; otherwise an old
    // error could be reported as the cause.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(errno);
    for (qint64 done = 0; done < data.size();) {
        errno = 0;
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        // Zero counts as failure too, or the loop would never end. If 60 of 100 bytes go out, the
        // next pass writes the other 40 from offset 60.
        if (n <= 0)
            fail(errno);
        done += n;
    }
    errno = 0;
    // Only commit puts the new content in place of the old file, so any earlier throw leaves that
    // one as it was.
    if (!file.commit())
        fail(errno);
}

PreparedReport loadPreparedReport(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    return readPreparedReport(file);
}

} // namespace fr
