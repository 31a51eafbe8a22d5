#pragma once
// The parts of a zip container (.xlsx, .ods) read through libzip (QuaZip carries minizip's
// zipOpen3 and the rest under their own names, which libxlsxwriter's copy of minizip then binds
// to: one process cannot hold both), each part as an XML stream fed
// in chunks, so that a big sheet is parsed while it unpacks. A part may unpack to no more than a
// bounded multiple of its packed size: a zip bomb stops at its first megabytes.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <memory>

struct zip;
struct zip_file;

class ZipContainer
{
public:
    // Throws SheetError naming what the file is not (kind: "книга Excel" ...).
    ZipContainer(const QString &path, const QString &kind);
    ~ZipContainer();
    bool has(const QString &part) const;
    zip *archive() { return m_zip; }
    const QString &kind() const { return m_kind; }

private:
    zip *m_zip = nullptr;
    QString m_kind;
};

// Pulls the tokens of one part; refuses DTDs (no spreadsheet writes one; entity expansion
// lives there) and nesting deeper than any spreadsheet's.
class XmlPart
{
public:
    XmlPart(ZipContainer &container, const QString &part);
    // A piece of a part already unpacked, parsed on its own (a worker's share of a sheet).
    XmlPart(ZipContainer &container, const QByteArray &xml);
    ~XmlPart();
    // The next piece of the part unpacked, within the same limits, not parsed; false at its end.
    bool pull(QByteArray &chunk);
    QXmlStreamReader::TokenType next(); // throws SheetError on a damaged or hostile part
    QXmlStreamReader &xml() { return m_xml; }
    // The current element's name without its prefix.
    QStringView local() const { return localPart(m_xml.qualifiedName()); }
    static QStringView localPart(QStringView name)
    {
        const qsizetype colon = name.indexOf(u':');
        return colon < 0 ? name : name.mid(colon + 1);
    }
    // An attribute of the current element by its name without prefix; empty when absent.
    static QStringView attribute(const QXmlStreamAttributes &attributes, QStringView name)
    {
        for (const QXmlStreamAttribute &a : attributes)
            if (localPart(a.qualifiedName()) == name)
                return a.value();
        return {};
    }
    qint64 packedRead() const { return m_packedRead; }
    qint64 packedSize() const { return m_packedSize; }
    qint64 unpackedSize() const { return m_size; }
    // The text of the current element, at most SheetLimits::maxCellChars characters.
    QString readText();
    [[noreturn]] void damaged() const;

private:
    bool refill();

    ZipContainer &m_container;
    zip_file *m_file = nullptr;
    QXmlStreamReader m_xml;
    qint64 m_unpacked = 0, m_limit = 0, m_packedSize = 0, m_packedRead = 0, m_size = 0;
    int m_depth = 0;
    bool m_ended = false;
};
