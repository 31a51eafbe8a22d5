#include "platform/tempfiles.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kRandomChars = 3; // of the five between ~VD and .TMP; the last two are the mark
// Older than any save could take: a live save keeps writing its file, and holds its lock.
constexpr time_t kStaleSeconds = 3600;

// Two letters that follow from the random three and the saving user: another program naming
// its files ~VD?????.TMP matches them once in 1,296 names, and another user's never do.
QByteArray markFor(const char *random)
{
    quint32 h = 2166136261u;
    const auto mix = [&h](quint32 byte) { h = (h ^ byte) * 16777619u; };
    for (const char c : QByteArrayView("vedom"))
        mix(quint8(c));
    for (int i = 0; i < kRandomChars; ++i)
        mix(quint8(random[i]));
    for (quint32 uid = ::geteuid(), i = 0; i < 4; ++i, uid >>= 8)
        mix(uid & 0xFF);
    h %= 36 * 36;
    const char mark[] = { kAlphabet[h / 36], kAlphabet[h % 36] };
    return QByteArray(mark, 2);
}

QByteArray randomName(bool backup)
{
    QByteArray random;
    for (int i = 0; i < kRandomChars; ++i)
        random += kAlphabet[QRandomGenerator::system()->bounded(36)];
    return (backup ? "~VB" : "~VD") + random + markFor(random.constData())
        + (backup ? ".BAK" : ".TMP");
}

bool isOurTempName(const char *name)
{
    if (std::strlen(name) != 12 || std::strncmp(name, "~VD", 3) != 0
        || std::strcmp(name + 8, ".TMP") != 0)
        return false;
    for (int i = 3; i < 8; ++i)
        if (!std::strchr(kAlphabet, name[i]) || name[i] == '\0')
            return false;
    return markFor(name + 3) == QByteArrayView(name + 3 + kRandomChars, 2);
}

// The lock and the name must still be the same file: a cleaner may have removed the name
// between our create and our lock.
bool stillNamed(int dirFd, const QByteArray &name, int fd)
{
    struct stat byName
    {
    }, byFd {};
    return ::fstatat(dirFd, name.constData(), &byName, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(fd, &byFd) == 0 && byName.st_ino == byFd.st_ino && byName.st_dev == byFd.st_dev;
}

} // namespace

TempFile createFileBeside(int dirFd, mode_t mode, bool backup)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempFile t;
        t.name = randomName(backup);
        t.fd = ::openat(dirFd, t.name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (t.fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        if (backup)
            return t;
        t.lockFd = ::openat(dirFd, t.name.constData(), O_RDONLY | O_CLOEXEC);
        // Where the file system keeps no locks the file goes unlocked, and only its age tells.
        const bool locked
            = t.lockFd >= 0 && (::flock(t.lockFd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
        const int err = t.lockFd < 0 ? errno : 0;
        if (locked && stillNamed(dirFd, t.name, t.fd))
            return t;
        if (stillNamed(dirFd, t.name, t.fd))
            ::unlinkat(dirFd, t.name.constData(), 0);
        closeTempFile(t);
        if (err != 0 && err != ENOENT) { // a name removed under us is simply made again
            errno = err;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

void closeTempFile(TempFile &file)
{
    if (file.fd >= 0)
        ::close(file.fd);
    if (file.lockFd >= 0)
        ::close(file.lockFd);
    file.fd = file.lockFd = -1;
}

void removeStaleTempFiles(int dirFd)
{
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent *e = ::readdir(dir)) {
        if (!isOurTempName(e->d_name))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        // A young file may be a save between its create and its lock; where the file system
        // keeps no locks, age alone tells.
        const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && now - st.st_mtime > kStaleSeconds
            && (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
        if (stale)
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
