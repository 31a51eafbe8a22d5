/*
 * Opens a zip container through libzip and feeds one part at a time to a streaming XML parser. The
 * parser asks for tokens, and when it runs dry the part is unpacked one chunk further and parsing
 * goes on from where it stopped. The declared size is checked against a limit when a part is
 * opened and the real byte count again with each chunk. Failures leave as SheetError with a
 * message for the user. A part keeps a reference to its container, so the container must outlive
 * it.
 */
#include "sheet/zippart.h"

#include "sheet/sheet.h"
#include "sheet/sheeterror.h"

#include <QFile>
#include <zip.h>

namespace {

// What a well-compressed sheet of numbers and names unpacks to is a few dozen times its size;
// a thousand times is a bomb.
constexpr qint64 maxRatio = 1000;
// The floor, 67,108,864 bytes, keeps the ratio from refusing small parts that happen to pack very
// well.
constexpr qint64 minLimit = qint64(64) << 20;
constexpr qint64 chunkSize = 1 << 20;

// False also for a file that cannot be opened or is shorter than the magic.
bool startsWith(const QString &path, const QByteArray &magic)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(magic.size()) == magic;
}

} // namespace

ZipContainer::ZipContainer(const QString &path, const QString &kind) : m_kind(kind)
{
    int error = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        // Only the wording of the error depends on this check: a file with this signature may be a
        // locked one, which the user can fix, so the message says how.
        if (startsWith(path, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            throw SheetError(QStringLiteral("Файл защищён паролем (зашифрован) или это не %1. "
                                            "Снимите защиту в программе, где он сделан, и "
                                            "сохраните его снова.")
                                 .arg(kind));
        throw SheetError(QStringLiteral("Файл повреждён или это не %1.").arg(kind));
    }
}

ZipContainer::~ZipContainer()
{
    zip_discard(m_zip);
}

bool ZipContainer::has(const QString &part) const
{
    // Index 0 is a valid entry; libzip reports absence as -1.
    return zip_name_locate(m_zip, part.toUtf8().constData(), 0) >= 0;
}

XmlPart::XmlPart(ZipContainer &container, const QString &part) : m_container(container)
{
    zip *archive = container.archive();
    const zip_int64_t index = zip_name_locate(archive, part.toUtf8().constData(), 0);
    if (index < 0)
        throw SheetError(QStringLiteral("Файл повреждён: в нём нет части %1, это не %2.")
                             .arg(part, container.kind()));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0)
        damaged();
    // Asked before the part is opened, so that an encrypted file gets its own advice instead of
    // being called damaged. The valid bit tells whether libzip filled the field.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw SheetError(QStringLiteral("Файл зашифрован. Снимите защиту в программе, где он "
                                        "сделан, и сохраните его снова."));
    m_packedSize = qint64(st.comp_size);
    m_size = qint64(st.size);
    // A part packed to 10,240 bytes would get 10,240,000 from the ratio, so the floor applies; one
    // packed to 1 MiB gets 1000 MiB, unless maxPartBytes is lower.
    m_limit = std::min(SheetLimits::maxPartBytes,
                       std::max(minLimit, m_packedSize * maxRatio));
    if (m_size > m_limit)
        throw SheetError(QStringLiteral("Файл распаковывается в слишком большой объём: это не "
                                        "таблица, а ловушка для программ."));
    m_file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!m_file)
        damaged();
    // Names are matched by their local part: resolving namespaces would cost a third of the
    // reading and tell the readers nothing they use.
    m_xml.setNamespaceProcessing(false);
}

XmlPart::XmlPart(ZipContainer &container, const QByteArray &xml) : m_container(container)
{
    // With no zip entry behind it, the piece must be complete: running out of input ends in
    // damaged() instead of a refill.
    m_ended = true;
    m_xml.setNamespaceProcessing(false);
    m_xml.addData(xml);
}

XmlPart::~XmlPart()
{
    if (m_file)
        zip_fclose(m_file);
}

void XmlPart::damaged() const
{
    throw SheetError(QStringLiteral("Файл повреждён или это не %1.").arg(m_container.kind()));
}

bool XmlPart::refill()
{
    QByteArray chunk;
    if (!pull(chunk))
        return false;
    m_xml.addData(chunk);
    return true;
}

// Chunks taken here directly do not reach the parser; only refill() passes them on.
bool XmlPart::pull(QByteArray &chunk)
{
    if (m_ended)
        return false;
    chunk.resize(chunkSize);
    const zip_int64_t n = zip_fread(m_file, chunk.data(), zip_uint64_t(chunk.size()));
    if (n < 0)
        damaged(); // a CRC that does not match, a stream cut short
    if (n == 0) {
        m_ended = true;
        return false;
    }
    chunk.truncate(qsizetype(n));
    m_unpacked += n;
    // The size in the directory may lie: what actually unpacks is counted too.
    if (m_unpacked > m_limit || m_unpacked > m_size)
        throw SheetError(QStringLiteral("Файл распаковывается в слишком большой объём: это не "
                                        "таблица, а ловушка для программ."));
    // Progress in packed bytes, in proportion: 2000 of 4000 unpacked from a packed size of 1000
    // gives 500.
    m_packedRead = m_packedSize * m_unpacked / std::max<qint64>(1, m_size);
    return true;
}

QXmlStreamReader::TokenType XmlPart::next()
{
    for (;;) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            // Running out of data is the one parser error that can be recovered from: after
            // addData() the next readNext() resumes the interrupted token.
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && refill())
                continue;
            damaged();
        }
        if (token == QXmlStreamReader::DTD)
            throw SheetError(QStringLiteral("Файл содержит объявления XML, которых в таблицах не "
                                            "бывает: он не будет прочитан."));
        if (token == QXmlStreamReader::StartElement && ++m_depth > SheetLimits::maxXmlDepth)
            throw SheetError(QStringLiteral("Файл повреждён: слишком глубокая вложенность XML."));
        if (token == QXmlStreamReader::EndElement)
            --m_depth;
        return token;
    }
}

QString XmlPart::readText()
{
    // Gathers the characters up to the end of the current element, nested runs included.
    QString text;
    const int depth = m_depth;
    for (;;) {
        const auto token = next();
        if (token == QXmlStreamReader::Characters) {
            text += m_xml.text();
            if (text.size() > SheetLimits::maxCellChars)
                throw SheetError(QStringLiteral("В таблице есть ячейка длиннее %1 знаков: это не "
                                                "список выплат.")
                                     .arg(SheetLimits::maxCellChars));
        } else if (token == QXmlStreamReader::EndElement && m_depth < depth) {
            return text;
        } else if (token == QXmlStreamReader::EndDocument) {
            damaged();
        }
    }
}
