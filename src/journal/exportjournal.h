#pragma once
// The journal of exports and saves in a SQLite file (vedom.db in WorkDir), made on first use.
// WAL and a busy timeout let two copies of the program on one WorkDir both add records. A file
// that is not a database, or a damaged one, is renamed aside (never emptied) and a new one begun.
#include "journal/journalerror.h"
#include "journal/journalrecord.h"

#include <QString>
#include <QVector>
#include <optional>

class ExportJournal
{
public:
    static const QString FileName; // in WorkDir

    explicit ExportJournal(const QString &path); // throws JournalError
    ~ExportJournal();
    ExportJournal(const ExportJournal &) = delete;
    ExportJournal &operator=(const ExportJournal &) = delete;

    void add(const JournalRecord &record); // throws JournalError
    // Newest first; month "YYYY-MM" keeps that month's records only (local time).
    QVector<JournalRecord> records(const QString &month = {}) const;
    // The newest record of a pair in folder with these contents.
    std::optional<JournalRecord> lastPair(const QString &folder, const QString &listSha256,
                                          const QString &checksumSha256) const;
    // Where a damaged file found at opening was put; empty when there was none.
    const QString &keptAside() const { return m_keptAside; }

private:
    void open();
    bool prepare(); // false when the file is damaged
    void keepAside();

    QString m_path;
    // The name SQLite and Qt open the file by: the path itself, or for a folder whose name is not
    // UTF-8 (which Qt's SQLite driver cannot pass on) the folder held open and named through
    // /proc/self/fd, whose name is ASCII.
    QString m_dbPath;
    int m_dirFd = -1;
    QString m_connection;
    QString m_keptAside;
};
