/*
 * Creates uniquely named files in a folder given by descriptor, and clears out those whose owner
 * has died. A new temporary file is locked and then checked against its name, because a cleaner
 * may take it between creation and lock; a lost race starts over with another name. The cleaner
 * uses the same lock as its test: a file it can lock has no running owner.
 */
#include "platform/tempfiles.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Its 36 characters match the bound in randomName, and isTempName accepts no others.
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

QByteArray randomName(bool backup)
{
    QByteArray name(backup ? "~VB" : "~VD");
    for (int i = 0; i < 5; ++i)
        name += kAlphabet[QRandomGenerator::system()->bounded(36)];
    return name + (backup ? ".BAK" : ".TMP");
}

// The length test comes first and makes the fixed offsets valid: "~VD" (3), five characters,
// ".TMP" (4), 12 in all.
bool isTempName(const char *name)
{
    if (std::strlen(name) != 12 || std::strncmp(name, "~VD", 3) != 0
        || std::strcmp(name + 8, ".TMP") != 0)
        return false;
    for (int i = 3; i < 8; ++i)
        if (!std::strchr(kAlphabet, name[i]) || name[i] == '\0')
            return false;
    return true;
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
        // A backup copy skips the lock, so lockFd stays -1.
        if (backup)
            return t;
        // A second open gives the lock its own file description, so closing lockFd releases it
        // while fd stays usable.
        t.lockFd = ::openat(dirFd, t.name.constData(), O_RDONLY | O_CLOEXEC);
        // Where the file system keeps no locks the file goes unlocked, and only its age tells.
        const bool locked
            = t.lockFd >= 0 && (::flock(t.lockFd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK);
        // Kept now because the cleanup calls below may change errno; 0 means the race was lost and
        // another name is tried.
        const int err = t.lockFd < 0 ? errno : 0;
        if (locked && stillNamed(dirFd, t.name, t.fd))
            return t;
        // Unlinks only while the name still leads to our file; by now it could belong to someone
        // else.
        if (stillNamed(dirFd, t.name, t.fd))
            ::unlinkat(dirFd, t.name.constData(), 0);
        closeTempFile(t);
        if (err != 0) {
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
    while (const dirent *e = ::readdir(dir)) {
        if (!isTempName(e->d_name))
            continue;
        // O_NOFOLLOW refuses symbolic links, and O_NONBLOCK keeps a FIFO with a matching name from
        // hanging the open.
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        bool stale = false;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                stale = true;
            else if (errno != EWOULDBLOCK)
                stale = ::time(nullptr) - st.st_mtime > 3600; // no locks here: an hour is stale
        }
        // The name goes while the lock is still held, so a creator waiting to lock this file fails
        // either its lock or its stillNamed check.
        if (stale)
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
