// Path -> the real target -> rename path (temp file beside it, metadata carried, synced, renamed,
// folder synced) or in-place path (backup, overwrite, truncate, sync). The errno of the step that
// failed is kept for the user's message.
#include "platform/filewriter.h"

#include "platform/einouterror.h"
#include "platform/fddevice.h"
#include "platform/filemetadata.h"
#include "platform/nativepath.h"
#include "platform/savebackup.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int errnoOr(int err, int fallback)
{
    return err != 0 ? err : fallback;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".")
        : slash == 0 ? QByteArrayLiteral("/")
                     : path.left(slash);
}

// fsync on a file system that cannot sync (or a read-only one) has nothing to lose.
bool synced(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

[[noreturn]] void refuseNonRegular(const QByteArray &target)
{
    EInOutError::raiseNotRegular(pathFromNative(target), QStringLiteral("он не заменён"));
}

} // namespace

QByteArray resolvedTarget(const QString &path)
{
    QByteArray p = nativePath(path);
    if (!p.startsWith('/')) {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd))
            p = QByteArray(cwd) + '/' + p;
    }
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st
        {
        };
        if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.constData(), link.data(), size_t(link.size()));
        if (n <= 0)
            return p;
        link.truncate(n);
        p = link.startsWith('/') ? link : folderOf(p) + '/' + link;
    }
    EInOutError::raiseErrno(ELOOP);
}

AtomicFileWriter::AtomicFileWriter(const QString &path)
{
    if (path.isEmpty())
        EInOutError::raiseErrno(ENOENT);
    m_target = resolvedTarget(path);
    m_name = m_target.mid(m_target.lastIndexOf('/') + 1);
    if (m_name.isEmpty() || m_name == "." || m_name == "..")
        EInOutError::raiseErrno(EISDIR);
    m_dirFd = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dirFd < 0)
        EInOutError::raiseErrno(errno);
    try {
        lockTarget();
        // A file the user may not write is not replaced behind its back by a rename.
        if (m_exists && ::faccessat(m_dirFd, m_name.constData(), W_OK, AT_EACCESS) != 0)
            fail(errno);
        removeStaleTempFiles(m_dirFd);
        // A rename would split a hard-linked file: the other names would keep the old bytes.
        if (m_exists && m_old.st_nlink > 1) {
            openInPlace();
            return;
        }
        m_temp = createFileBeside(m_dirFd, m_exists ? 0600 : 0666, false);
        if (m_temp.fd < 0) {
            const int err = errno;
            // A folder where we may write the file but make none beside it.
            if (m_exists && (err == EACCES || err == EPERM)) {
                openInPlace();
                return;
            }
            fail(err);
        }
        if (m_exists && !carryMetadata(m_target.constData(), m_old, m_temp.fd)) {
            ::unlinkat(m_dirFd, m_temp.name.constData(), 0);
            closeTempFile(m_temp);
            m_temp.name.clear();
            openInPlace();
            return;
        }
        m_device = std::make_unique<FdDevice>(m_temp.fd);
    } catch (...) {
        if (!m_done)
            cancel();
        unlockTarget();
        ::close(m_dirFd);
        throw;
    }
}

void AtomicFileWriter::lockTarget()
{
    // The lock is on the file the name gives once it is held: a save that renamed a new file
    // over the name meanwhile leaves its old one locked, and the next is taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_exists = ::fstatat(m_dirFd, m_name.constData(), &m_old, 0) == 0;
        if (!m_exists && errno != ENOENT)
            fail(errno);
        if (m_exists && S_ISDIR(m_old.st_mode))
            fail(EISDIR);
        if (m_exists && !S_ISREG(m_old.st_mode))
            refuseNonRegular(m_target);
        if (!m_exists)
            return; // a new file is renamed into place whole: two such saves cannot mix
        // Non-blocking: what stat saw as a file may be a FIFO by the time it is opened.
        m_lockFd = ::openat(m_dirFd, m_name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_lockFd < 0 && errno == EACCES)
            m_lockFd = ::openat(m_dirFd, m_name.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_lockFd < 0) {
            if (errno == ENOENT)
                continue;
            fail(errno);
        }
        waitForLock(m_lockFd);
        struct stat byName
        {
        };
        if (::fstat(m_lockFd, &m_old) == 0 && S_ISREG(m_old.st_mode)
            && ::fstatat(m_dirFd, m_name.constData(), &byName, 0) == 0
            && byName.st_ino == m_old.st_ino && byName.st_dev == m_old.st_dev)
            return;
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    fail(EAGAIN);
}

