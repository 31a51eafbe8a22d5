/*
 * Turns the bytes of a delimited text file into one Sheet of text cells. read() decodes the whole
 * text, lets separatorOf() try its candidates on the opening rows, then runs a fresh CsvParser
 * from the start. Both passes use the same parser, so quoting counts alike when the separator is
 * chosen and when the rows are read. Text that cannot be decoded or goes past a limit ends in a
 * SheetError, and no partial sheet is returned.
 */
#include "sheet/csvsheet.h"

#include "platform/codepage.h"
#include "sheet/sheeterror.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace {

// windows-1251 text of Russian names has letters in 0xC0-0xFF (and Ё, ё); the other high bytes
// a clerk's file may hold are a few punctuation marks. A file whose high bytes are mostly
// something else is in an encoding this reader does not know, and reading it as 1251 would
// import nonsense without a word.
bool looksLikeWindows1251(const QByteArray &bytes)
{
    qsizetype letters = 0, others = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Control bytes other than tab, CR and LF rule the text out; the zero bytes UTF-16 has
        // beside Latin letters and digits are refused here.
        if (b < 0x20 && b != '\t' && b != '\r' && b != '\n')
            return false;
        if (b < 0x80)
            continue;
        if (b == 0x98)
            return false; // the one byte 1251 leaves undefined
        if (b >= 0xC0 || b == 0xA8 || b == 0xB8)
            ++letters;
        else if (b != 0xA0 && b != 0xAB && b != 0xBB && b != 0xB9 && b != 0x96 && b != 0x97
                 && b != 0x93 && b != 0x94 && b != 0x84 && b != 0x85 && b != 0x91 && b != 0x92)
            ++others;
    }
    // At most one unexpected high byte to ten letters: 3 others need at least 30 letters. ASCII
    // bytes count for neither side.
    return others * 10 <= letters;
}

// Splits text into rows of fields; calls back every so many characters.
class CsvParser
{
public:
    // Only a view is kept, so the text must outlive the parser.
    CsvParser(QStringView text, QChar separator) : m_text(text), m_sep(separator) { }

    bool atEnd() const { return m_at >= m_text.size(); }
    qsizetype position() const { return m_at; }

    // Returns the row at the current position and moves past its line end. Callers ask atEnd()
    // first, since at the end of the text this would still return one empty field. A blank line
    // gives one empty field too.
    QStringList nextRow()
    {
        QStringList fields;
        QString field;
        bool quoted = false;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (quoted) {
                if (c == u'"') {
                    if (m_at < m_text.size() && m_text[m_at] == u'"') {
                        field += u'"';
                        ++m_at;
                    } else {
                        quoted = false;
                    }
                } else {
                    field += c;
                }
            } else if (c == u'"') {
                // A quote opens a quoted stretch anywhere in a field: with ";" as separator,
                // ab"c;d" reads as abc;d.
                quoted = true;
            } else if (c == m_sep) {
                fields += field;
                field.clear();
            } else if (c == u'\n' || c == u'\r') {
                if (c == u'\r' && m_at < m_text.size() && m_text[m_at] == u'\n')
                    ++m_at;
                break;
            } else {
                field += c;
            }
            // Tested after each character, so a quote that is never closed stops at the limit
            // instead of gathering the rest of the file.
            if (field.size() > SheetLimits::maxCellChars)
                throw SheetError(QStringLiteral("В файле есть поле длиннее %1 знаков: это не "
                                                "список выплат.")
                                     .arg(SheetLimits::maxCellChars));
        }
        // The last field has no separator after it. This also keeps the empty field behind a
        // trailing one: "a;" gives two fields.
        fields += field;
        return fields;
    }

private:
    QStringView m_text;
    QChar m_sep;
    qsizetype m_at = 0;
};

} // namespace

CsvSheet::CsvSheet(QByteArray bytes, QString name) : m_bytes(std::move(bytes)), m_name(std::move(name))
{
}

QString CsvSheet::decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // Strict UTF-8 is tried before 1251, because a single-byte encoding has almost no invalid
    // bytes to give a wrong guess away. Stateless makes a sequence cut off at the end an error as
    // well.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError() && !text.contains(QChar(0)))
        return text;
    if (looksLikeWindows1251(bytes))
        return fromAnsi(bytes);
    throw SheetError(QStringLiteral("Кодировка файла не распознана: ожидается UTF-8 или "
                                    "Windows-1251. Сохраните таблицу в одной из них."));
}

QChar CsvSheet::separatorOf(QStringView text)
{
    // The separator that splits the first lines into the same number of fields, more than one,
    // most often; ";" first, as Russian spreadsheets write it.
    static constexpr std::array<char16_t, 3> candidates{u';', u'\t', u','};
    QChar best = u';';
    int bestScore = -1;
    for (const char16_t sep : candidates) {
        CsvParser parser(text, sep);
        QVector<int> counts;
        while (!parser.atEnd() && counts.size() < 50)
            counts += int(parser.nextRow().size());
        // The size of the largest group of rows with equal field counts; counts 3, 3, 1, 3, 2 give
        // 3. Rows of one field are left out, as they show that the separator did not split
        // anything.
        int agree = 0;
        if (!counts.isEmpty()) {
            QHash<int, int> seen;
            for (int n : counts)
                if (n > 1)
                    agree = std::max(agree, ++seen[n]);
        }
        // Strictly greater, so a tie keeps the earlier candidate: for the rows "1;2,50" and
        // "3;4,50" both ";" and "," score 2 and ";" stays.
        if (agree > bestScore) {
            bestScore = agree;
            best = sep;
        }
    }
    return best;
}

Sheet CsvSheet::read(int, const SheetProgress &progress, qsizetype rowLimit)
{
    const QString text = decode(m_bytes);
    Sheet sheet;
    sheet.name = m_name;
    CsvParser parser(text, separatorOf(text));
    qsizetype told = 0;
    // A rowLimit of -1 never equals the size, so the whole text is read.
    while (!parser.atEnd() && sheet.rows.size() != rowLimit) {
        const QStringList fields = parser.nextRow();
        if (fields.size() > SheetLimits::maxColumns)
            throw SheetError(QStringLiteral("В строке %1 файла больше %2 полей: это не список "
                                            "выплат.")
                                 .arg(sheet.rows.size() + 1)
                                 .arg(SheetLimits::maxColumns));
        if (sheet.rows.size() >= SheetLimits::maxRows)
            throw SheetError(QStringLiteral("В файле больше %1 строк.").arg(SheetLimits::maxRows));
        SheetRow row;
        row.reserve(fields.size());
        for (const QString &f : fields)
            row += SheetCell{f};
        sheet.rows += std::move(row);
        // Both figures are characters of the decoded text, not bytes, so their ratio still holds.
        // Short rows do not each cost a call.
        if (progress && parser.position() - told >= 65536) {
            told = parser.position();
            if (!progress(told, text.size()))
                throw SheetCancelled();
        }
    }
    return sheet;
}
