// Records go in one INSERT each (SQLite's own transaction); readers see the last commit. Errors
// from the driver become JournalError with the reason in Russian and the driver's own text.
#include "journal/exportjournal.h"

#include "platform/nativepath.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QThread>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

const QString ExportJournal::FileName = QStringLiteral("vedom.db");

namespace {

// Long enough for the other copy's one insert, short enough that a stuck one does not hold the
// export's message for long.
constexpr int kBusyMilliseconds = 5000;

// SQLite's primary result codes the reasons are told for.
enum : int {
    sqliteBusy = 5,
    sqliteLocked = 6,
    sqliteReadOnly = 8,
    sqliteIoErr = 10,
    sqliteCorrupt = 11,
    sqliteFull = 13,
    sqliteCantOpen = 14,
    sqliteNotADb = 26,
};

// SQLite may give an extended code, whose low byte is the primary one: 266 (a failed read) & 0xff
// = 10, sqliteIoErr. A code that is no number becomes 0 and matches none of the reasons.
int primaryCode(const QSqlError &error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}

// Only these two codes let prepare() return false and have the file renamed aside. A locked or
// read-only file or a full disk must not count here, or a sound journal would be put away.
bool isDamage(const QSqlError &error)
{
    const int code = primaryCode(error);
    return code == sqliteCorrupt || code == sqliteNotADb;
}

QString reason(const QSqlError &error)
{
    QString why;
    switch (primaryCode(error)) {
    case sqliteBusy:
    case sqliteLocked:
        why = QStringLiteral("журнал занят другой копией программы");
        break;
    case sqliteReadOnly:
        why = QStringLiteral("файл журнала доступен только для чтения");
        break;
    case sqliteFull:
        why = QStringLiteral("диск заполнен");
        break;
    case sqliteCantOpen:
        why = QStringLiteral("файл журнала не открывается");
        break;
    case sqliteCorrupt:
    case sqliteNotADb:
        why = QStringLiteral("файл журнала повреждён");
        break;
    case sqliteIoErr:
        why = QStringLiteral("ошибка ввода-вывода");
        break;
    default:
        why = QStringLiteral("ошибка базы данных");
        break;
    }
    const QString driver = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return driver.isEmpty() ? why : why + QStringLiteral(" (") + driver + QLatin1Char(')');
}

// SQLite answers some lock conflicts at once, without the busy wait (the other copy making the
// file or changing its mode this moment): the statement is tried again until the same timeout.
bool execPatiently(const std::function<bool()> &exec, const QSqlQuery &q)
{
    // Set once, outside the loop, so all attempts share the five seconds. An attempt that already
    // waited that long inside SQLite finds the deadline passed and is not repeated.
    const QDeadlineTimer deadline(kBusyMilliseconds);
    for (;;) {
        if (exec())
            return true;
        // The error is read from q, so exec has to run that same query. Anything but a lock
        // conflict is returned at once, since waiting would not cure it.
        const int code = primaryCode(q.lastError());
        if ((code != sqliteBusy && code != sqliteLocked) || deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

[[noreturn]] void fail(const QSqlError &error)
{
    throw JournalError(reason(error));
}

// Qt keeps connections in one registry by name, and adding a name again replaces the earlier
// connection. The counter gives each journal object its own, so two open at once do not disturb
// each other.
QString connectionName()
{
    static QAtomicInt next;
    return QStringLiteral("vedom-journal-%1").arg(next.fetchAndAddRelaxed(1));
}

// Run at each opening: it makes the table in a new file and leaves an existing one as it is, so a
// column added here does not appear in journals already made.
const char *const kSchema = "CREATE TABLE IF NOT EXISTS records ("
                            "id INTEGER PRIMARY KEY, time TEXT NOT NULL, kind TEXT NOT NULL, "
                            "folder TEXT NOT NULL, list_name TEXT NOT NULL, "
                            "checksum_name TEXT NOT NULL, rows INTEGER NOT NULL, "
                            "total TEXT NOT NULL, batch TEXT NOT NULL, list_date TEXT NOT NULL, "
                            "list_sha256 TEXT NOT NULL, checksum_sha256 TEXT NOT NULL, "
                            "sign_started INTEGER NOT NULL, sign_command TEXT NOT NULL, "
                            "replaced INTEGER NOT NULL, replaced_list_sha256 TEXT NOT NULL, "
                            "replaced_checksum_sha256 TEXT NOT NULL)";

// The order is a contract with readRecord(), which takes the values by position, 0 for id to 16
// for replaced_checksum_sha256. A column put in the middle shifts the numbers there.
const char *const kColumns = "id, time, kind, folder, list_name, checksum_name, rows, total, "
                             "batch, list_date, list_sha256, checksum_sha256, sign_started, "
                             "sign_command, replaced, replaced_list_sha256, "
                             "replaced_checksum_sha256";

// A null QString binds as NULL; the columns hold an empty text instead.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

QString kindName(JournalRecord::Kind kind)
{
    return kind == JournalRecord::Export ? QStringLiteral("export") : QStringLiteral("save");
}

JournalRecord readRecord(const QSqlQuery &q)
{
    JournalRecord r;
    r.id = q.value(0).toLongLong();
    // Kept at the offset it was written with: the time the clerk saw, and no zone lookup per
    // record.
    r.time = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
    r.kind = q.value(2).toString() == QLatin1String("save") ? JournalRecord::Save
                                                             : JournalRecord::Export;
    r.folder = q.value(3).toString();
    r.listName = q.value(4).toString();
    r.checksumName = q.value(5).toString();
    r.rows = q.value(6).toLongLong();
    r.total = q.value(7).toString();
    r.batch = q.value(8).toString();
    // An empty text gives an invalid date, and add() stores an invalid date as an empty text, so a
    // missing date survives the round trip.
    r.listDate = QDate::fromString(q.value(9).toString(), Qt::ISODate);
    r.listSha256 = q.value(10).toString();
    r.checksumSha256 = q.value(11).toString();
    r.signStarted = q.value(12).toBool();
    r.signCommand = q.value(13).toString();
    r.replaced = q.value(14).toBool();
    r.replacedListSha256 = q.value(15).toString();
    r.replacedChecksumSha256 = q.value(16).toString();
    return r;
}

} // namespace

// Opens the file and checks it; a damaged one is put aside and the same steps run once more on a
// new file. Damage found again ends in an exception, not a loop.
ExportJournal::ExportJournal(const QString &path)
    : m_path(path)
    , m_dbPath(path)
    , m_connection(connectionName())
{
    const QByteArray native = nativePath(path);
    if (native != path.toUtf8()) {
        const qsizetype slash = native.lastIndexOf('/');
        // The folder part of the name: "/a/b.db" gives "/a", "/b.db" gives "/" (at least one
        // character is kept), and a name with no slash gives ".".
        const QByteArray folder = slash < 0 ? QByteArray(".") : native.left(std::max<qsizetype>(slash, 1));
        m_dirFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_dirFd < 0)
            throw JournalError(QString::fromLocal8Bit(strerror(errno)));
        // With descriptor 7 this is /proc/self/fd/7/ and the file name. It holds only while the
        // descriptor is open, and SQLite reaches its -wal and -shm files through it too, so the
        // destructor closes the descriptor after the connection.
        m_dbPath = QStringLiteral("/proc/self/fd/%1/").arg(m_dirFd)
            + pathFromNative(native.mid(slash + 1));
    }
    open();
    if (prepare())
        return;
    keepAside();
    open();
    if (!prepare())
        throw JournalError(QStringLiteral("файл журнала повреждён"));
}

ExportJournal::~ExportJournal()
{
    {
        // The handle lives in its own block because removeDatabase() needs the QSqlDatabase copies
        // gone. The false stops database() from opening a closed connection again.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    if (m_dirFd >= 0)
        ::close(m_dirFd);
}

// Serves both the first opening and the one after keepAside(): the registered connection is used
// again instead of being added twice.
void ExportJournal::open()
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid())
        throw JournalError(QStringLiteral("нет драйвера SQLite (пакет libqt6sql6-sqlite)"));
    db.close();
    db.setDatabaseName(m_dbPath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMilliseconds));
    if (!db.open())
        fail(db.lastError());
}

