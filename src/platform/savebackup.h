#pragma once
// The safety copy of an in-place write: before a file is overwritten where it stands, its old
// bytes go to a copy (beside it when the folder allows, else under $XDG_STATE_HOME/vedom/backup/),
// made under a locked temporary name, synced; then a record naming the file and the copy is
// synced into that state folder, the copy takes its name (~VB?????.BAK beside the file), and the
// record its name for a write under way; the save holds the record locked while it runs. A save
// that ends, well or badly, removes both; a save whose process died leaves them, and the next
// start of the program tells the user where the copy is (or that it is gone). The copy stays
// until that file is next saved whole. Where the state folder cannot be used the copy is made
// beside the file without a record.
#include <QByteArray>
#include <QStringList>

class SaveBackup
{
public:
    // Copies everything fd holds; throws EInOutError when no complete copy could be kept.
    SaveBackup(int targetFd, int dirFd, const QByteArray &targetPath);
    ~SaveBackup();
    SaveBackup(const SaveBackup &) = delete;
    SaveBackup &operator=(const SaveBackup &) = delete;

    // Writes the old bytes back into fd, cut to their length and synced; false on any failure.
    bool restoreInto(int fd);
    // The save finished or the old bytes are back: the copy and its record go.
    void discard();
    const QByteArray &backupPath() const { return m_backupPath; }

private:
    int m_fd = -1;
    int m_backupDirFd = -1;
    QByteArray m_backupName; // inside m_backupDirFd
    QByteArray m_backupPath;
    QByteArray m_recordName; // inside the state folder
    int m_recordFd = -1; // holds the record's lock
    qint64 m_size = 0;
};

// The folder of backup copies and records (made on demand); empty when there is no home.
QByteArray backupStateFolder();
// One text per save that was interrupted since the last start, told once; the copies stay where
// they are.
QStringList takeInterruptedSaves();
// The file at targetPath was saved whole: the copies of its interrupted saves, once told, go.
void dropToldBackups(const QByteArray &targetPath);
