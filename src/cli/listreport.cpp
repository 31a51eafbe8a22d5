// The faults come from the same walk as the check's error text: the rows whose amount does not
// read, and the row where the total overflows in its place. The marks come from the grid's own
// checks, walked stop by stop; a cell's tooltip has a line per reason. The output goes out in
// blocks as it is made.
#include "cli/listreport.h"

#include "list/listchecks.h"
#include "list/paymentlist.h"
#include "settings/currentsettings.h"

#include "platform/inorderonthreads.h"
#include "platform/onthreads.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace {

// A tooltip line's kind by how it starts; the UTF-8 of a prefix is a prefix of the UTF-8.
const char *markKind(std::string_view line)
{
    static constexpr std::pair<std::string_view, const char *> kinds[] = {
        { "Номер счета", "account-length" },
        { "Этот же счет", "duplicate-account" },
        { "Тот же сотрудник", "two-accounts" },
        { "знак | разделяет", "separator" },
        { "Сумма записана с запятой", "amount-comma" },
        { "Сумма не распознается", "amount" },
        { "В слове «", "mixed-alphabets" },
        { "Контрольный ключ", "account-key" },
        { "Код валюты", "account-currency" },
        { "Счёт начинается", "account-kind" },
    };
    for (const auto &[prefix, kind] : kinds)
        if (line.starts_with(prefix))
            return kind;
    return "codepage";
}

QVector<ListFault> listFaults(const PaymentList &list)
{
    QVector<ListFault> faults;
    const RowStore::Amounts amounts = list.amounts();
    const int overflowRow
        = amounts.overflowRow < 0 ? list.RowCount() : int(amounts.overflowRow) + 1;
    bool overflowShown = false;
    for (int r = list.nextFaultyRow(1);; r = list.nextFaultyRow(r + 1)) {
        if (!overflowShown && overflowRow < r && overflowRow < list.RowCount()) {
            faults.append({ overflowRow,
                            QStringLiteral("Итоговая сумма превышает допустимое значение и не "
                                           "может быть вычислена") });
            overflowShown = true;
        }
        if (r >= list.RowCount())
            break;
        faults.append({ r, QStringLiteral("Не распознается как число  строка \"")
                               + list.CellText(PaymentList::ColAmount, r) + QLatin1Char('"') });
    }
    return faults;
}

void appendNumber(std::string &out, long long n)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, end);
}

// A JSON string: quotes, and the characters JSON cannot carry as they are escaped.
void appendJson(std::string &out, std::string_view utf8)
{
    out += '"';
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uchar(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(uchar(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJson(std::string &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendJson(out, std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// The output in blocks of about a megabyte; a block made elsewhere goes out as it is.
class Output
{
public:
    explicit Output(std::FILE *to) : m_to(to) {}
    ~Output() { flush(); }
    Output &operator<<(const char *text) { return *this << std::string_view(text); }
    Output &operator<<(std::string_view text)
    {
        m_buffer += text;
        return more();
    }
    Output &operator<<(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return *this << std::string_view(utf8.constData(), std::size_t(utf8.size()));
    }
    Output &operator<<(qint64 n)
    {
        appendNumber(m_buffer, n);
        return more();
    }
    Output &json(const QString &text)
    {
        appendJson(m_buffer, text);
        return more();
    }
    void block(std::string_view bytes)
    {
        flush();
        std::fwrite(bytes.data(), 1, bytes.size(), m_to);
    }
    void flush()
    {
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_to);
        m_buffer.clear();
    }

private:
    Output &more()
    {
        if (m_buffer.size() >= (1u << 20))
            flush();
        return *this;
    }
    std::FILE *m_to;
    std::string m_buffer;
};

// A marked cell's lines, a line per line of its tooltip; as JSON each mark has a comma before it.
void appendMarks(std::string &out, const ListChecks &checks, int col, int row, bool json)
{
    const QByteArray tip = checks.toolTip(col, row).toUtf8();
    std::string_view rest(tip.constData(), std::size_t(tip.size()));
    for (;;) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (json) {
            out += ",{\"row\":";
            appendNumber(out, row);
            out += ",\"column\":";
            appendNumber(out, col + 1);
            out += ",\"kind\":\"";
            out += markKind(line);
            out += "\",\"text\":";
            appendJson(out, line);
            out += '}';
        } else {
            out += "строка ";
            appendNumber(out, row);
            out += ", столбец ";
            appendNumber(out, col + 1);
            out += ": ";
            out += line;
            out += '\n';
        }
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
}

// The marks in reading order, made on threads a range of rows each (the tooltips only read the
// checks and the list) and written in order; the first mark of all has no comma before it.
void writeMarks(const PaymentList &list, const QString &bankBik, bool json, Output &out,
                int partRows)
{
    const int rows = list.RowCount() - 1;
    if (rows <= 0)
        return;
    ListChecks checks(list, nullptr, rows + 1);
    checks.setBankBik(bankBik);
    checks.chainRows();
    partRows = std::max(partRows, 1);
    const std::size_t parts = (std::size_t(rows) + std::size_t(partRows) - 1) / std::size_t(partRows);
    const std::size_t threads = threadsAtMost(8);
    bool first = true;
    inOrderOnThreads<std::string>(
        parts, threads, 2 * threads,
        [&](std::size_t part) {
            std::string bytes;
            bytes.reserve(std::size_t(partRows) * 128); // a mark of a row, most often
            const int from = int(part) * partRows + 1;
            const int to = std::min(rows, from + partRows - 1);
            for (int row = from; row <= to; ++row)
                for (int col = 0; col < PaymentList::ColCount; ++col)
                    if (checks.isMarked(col, row))
                        appendMarks(bytes, checks, col, row, json);
            return bytes;
        },
        [&](const std::string &bytes) {
            std::string_view block = bytes;
            if (block.empty())
                return;
            if (json && first)
                block.remove_prefix(1);
            first = false;
            out.block(block);
        });
}

} // namespace

ListReport checkListReport(const PaymentList &list, const CurrentSettings &settings)
{
    ListReport report;
    CheckList(list, settings, report.totals);
    report.faults = listFaults(list);
    report.bankBik = settings.text(CurrentSettings::BankBik);
    return report;
}

void printReport(const PaymentList &list, const ListReport &report, bool json, std::FILE *to,
                 int partRows)
{
    Output out(to);
    if (!json) {
        for (const ListFault &f : report.faults)
            out << "строка " << qint64(f.row) << ": " << f.text << "\n";
        writeMarks(list, report.bankBik, false, out, partRows);
        out << "Записей: " << report.totals.recordCount << "\nСумма: " << report.totals.total
            << "\n";
        return;
    }
    out << "{\"rows\":" << qint64(report.totals.recordCount.toLongLong()) << ",\"total\":";
    out.json(report.totals.total) << ",\"faults\":[";
    std::string_view comma;
    for (const ListFault &f : report.faults) {
        out << comma << "{\"row\":" << qint64(f.row) << ",\"text\":";
        out.json(f.text) << "}";
        comma = ",";
    }
    out << "],\"marks\":[";
    writeMarks(list, report.bankBik, true, out, partRows);
    out << "]}\n";
}