// Returns true for a sound file with its table ready. Damage comes back as false for the
// constructor to handle, while other errors are thrown, so a locked or read-only journal stays
// where it is.
bool ExportJournal::prepare()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    const auto run = [&q](const char *sql) {
        return execPatiently([&q, sql] { return q.exec(QString::fromLatin1(sql)); }, q);
    };
    // A damaged file shows at its first read: the mode and the schema are both read from it.
    for (const char *sql : { "PRAGMA journal_mode=WAL", kSchema, "PRAGMA quick_check" }) {
        if (!run(sql)) {
            if (isDamage(q.lastError()))
                return false;
            fail(q.lastError());
        }
    }
    // q still holds the answer of the last statement run, quick_check, so that one has to stay
    // last in the list. A sound file gives the single row "ok"; other text describes the damage.
    if (!q.next())
        fail(q.lastError());
    return q.value(0).toString() == QLatin1String("ok");
}

void ExportJournal::keepAside()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_dbPath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = m_dbPath + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(m_dbPath, aside))
        throw JournalError(QStringLiteral("файл журнала повреждён и не переименовывается"));
    // The log beside it belongs to the damaged file; a new database must not replay it.
    for (const char *suffix : { "-wal", "-shm" })
        if (QFile::exists(m_dbPath + QLatin1String(suffix)))
            QFile::rename(m_dbPath + QLatin1String(suffix), aside + QLatin1String(suffix));
    m_keptAside = m_path + aside.mid(m_dbPath.size()); // named as the user knows the folder
}

