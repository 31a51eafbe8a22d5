// The helper's output -> the sheet, every length and count checked against what is left.
#include "sheet/xlssheet.h"

#include "sheet/sheeterror.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstring>

namespace {

[[noreturn]] void damaged()
{
    throw SheetError(QStringLiteral("Файл повреждён или это не книга Excel (.xls)."));
}

// The helper's bytes, read with every length checked against what is left.
class Reply
{
public:
    // Keeps a reference to the bytes, so the array must outlive the reader; both callers hold it
    // in a local variable declared before. Construction checks the five-byte mark that the helper
    // writes first and leaves the position just behind it.
    explicit Reply(const QByteArray &bytes) : m_bytes(bytes)
    {
        if (!m_bytes.startsWith("VXLS1"))
            damaged();
        m_at = 5;
    }
    quint32 u32()
    {
        need(4);
        const auto *p = reinterpret_cast<const unsigned char *>(m_bytes.constData() + m_at);
        m_at += 4;
        // Put together byte by byte, low byte first, so neither the machine's byte order nor the
        // alignment of the position matters: 2C 01 00 00 gives 300.
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    quint8 byte()
    {
        need(1);
        return quint8(m_bytes[m_at++]);
    }
    double number()
    {
        need(8);
        double v;
        // Copied rather than read through a cast pointer, as the position is seldom aligned for a
        // double. The helper writes the double's bytes as they lie in memory.
        std::memcpy(&v, m_bytes.constData() + m_at, 8);
        m_at += 8;
        return v;
    }
    QString text()
    {
        const quint32 n = u32();
        // The length is checked before the text is built, so a false length cannot make fromUtf8
        // read past the end.
        need(n);
        const QString t = QString::fromUtf8(m_bytes.constData() + m_at, qsizetype(n));
        m_at += n;
        // The helper bounds a text in bytes, at four times the limit, since a UTF-8 character
        // takes up to four; the exact limit can only be applied here, to the decoded text.
        if (t.size() > SheetLimits::maxCellChars)
            throw SheetError(QStringLiteral("В таблице есть ячейка длиннее %1 знаков: это не "
                                            "список выплат.")
                                 .arg(SheetLimits::maxCellChars));
        return t;
    }

private:
    void need(qint64 n) const
    {
        // Compares with what is left instead of adding n to the position. As m_at moves only after
        // this check, it never passes the end and the difference is never negative.
        if (n > m_bytes.size() - m_at)
            damaged();
    }
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

} // namespace

QString XlsSheet::helperPath()
{
    const QString env = qEnvironmentVariable("VEDOM_XLS_HELPER");
    if (!env.isEmpty())
        return env;
    // The link is resolved to the program's real file and its last component cut off: a program at
    // /opt/vedom/bin/vedom gives /opt/vedom/bin, and the last choice below becomes
    // /opt/vedom/libexec/vedom/vedom-xls. That path is not tested here; run reports it if it does
    // not start.
    const QString dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    const QString beside = dir + QStringLiteral("/vedom-xls");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(dir + QStringLiteral("/../libexec/vedom/vedom-xls"));
}

// Starts the helper, waits for it while polling progress, and returns its whole output only on
// exit status 0. Every other outcome leaves by an exception.
QByteArray XlsSheet::run(const QStringList &arguments, const SheetProgress &progress) const
{
    QProcess helper;
    helper.setProgram(helperPath());
    helper.setArguments(arguments);
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start(QIODevice::ReadOnly);
    if (!helper.waitForStarted())
        throw SheetError(QStringLiteral("Не удалось запустить чтение файлов .xls (%1): %2")
                             .arg(helperPath(), helper.errorString()));
    qint64 ticks = 0;
    // Waits in steps of 50 ms so that progress is asked about twenty times a second. While
    // waiting, QProcess also collects the output, so the helper does not stall on a full pipe.
    while (!helper.waitForFinished(50)) {
        // waitForFinished also returns false for a process that has already ended; without this
        // test the loop would then go on for ever.
        if (helper.state() == QProcess::NotRunning)
            break;
        // The helper reports no progress of its own, so the count merely runs round from 0 to 99
        // to show that work goes on.
        if (progress && !progress(++ticks % 100, 100)) {
            helper.kill();
            helper.waitForFinished();
            throw SheetCancelled();
        }
    }
    const QByteArray out = helper.readAllStandardOutput();
    // Must come before the exit code, which means something only after a normal exit. A crash or a
    // kill by the helper's own CPU limit ends up here, and the partial output is dropped.
    if (helper.exitStatus() != QProcess::NormalExit)
        damaged();
    switch (helper.exitCode()) {
    case 0:
        return out;
    case 2:
        throw SheetError(QStringLiteral("Файл защищён паролем (зашифрован). Снимите защиту в "
                                        "программе, где он сделан, и сохраните его снова."));
    case 3:
        throw SheetError(QStringLiteral("В таблице больше %1 строк.").arg(SheetLimits::maxRows));
    case 4:
        throw SheetError(QStringLiteral("В таблице больше %1 столбцов: это не список выплат.")
                             .arg(SheetLimits::maxColumns));
    case 5:
        throw SheetError(QStringLiteral("В таблице есть ячейка длиннее %1 знаков: это не "
                                        "список выплат.")
                             .arg(SheetLimits::maxCellChars));
    default:
        // Status 1, for a damaged file, and 64, for bad arguments, both come here with anything
        // unknown.
        damaged();
    }
}

// Runs the helper once for the names, so a damaged or password-protected file is refused on
// opening. No progress is passed, so this run cannot be cancelled.
XlsSheet::XlsSheet(const QString &path) : m_path(path)
{
    const QByteArray out = run({QStringLiteral("names"), path}, {});
    Reply reply(out);
    const quint32 count = reply.u32();
    if (count == 0)
        throw SheetError(QStringLiteral("В файле нет ни одного листа."));
    for (quint32 i = 0; i < count && i < 65536; ++i)
        m_names += reply.text();
}

// Starts the helper afresh for each sheet and rebuilds the cells in the order they were written,
// row by row; reply must be consumed in exactly that order.
Sheet XlsSheet::read(int index, const SheetProgress &progress, qsizetype rowLimit)
{
    Sheet sheet;
    sheet.name = m_names.value(index);
    const QByteArray out = run({QStringLiteral("read"), m_path, QString::number(index),
                                QString::number(rowLimit)},
                               progress);
    Reply reply(out);
    const quint32 rows = reply.u32(), cols = reply.u32();
    // The helper refuses such sizes itself, but they are checked again before resize, so that
    // numbers in the reply cannot ask for unlimited memory.
    if (rows > SheetLimits::maxRows || cols > SheetLimits::maxColumns)
        damaged();
    sheet.rows.resize(rows);
    for (quint32 r = 0; r < rows; ++r) {
        SheetRow &row = sheet.rows[r];
        row.resize(cols);
        for (quint32 c = 0; c < cols; ++c) {
            SheetCell &cell = row[c];
            switch (reply.byte()) {
            // Nothing follows this byte in the reply, and the cell stays as resize made it.
            case 0:
                break;
            case 1:
                cell.isNumber = true;
                cell.number = reply.number();
                break;
            case 2:
                cell.text = reply.text();
                break;
            default:
                damaged();
            }
        }
    }
    return sheet;
}
