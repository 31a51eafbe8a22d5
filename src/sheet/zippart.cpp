#include "sheet/zippart.h"

#include "sheet/sheet.h"
#include "sheet/sheeterror.h"

#include <QFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

namespace {

// What a well-compressed sheet of numbers and names unpacks to is a few dozen times its size;
// a thousand times is a bomb.
constexpr qint64 maxRatio = 1000;
constexpr qint64 minLimit = qint64(64) << 20;
constexpr qint64 chunkSize = 1 << 20;

bool startsWith(const QString &path, const QByteArray &magic)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(magic.size()) == magic;
}

} // namespace

ZipContainer::ZipContainer(const QString &path, const QString &kind)
    : m_zip(std::make_unique<QuaZip>(path)), m_kind(kind)
{
    if (!m_zip->open(QuaZip::mdUnzip)) {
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
    m_zip->close();
}

bool ZipContainer::has(const QString &part) const
{
    return m_zip->setCurrentFile(part);
}

XmlPart::XmlPart(ZipContainer &container, const QString &part) : m_container(container)
{
    QuaZip &zip = container.zip();
    if (!zip.setCurrentFile(part))
        throw SheetError(QStringLiteral("Файл повреждён: в нём нет части %1, это не %2.")
                             .arg(part, container.kind()));
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info))
        damaged();
    if (info.flags & 1)
        throw SheetError(QStringLiteral("Файл зашифрован. Снимите защиту в программе, где он "
                                        "сделан, и сохраните его снова."));
    m_packedSize = qint64(info.compressedSize);
    m_limit = std::min(SheetLimits::maxPartBytes,
                       std::max(minLimit, m_packedSize * maxRatio));
    if (qint64(info.uncompressedSize) > m_limit)
        throw SheetError(QStringLiteral("Файл распаковывается в слишком большой объём: это не "
                                        "таблица, а ловушка для программ."));
    m_file = std::make_unique<QuaZipFile>(&zip);
    if (!m_file->open(QIODevice::ReadOnly))
        damaged();
    m_xml.setNamespaceProcessing(true);
}

XmlPart::~XmlPart()
{
    if (m_file)
        m_file->close();
}

void XmlPart::damaged() const
{
    throw SheetError(QStringLiteral("Файл повреждён или это не %1.").arg(m_container.kind()));
}

bool XmlPart::refill()
{
    if (m_ended)
        return false;
    const QByteArray chunk = m_file->read(chunkSize);
    if (chunk.isEmpty()) {
        if (m_file->getZipError() != 0 || !m_file->atEnd())
            damaged();
        m_ended = true;
        return false;
    }
    m_unpacked += chunk.size();
    if (m_unpacked > m_limit)
        throw SheetError(QStringLiteral("Файл распаковывается в слишком большой объём: это не "
                                        "таблица, а ловушка для программ."));
    m_packedRead = m_packedSize * m_unpacked / std::max<qint64>(1, qint64(m_file->usize()));
    m_xml.addData(chunk);
    return true;
}

QXmlStreamReader::TokenType XmlPart::next()
{
    for (;;) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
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
