#pragma once
// The one way the program replaces a file. The target is the file a path finally names (links
// followed). Normally the new bytes go to a temporary file beside it, which takes over the old
// file's owner, mode, ACL and extended attributes, is synced, renamed over the target, and the
// folder is synced. Where a rename would lose something (a file with other hard links, metadata
// the new file cannot be given, a folder where no file can be made) the target is written in
// place after a synced backup copy of its old bytes (see SaveBackup), which are put back if the
// write fails. An existing target is locked (flock) from the first step to the last, so that two
// saves of one file, by this program or another that locks, follow each other instead of mixing
// their bytes. A target that is not a regular file is refused. Every failure throws EInOutError
// with the errno of the call that failed and leaves the previous file as it was.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "platform/tempfiles.h"

class EInOutError;
class FdDevice;
class SaveBackup;

class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path); // opens; throws EInOutError
    ~AtomicFileWriter(); // cancels unless committed
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    QIODevice &device(); // unbuffered: writers hand it large blocks
    void write(const QByteArray &bytes); // throws on a failed or short write
    void commit(); // sync and put in place; throws
    bool writesInPlace() const { return m_targetFd >= 0; }
    // Cancels after a failed write through device() and throws the error, naming the backup
    // copy when the old bytes could not be put back.
    [[noreturn]] void abandon(const EInOutError &error);
    // The file the bytes end up in, as the system names it.
    const QByteArray &target() const { return m_target; }

private:
    void lockTarget(); // stats the target into m_old and locks it; throws
    void waitForLock(int fd);
    void unlockTarget();
    void openInPlace();
    void cancel(); // drops the new bytes, or puts back what an in-place write overwrote
    [[noreturn]] void fail(int err);

    QByteArray m_target;
    QByteArray m_name; // of the target inside its folder
    int m_dirFd = -1;
    struct stat m_old
    {
    };
    bool m_exists = false;
    TempFile m_temp;
    int m_lockFd = -1; // holds the lock on an existing target
    int m_targetFd = -1; // in place only
    std::unique_ptr<SaveBackup> m_backup;
    std::unique_ptr<FdDevice> m_device;
    bool m_done = false;
    QByteArray m_keptCopy; // the backup that still holds the old bytes
};

// Replaces the file at path with what fill writes into the device, atomically.
void writeFileAtomically(const QString &path, const std::function<void(QIODevice &)> &fill);

// Writes bytes as they are, testing the count: a failed or short write throws EInOutError (the
// errno of the call, or "Disk full" for a short write without one).
void writeChecked(QIODevice &file, const QByteArray &bytes);

// The file a path finally names: every symbolic link on the way is followed, a dangling last
// link gives the file it would create. Relative paths are taken from the current folder.
QByteArray resolvedTarget(const QString &path);