void AtomicFileWriter::waitForLock(int fd)
{
    // Another save of the same file ends within moments; a program that keeps the file locked
    // for longer gets a message rather than a window that hangs.
    constexpr int kWaitMs = 10000;
    int waited = 0;
    for (int step = 1;; step = qMin(step * 2, 50)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return; // a file system that keeps no locks: nothing to wait for
        if (waited >= kWaitMs)
            throw EInOutError(reAccessDenied,
                              QStringLiteral("Файл «%1» занят: его сохраняет другая программа")
                                  .arg(pathFromNative(m_target)));
        ::usleep(useconds_t(step) * 1000);
        waited += step;
    }
}

void AtomicFileWriter::openInPlace()
{
    m_targetFd = ::openat(m_dirFd, m_name.constData(), O_RDWR | O_CLOEXEC);
    if (m_targetFd < 0)
        fail(errno);
    m_backup = std::make_unique<SaveBackup>(m_targetFd, m_dirFd, m_target);
    m_device = std::make_unique<FdDevice>(m_targetFd);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_done)
        cancel();
    unlockTarget();
    ::close(m_dirFd);
}

void AtomicFileWriter::unlockTarget()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

void AtomicFileWriter::cancel()
{
    m_done = true;
    if (m_targetFd >= 0) {
        // A backup that cannot be put back keeps its record: the next start names the copy,
        // and so does the error of this save.
        if (m_backup && m_backup->restoreInto(m_targetFd))
            m_backup->discard();
        else if (m_backup)
            m_keptCopy = m_backup->backupPath();
        ::close(m_targetFd);
        m_targetFd = -1;
        return;
    }
    if (!m_temp.name.isEmpty())
        ::unlinkat(m_dirFd, m_temp.name.constData(), 0);
    closeTempFile(m_temp);
}

void AtomicFileWriter::fail(int err)
{
    try {
        EInOutError::raiseErrno(errnoOr(err, EIO));
    } catch (const EInOutError &e) {
        abandon(e);
    }
}

void AtomicFileWriter::abandon(const EInOutError &error)
{
    if (!m_done)
        cancel();
    if (m_keptCopy.isEmpty())
        throw error;
    throw EInOutError(error.errorCode(),
                      error.text()
                          + QStringLiteral(". Прежнее содержимое файла сохранено в «%1»")
                                .arg(pathFromNative(m_keptCopy)));
}

QIODevice &AtomicFileWriter::device()
{
    return *m_device;
}

void AtomicFileWriter::write(const QByteArray &bytes)
{
    try {
        writeChecked(*m_device, bytes);
    } catch (const EInOutError &e) {
        abandon(e);
    }
}

void AtomicFileWriter::commit()
{
    if (m_done)
        EInOutError::raiseErrno(EIO); // a failed write already dropped the new bytes
    // A write that failed through device() and was not reported must not be put in place.
    if (m_device->lastErrno() != 0)
        fail(m_device->lastErrno());
    if (m_targetFd >= 0) {
        errno = 0;
        if (::ftruncate(m_targetFd, m_device->written()) != 0 || !synced(m_targetFd))
            fail(errno);
        const int fd = m_targetFd;
        m_targetFd = -1;
        m_done = true;
        if (::close(fd) != 0) {
            // The bytes are synced; a close that fails cannot take them back.
        }
        m_backup->discard();
        dropToldBackups(m_target);
        return;
    }
    errno = 0;
    if (!synced(m_temp.fd))
        fail(errno);
    const int fd = m_temp.fd;
    m_temp.fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::renameat(m_dirFd, m_temp.name.constData(), m_dirFd, m_name.constData()) != 0)
        fail(errno);
    m_temp.name.clear();
    m_done = true;
    closeTempFile(m_temp);
    // Until the folder is synced the rename may not survive a power cut: a save is not done.
    if (!synced(m_dirFd) && errno != ENOSYS)
        EInOutError::raiseErrno(errno);
    dropToldBackups(m_target);
}

void writeFileAtomically(const QString &path, const std::function<void(QIODevice &)> &fill)
{
    AtomicFileWriter writer(path); // any other throw from fill leaves it uncommitted: cancelled
    try {
        fill(writer.device());
    } catch (const EInOutError &e) {
        writer.abandon(e);
    }
    writer.commit();
}

void writeChecked(QIODevice &file, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    errno = 0;
    const qint64 n = file.write(bytes);
    const int err = errno;
    if (n == bytes.size())
        return;
    // A short write without a system error is what a full medium looks like to the runtime.
    EInOutError::raiseErrno(errnoOr(err, ENOSPC));
}