void ExportJournal::add(const JournalRecord &r)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO records (time, kind, folder, list_name, checksum_name, "
                             "rows, total, batch, list_date, list_sha256, checksum_sha256, "
                             "sign_started, sign_command, replaced, replaced_list_sha256, "
                             "replaced_checksum_sha256) VALUES "
                             "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime time = r.time.isValid() ? r.time : QDateTime::currentDateTime();
    // The order must match the column list above, since the values are bound by position. The time
    // is turned to a fixed offset so that its text ends in one, such as +03:00; local time alone
    // would be written without it.
    const QVariantList values = {
        time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs),
        kindName(r.kind),
        text(r.folder),
        text(r.listName),
        text(r.checksumName),
        r.rows,
        text(r.total),
        text(r.batch),
        text(r.listDate.toString(Qt::ISODate)),
        text(r.listSha256),
        text(r.checksumSha256),
        int(r.signStarted),
        text(r.signCommand),
        int(r.replaced),
        text(r.replacedListSha256),
        text(r.replacedChecksumSha256),
    };
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A refused insert has written nothing and the bound values stay with the query, so a repeat
    // adds the row once.
    if (!execPatiently([&q] { return q.exec(); }, q))
        fail(q.lastError());
}

QVector<JournalRecord> ExportJournal::records(const QString &month) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT ") + QLatin1String(kColumns)
        + QStringLiteral(" FROM records");
    // Time is stored as ISO text, so its first seven characters are the year and month at the
    // offset of writing.
    if (!month.isEmpty())
        sql += QStringLiteral(" WHERE substr(time, 1, 7) = ?");
    q.prepare(sql + QStringLiteral(" ORDER BY time DESC, id DESC"));
    if (!month.isEmpty())
        q.addBindValue(month);
    if (!q.exec())
        fail(q.lastError());
    QVector<JournalRecord> out;
    while (q.next())
        out.append(readRecord(q));
    // next() returns false both at the end and on an error; without this check a list cut short
    // would pass for the whole.
    if (q.lastError().isValid())
        fail(q.lastError());
    return out;
}

// folder is compared as text, so it has to be spelled as it was stored. No such record gives
// nullopt; a failed query throws.
std::optional<JournalRecord> ExportJournal::lastPair(const QString &folder,
                                                     const QString &listSha256,
                                                     const QString &checksumSha256) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT ") + QLatin1String(kColumns)
              + QStringLiteral(" FROM records WHERE folder = ? AND list_sha256 = ? AND "
                               "checksum_sha256 = ? ORDER BY time DESC, id DESC LIMIT 1"));
    q.addBindValue(folder);
    q.addBindValue(listSha256);
    q.addBindValue(checksumSha256);
    if (!q.exec())
        fail(q.lastError());
    if (!q.next())
        return std::nullopt;
    return readRecord(q);
}
