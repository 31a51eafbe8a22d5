// Old bytes -> backup file (beside the target, else the state folder), synced -> record
// "target NUL backup NUL" in the state folder, synced -> backup named -> record named for a write
// under way -> the caller overwrites the target -> both go; a start tells of what a kill left.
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
#include <sys/file.h>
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

// Copies every byte of from into to, both from offset 0; returns the count or -1 with errno,
// and whether it was the write that failed.
qint64 copyBytes(int from, int to, bool *writeFailed = nullptr)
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
        if (!writeAllAt(to, block.constData(), n, at)) {
            if (writeFailed)
                *writeFailed = true;
            return -1;
        }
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

// What stopped a copy in a folder, as the user can mend it.
QString folderProblem(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case EROFS:
        return QStringLiteral("носитель только для чтения");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("нет места на диске");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("на её месте или на пути к ней файл, а не папка");
    case ENOENT:
        return QStringLiteral("папки нет");
    default:
        return EInOutError::textForErrno(err);
    }
}

// No copy could be kept beside the file (besideErr 0: it was not tried there) nor in the state
// folder: the message says why for each place, not the runtime's text of the last errno.
[[noreturn]] void failNoCopy(const QByteArray &targetPath, int besideErr, int stateErr)
{
    const QByteArray state = backupStateFolder();
    QString text = QStringLiteral("Не удалось сохранить копию прежнего содержимого файла «%1» "
                                  "перед записью на его место:")
                       .arg(pathFromNative(targetPath));
    if (besideErr != 0)
        text += QStringLiteral(" рядом с файлом — %1;").arg(folderProblem(besideErr));
    text += state.isEmpty()
        ? QStringLiteral(" папки резервных копий нет, так как не задана домашняя папка (HOME)")
        : QStringLiteral(" в папке «%1» — %2")
              .arg(pathFromNative(state), folderProblem(stateErr != 0 ? stateErr : EIO));
    const int err = besideErr != 0 ? besideErr : stateErr;
    throw EInOutError(EInOutError::codeFromErrno(err != 0 ? err : EIO), text);
}

// A record names the file and its copy: "target NUL copy NUL". Its suffix tells how far the save
// got: .part before the write began, .rec once it may have begun, .told once a start reported it.
constexpr char kBefore[] = ".part", kDuring[] = ".rec", kTold[] = ".told";

// Returns the record's descriptor, which holds its lock (flock) while the save runs: a start of
// the program at that moment tells a running save from a killed one. -1 with errno on failure.
int writeRecord(int stateFd, const QByteArray &name, const QByteArray &record)
{
    const int fd
        = ::openat(stateFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (ok && writeAllAt(fd, record.constData(), record.size(), 0) && ::fsync(fd) == 0)
        return fd;
    const int err = errno;
    ::close(fd);
    ::unlinkat(stateFd, name.constData(), 0);
    errno = err;
    return -1;
}

// The target and the copy of a record, or nothing when it is not whole; running is set when a
// save still holds it. Read by the bytes of its name: the state folder's own path need not be
// UTF-8.
QList<QByteArray> readRecord(int stateFd, const QByteArray &name, bool *running = nullptr)
{
    const int fd
        = ::openat(stateFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    if (running)
        *running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    QByteArray bytes;
    char block[4096];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) != 0 && bytes.size() < (1 << 16);) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            break;
        }
        bytes.append(block, n);
    }
    ::close(fd);
    QList<QByteArray> parts = bytes.split('\0');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty() || !parts[2].isEmpty())
        return {};
    parts.removeLast();
    return parts;
}

bool exists(const QByteArray &path)
{
    struct stat st
    {
    };
    return ::lstat(path.constData(), &st) == 0;
}

bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat sa
    {
    }, sb {};
    return a == b
        || (::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0
            && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino);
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
    // A state folder that cannot be used leaves the copy beside the file, without a record.
    const int stateFd = openStateFolder();
    const int stateErr = stateFd < 0 ? errno : 0;
    if (stateFd >= 0)
        removeStaleTempFiles(stateFd);
    // The copy is made under a locked temporary name (a kill while copying leaves only what the
    // next save removes) and takes its backup name once complete. Beside the target first: the
    // copy stays on the same medium, found where the file is.
    TempFile copy = createFileBeside(dirFd, 0600, false);
    const int besideErr = copy.fd < 0 ? errno : 0;
    const bool beside = copy.fd >= 0;
    if (!beside && stateFd >= 0)
        copy = createFileBeside(stateFd, 0600, false);
    if (copy.fd < 0) {
        const int err = stateFd >= 0 ? errno : stateErr;
        if (stateFd >= 0)
            ::close(stateFd);
        failNoCopy(targetPath, besideErr, err);
    }
    m_fd = copy.fd;
    m_backupDirFd = ::dup(beside ? dirFd : stateFd);
    m_backupName = copy.name;
    const QByteArray finalName = beside
        ? "~VB" + copy.name.mid(3, 5) + ".BAK"
        : baseName(targetPath) + '.' + copy.name.mid(3, 5).toLower() + ".bak";
    const QByteArray finalPath
        = (beside ? folderPath(dirFd) : backupStateFolder()) + '/' + finalName;
    // Copy, record, name, record renamed: a record made before the write begins names a copy
    // that holds what the file still holds, and goes at the next start with its copy.
    bool copyFailed = false;
    m_size = copyBytes(targetFd, m_fd, &copyFailed);
    bool ok = m_size >= 0 && ::fsync(m_fd) == 0;
    int err = errno;
    // Whether a failure is the state folder's: every step but reading the file is, there.
    const bool inState = !beside && (m_size >= 0 || copyFailed);
    QByteArray tag;
    if (ok && stateFd >= 0) {
        tag = randomTag();
        m_recordFd = writeRecord(stateFd, tag + kBefore, targetPath + '\0' + finalPath + '\0');
        if (m_recordFd >= 0) {
            m_recordName = tag + kBefore;
        } else if (!beside) {
            ok = false;
            err = errno;
        }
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
        err = errno;
    }
    if (ok && !m_recordName.isEmpty()) {
        const bool named
            = ::renameat(stateFd, m_recordName.constData(), stateFd, (tag + kDuring).constData())
            == 0;
        if (named)
            m_recordName = tag + kDuring;
        if (!named || !syncFolder(stateFd)) {
            err = errno;
            if (beside) {
                // The copy beside the file is where the user looks; the save goes on unrecorded.
                ::unlinkat(stateFd, m_recordName.constData(), 0);
                m_recordName.clear();
                ::close(m_recordFd);
                m_recordFd = -1;
            } else {
                ok = false;
            }
        }
    }
    if (copy.lockFd >= 0)
        ::close(copy.lockFd);
    if (stateFd >= 0)
        ::close(stateFd);
    if (!ok) {
        discard();
        // No destructor runs for a constructor that throws.
        ::close(m_fd);
        m_fd = -1;
        ::close(m_backupDirFd);
        m_backupDirFd = -1;
        if (inState)
            failNoCopy(targetPath, besideErr, err);
        fail(err);
    }
}

SaveBackup::~SaveBackup()
{
    if (m_recordFd >= 0)
        ::close(m_recordFd);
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
    // The copy goes first: a record left alone names a copy that is gone, and is reported.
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
    if (m_recordFd >= 0) {
        ::close(m_recordFd);
        m_recordFd = -1;
    }
}

QStringList takeInterruptedSaves()
{
    QStringList texts;
    const int stateFd = openStateFolder();
    if (stateFd < 0)
        return texts;
    DIR *dir = ::fdopendir(::dup(stateFd));
    bool changed = false;
    while (const dirent *e = dir ? ::readdir(dir) : nullptr) {
        const QByteArray name(e->d_name);
        const bool before = name.endsWith(kBefore), during = name.endsWith(kDuring);
        const bool told = name.endsWith(kTold);
        if (!before && !during && !told)
            continue;
        bool running = false;
        const QList<QByteArray> record = readRecord(stateFd, name, &running);
        if (running)
            continue; // another copy of the program is saving that file now
        const bool copyKept = !record.isEmpty() && exists(record[1]);
        if (told && copyKept)
            continue; // its copy goes when the file is saved whole again
        if (during && copyKept) {
            texts.append(
                QStringLiteral("Сохранение файла «%1» было прервано. Прежнее содержимое "
                               "файла сохранено в «%2». Копия будет удалена, когда этот файл снова "
                               "будет сохранён.")
                    .arg(pathFromNative(record[0]), pathFromNative(record[1])));
            const QByteArray toldName
                = name.left(name.size() - qsizetype(sizeof kDuring) + 1) + kTold;
            if (::renameat(stateFd, name.constData(), stateFd, toldName.constData()) == 0) {
                changed = true;
                continue;
            }
        } else if (during && !record.isEmpty()) {
            texts.append(QStringLiteral("Сохранение файла «%1» было прервано; копия не найдена: "
                                        "файла «%2» с прежним содержимым больше нет")
                             .arg(pathFromNative(record[0]), pathFromNative(record[1])));
        } else if (during) {
            texts.append(QStringLiteral("Сохранение файла было прервано; копия не найдена: "
                                        "запись о нём «%1» повреждена")
                             .arg(pathFromNative(backupStateFolder() + '/' + name)));
        } else if (before && copyKept) {
            // The write never began: the copy holds what the file holds.
            ::unlink(record[1].constData());
        }
        changed = ::unlinkat(stateFd, name.constData(), 0) == 0 || changed;
    }
    if (dir)
        ::closedir(dir);
    // Every start asks; a folder sync can wait for the disk, so only a change is synced.
    if (changed)
        syncFolder(stateFd);
    ::close(stateFd);
    return texts;
}

void dropToldBackups(const QByteArray &targetPath)
{
    // Only looks: a save does not make the state folder.
    const QByteArray folder = backupStateFolder();
    const int stateFd
        = folder.isEmpty() ? -1 : ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (stateFd < 0)
        return;
    DIR *dir = ::fdopendir(::dup(stateFd));
    bool changed = false;
    while (const dirent *e = dir ? ::readdir(dir) : nullptr) {
        const QByteArray name(e->d_name);
        if (!name.endsWith(kTold))
            continue;
        const QList<QByteArray> record = readRecord(stateFd, name);
        if (record.isEmpty() || !sameFile(record[0], targetPath))
            continue;
        ::unlink(record[1].constData());
        changed = ::unlinkat(stateFd, name.constData(), 0) == 0 || changed;
    }
    if (dir)
        ::closedir(dir);
    if (changed)
        syncFolder(stateFd);
    ::close(stateFd);
}
