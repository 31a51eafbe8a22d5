// Old bytes -> backup file (beside the target, else the state folder), synced -> record
// "target NUL backup NUL" in the state folder, synced -> the caller overwrites the target.
#include "platform/savebackup.h"

#include "platform/einouterror.h"
#include "platform/nativepath.h"
#include "platform/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBlock = 1 << 20;

bool writeAllAt(int fd, const char *data, qsizetype size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

// Copies every byte of from into to, both from offset 0; returns the count or -1 with errno.
qint64 copyBytes(int from, int to)
{
    QByteArray block(kBlock, Qt::Uninitialized);
    qint64 at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, block.data(), size_t(block.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return at;
        if (!writeAllAt(to, block.constData(), n, at))
            return -1;
        at += n;
    }
}

bool syncFolder(int dirFd)
{
    return ::fsync(dirFd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOSYS;
}

int openStateFolder()
{
    const QByteArray path = backupStateFolder();
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    // mkdir -p over the bytes: the state folder's name need not be UTF-8.
    for (qsizetype slash = path.indexOf('/', 1); slash >= 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0700);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

QByteArray randomTag()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

QByteArray baseName(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray folderPath(int dirFd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(link, target.data(), size_t(target.size()));
    return n > 0 ? target.left(n) : QByteArray();
}

// Throws for the errno of the step that failed, after undoing the steps before it.
[[noreturn]] void fail(int err)
{
    EInOutError::raiseErrno(err != 0 ? err : EIO);
}

} // namespace

QByteArray backupStateFolder()
{
    QByteArray state = qgetenv("XDG_STATE_HOME");
    if (state.isEmpty() || !state.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (home.isEmpty())
            return {};
        state = home + "/.local/state";
    }
    return state + "/vedom/backup";
}

SaveBackup::SaveBackup(int targetFd, int dirFd, const QByteArray &targetPath)
{
    const int stateFd = openStateFolder();
    if (stateFd < 0)
        fail(errno);
    removeStaleTempFiles(stateFd);
    // The copy is made under a locked temporary name (a kill while copying leaves only what the
    // next save removes) and takes its backup name once complete. Beside the target first: the
    // copy stays on the same medium, found where the file is.
    TempFile copy = createFileBeside(dirFd, 0600, false);
    const bool beside = copy.fd >= 0;
    if (!beside)
        copy = createFileBeside(stateFd, 0600, false);
    if (copy.fd < 0) {
        const int err = errno;
        ::close(stateFd);
        fail(err);
    }
    m_fd = copy.fd;
    m_backupDirFd = ::dup(beside ? dirFd : stateFd);
    m_backupName = copy.name;
    const QByteArray finalName = beside
        ? "~VB" + copy.name.mid(3, 5) + ".BAK"
        : baseName(targetPath) + '.' + copy.name.mid(3, 5).toLower() + ".bak";
    const QByteArray finalPath
        = (beside ? folderPath(dirFd) : backupStateFolder()) + '/' + finalName;
    // Copy, record, name: a record whose copy has no name yet is dropped at the next start, and
    // no copy ever has its name without a record.
    m_size = copyBytes(targetFd, m_fd);
    bool ok = m_size >= 0 && ::fsync(m_fd) == 0;
    if (ok) {
        m_recordName = randomTag() + ".rec";
        const QByteArray record = targetPath + '\0' + finalPath + '\0';
        const int rec = ::openat(stateFd, m_recordName.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ok = rec >= 0 && writeAllAt(rec, record.constData(), record.size(), 0) && ::fsync(rec) == 0
            && syncFolder(stateFd);
        const int err = errno;
        if (rec >= 0)
            ::close(rec);
        else
            m_recordName.clear();
        errno = err;
    }
    if (ok) {
        ok = ::renameat2(m_backupDirFd, m_backupName.constData(), m_backupDirFd,
                         finalName.constData(), RENAME_NOREPLACE)
            == 0;
        if (!ok && (errno == EINVAL || errno == ENOSYS))
            ok = ::renameat(m_backupDirFd, m_backupName.constData(), m_backupDirFd,
                            finalName.constData())
                == 0;
        if (ok) {
            m_backupName = finalName;
            m_backupPath = finalPath;
            ok = syncFolder(m_backupDirFd);
        }
    }
    const int err = errno;
    if (copy.lockFd >= 0)
        ::close(copy.lockFd);
    ::close(stateFd);
    if (!ok) {
        discard();
        // No destructor runs for a constructor that throws.
        ::close(m_fd);
        ::close(m_backupDirFd);
        fail(err);
    }
}

SaveBackup::~SaveBackup()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_backupDirFd >= 0)
        ::close(m_backupDirFd);
}

bool SaveBackup::restoreInto(int fd)
{
    return copyBytes(m_fd, fd) == m_size && ::ftruncate(fd, m_size) == 0 && ::fsync(fd) == 0;
}

void SaveBackup::discard()
{
    // The copy goes first: a record left alone names a copy that is gone, and is dropped.
    if (m_backupDirFd >= 0 && !m_backupName.isEmpty()) {
        ::unlinkat(m_backupDirFd, m_backupName.constData(), 0);
        m_backupName.clear();
    }
    if (!m_recordName.isEmpty()) {
        const int stateFd = openStateFolder();
        if (stateFd >= 0) {
            ::unlinkat(stateFd, m_recordName.constData(), 0);
            syncFolder(stateFd);
            ::close(stateFd);
        }
        m_recordName.clear();
    }
}

QStringList takeInterruptedSaves()
{
    QStringList texts;
    const int stateFd = openStateFolder();
    if (stateFd < 0)
        return texts;
    DIR *dir = ::fdopendir(::dup(stateFd));
    bool removed = false;
    while (const dirent *e = dir ? ::readdir(dir) : nullptr) {
        const QByteArray name(e->d_name);
        if (!name.endsWith(".rec"))
            continue;
        QFile file(pathFromNative(backupStateFolder() + '/' + name)); // a name of our own
        const QList<QByteArray> parts
            = file.open(QIODevice::ReadOnly) ? file.readAll().split('\0') : QList<QByteArray>();
        // A record cut short by the kill was never complete, so its write never began.
        if (parts.size() == 3 && ::access(parts[1].constData(), F_OK) == 0)
            texts.append(QStringLiteral("Сохранение файла «%1» было прервано. Прежнее содержимое "
                                        "файла сохранено в «%2»")
                             .arg(pathFromNative(parts[0]), pathFromNative(parts[1])));
        removed = ::unlinkat(stateFd, name.constData(), 0) == 0 || removed;
    }
    if (dir)
        ::closedir(dir);
    // Every start asks; a folder sync can wait for the disk, so only a change is synced.
    if (removed)
        syncFolder(stateFd);
    ::close(stateFd);
    return texts;
}
