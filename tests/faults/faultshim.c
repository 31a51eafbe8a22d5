// A failing disk for one process, loaded with LD_PRELOAD. Calls on files under one folder are
// counted per kind; the Nth one (and, in "always" mode, every later one) fails with a chosen
// errno. At exit the counts go to a report file, so a driver can tell when N passed the last call.
//
// Environment:
//   VEDOM_FAULT_DIR     folder whose files are affected (absolute, no trailing slash)
//   VEDOM_FAULT_CALLS   comma list of calls counted together: write, writev, pwrite, fsync,
//                       fdatasync, fsyncdir (fsync of a folder), close, rename, renameat,
//                       renameat2, link, linkat
//   VEDOM_FAULT_N       the call to fail, 1-based; 0 or unset counts only
//   VEDOM_FAULT_MODE    once | always | short (the Nth write writes half of its bytes and
//                       reports that count; every later write fails, as a disk filling up does)
//                       | zero (the Nth write writes nothing and returns 0, errno left at
//                       VEDOM_FAULT_ERRNO as an earlier call may have left it)
//   VEDOM_FAULT_CAP     bytes: every write of more is cut to this many and reports that count,
//                       as writes to a pipe, a network or a FUSE folder may be (counted apart as
//                       "capped")
//   VEDOM_FAULT_ERRNO   errno of a failed call (default ENOSPC)
//   VEDOM_FAULT_REPORT  file that receives "capped=<c> calls=<n> injected=<k>" at exit
//   VEDOM_FAULT_BREAK   name of one wrapper that passes its calls on unseen, as a broken
//                       wrapper would: the canary tests prove they notice
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum Mode { ModeOnce, ModeAlways, ModeShort, ModeZero };

static struct
{
    int ready;
    char dir[PATH_MAX];
    size_t dirLen;
    char calls[256];
    long n;
    enum Mode mode;
    int err;
    char report[PATH_MAX];
    char broken[32];
    long seen;
    long injected;
    size_t cap;
    long capped;
} g;

static ssize_t (*realWrite)(int, const void *, size_t);
static ssize_t (*realWritev)(int, const struct iovec *, int);
static ssize_t (*realPwrite)(int, const void *, size_t, off_t);
static ssize_t (*realPwrite64)(int, const void *, size_t, off64_t);
static int (*realFsync)(int);
static int (*realFdatasync)(int);
static int (*realClose)(int);
static int (*realRename)(const char *, const char *);
static int (*realRenameat)(int, const char *, int, const char *);
static int (*realRenameat2)(int, const char *, int, const char *, unsigned int);
static int (*realLink)(const char *, const char *);
static int (*realLinkat)(int, const char *, int, const char *, int);

static void resolve(void)
{
    if (realWrite)
        return;
    realWrite = dlsym(RTLD_NEXT, "write");
    realWritev = dlsym(RTLD_NEXT, "writev");
    realPwrite = dlsym(RTLD_NEXT, "pwrite");
    realPwrite64 = dlsym(RTLD_NEXT, "pwrite64");
    realFsync = dlsym(RTLD_NEXT, "fsync");
    realFdatasync = dlsym(RTLD_NEXT, "fdatasync");
    realClose = dlsym(RTLD_NEXT, "close");
    realRename = dlsym(RTLD_NEXT, "rename");
    realRenameat = dlsym(RTLD_NEXT, "renameat");
    realRenameat2 = dlsym(RTLD_NEXT, "renameat2");
    realLink = dlsym(RTLD_NEXT, "link");
    realLinkat = dlsym(RTLD_NEXT, "linkat");
}

__attribute__((constructor)) static void setup(void)
{
    resolve();
    const char *dir = getenv("VEDOM_FAULT_DIR");
    const char *calls = getenv("VEDOM_FAULT_CALLS");
    if (!dir || !*dir || !calls)
        return;
    snprintf(g.dir, sizeof g.dir, "%s", dir);
    g.dirLen = strlen(g.dir);
    snprintf(g.calls, sizeof g.calls, ",%s,", calls);
    const char *n = getenv("VEDOM_FAULT_N");
    g.n = n ? atol(n) : 0;
    const char *mode = getenv("VEDOM_FAULT_MODE");
    g.mode = !mode                    ? ModeOnce
        : strcmp(mode, "always") == 0 ? ModeAlways
        : strcmp(mode, "short") == 0  ? ModeShort
        : strcmp(mode, "zero") == 0   ? ModeZero
                                      : ModeOnce;
    const char *cap = getenv("VEDOM_FAULT_CAP");
    g.cap = cap ? (size_t)atol(cap) : 0;
    const char *err = getenv("VEDOM_FAULT_ERRNO");
    g.err = err ? atoi(err) : ENOSPC;
    const char *report = getenv("VEDOM_FAULT_REPORT");
    snprintf(g.report, sizeof g.report, "%s", report ? report : "");
    const char *broken = getenv("VEDOM_FAULT_BREAK");
    snprintf(g.broken, sizeof g.broken, "%s", broken ? broken : "");
    g.ready = 1;
}

__attribute__((destructor)) static void writeReport(void)
{
    if (!g.ready || !g.report[0])
        return;
    char line[96];
    int len = snprintf(line, sizeof line, "capped=%ld calls=%ld injected=%ld\n", g.capped, g.seen,
                       g.injected);
    int fd = open(g.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (realWrite(fd, line, (size_t)len) < 0) {
        // nothing to tell anyone: the driver sees a missing report and fails the case
    }
    realClose(fd);
}

static int counted(const char *call)
{
    if (!g.ready || strcmp(call, g.broken) == 0)
        return 0;
    char key[32];
    snprintf(key, sizeof key, ",%s,", call);
    return strstr(g.calls, key) != NULL;
}

static int underDir(const char *path)
{
    return path && strncmp(path, g.dir, g.dirLen) == 0
        && (path[g.dirLen] == '/' || path[g.dirLen] == '\0');
}

static int fdUnderDir(int fd)
{
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t len = readlink(link, target, sizeof target - 1);
    if (len <= 0)
        return 0;
    target[len] = '\0';
    return underDir(target);
}

// Decides for one matching call: 0 let it pass, 1 fail it, 2 cut it short, 3 write nothing and
// return 0 (writes only).
static int decide(int isWrite)
{
    long k = __atomic_add_fetch(&g.seen, 1, __ATOMIC_SEQ_CST);
    if (g.n <= 0 || k < g.n)
        return 0;
    if (k == g.n) {
        __atomic_add_fetch(&g.injected, 1, __ATOMIC_SEQ_CST);
        if (isWrite && g.mode == ModeShort)
            return 2;
        return isWrite && g.mode == ModeZero ? 3 : 1;
    }
    if (g.mode == ModeZero)
        return 0;
    if (g.mode == ModeOnce)
        return 0;
    __atomic_add_fetch(&g.injected, 1, __ATOMIC_SEQ_CST);
    return 1;
}

static int fdFault(const char *call, int fd, int isWrite)
{
    if (!counted(call) || !fdUnderDir(fd))
        return 0;
    return decide(isWrite);
}

// The count a write of count bytes on fd may take under VEDOM_FAULT_CAP.
static size_t capped(int fd, size_t count)
{
    if (!g.ready || g.cap == 0 || count <= g.cap || !fdUnderDir(fd))
        return count;
    __atomic_add_fetch(&g.capped, 1, __ATOMIC_SEQ_CST);
    return g.cap;
}

ssize_t write(int fd, const void *buf, size_t count)
{
    resolve();
    switch (fdFault("write", fd, 1)) {
    case 1:
        errno = g.err;
        return -1;
    case 2:
        return realWrite(fd, buf, count / 2);
    case 3:
        errno = g.err;
        return 0;
    }
    return realWrite(fd, buf, capped(fd, count));
}

ssize_t writev(int fd, const struct iovec *iov, int iovcnt)
{
    resolve();
    switch (fdFault("writev", fd, 1)) {
    case 1:
        errno = g.err;
        return -1;
    case 2:
        return iovcnt > 0 ? realWrite(fd, iov[0].iov_base, iov[0].iov_len / 2) : 0;
    case 3:
        errno = g.err;
        return 0;
    }
    if (iovcnt > 0 && capped(fd, iov[0].iov_len) < iov[0].iov_len)
        return realWrite(fd, iov[0].iov_base, g.cap);
    return realWritev(fd, iov, iovcnt);
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    resolve();
    switch (fdFault("pwrite", fd, 1)) {
    case 1:
        errno = g.err;
        return -1;
    case 2:
        return realPwrite(fd, buf, count / 2, offset);
    case 3:
        errno = g.err;
        return 0;
    }
    return realPwrite(fd, buf, capped(fd, count), offset);
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off64_t offset)
{
    resolve();
    switch (fdFault("pwrite", fd, 1)) {
    case 1:
        errno = g.err;
        return -1;
    case 2:
        return realPwrite64(fd, buf, count / 2, offset);
    case 3:
        errno = g.err;
        return 0;
    }
    return realPwrite64(fd, buf, capped(fd, count), offset);
}

static int isFolder(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder's sync is a call of its own: it comes after the rename, when the new file is in place.
int fsync(int fd)
{
    resolve();
    if (fdFault(isFolder(fd) ? "fsyncdir" : "fsync", fd, 0)) {
        errno = g.err;
        return -1;
    }
    return realFsync(fd);
}

int fdatasync(int fd)
{
    resolve();
    if (fdFault("fdatasync", fd, 0)) {
        errno = g.err;
        return -1;
    }
    return realFdatasync(fd);
}

// A failed close still releases the descriptor on Linux, so the real close always runs.
int close(int fd)
{
    resolve();
    int fault = fdFault("close", fd, 0);
    int rc = realClose(fd);
    if (fault) {
        errno = g.err;
        return -1;
    }
    return rc;
}

static int renameFault(const char *call, const char *from, const char *to)
{
    if (!counted(call) || !(underDir(to) || underDir(from)))
        return 0;
    return decide(0);
}

int rename(const char *from, const char *to)
{
    resolve();
    if (renameFault("rename", from, to)) {
        errno = g.err;
        return -1;
    }
    return realRename(from, to);
}

// A relative name under a folder descriptor is judged by the folder's path joined to it.
static const char *pathAt(int dirFd, const char *name, char *out, size_t size)
{
    if (!name || name[0] == '/')
        return name;
    char folder[PATH_MAX];
    if (dirFd == AT_FDCWD) {
        if (!getcwd(folder, sizeof folder))
            return name;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
        ssize_t len = readlink(link, folder, sizeof folder - 1);
        if (len <= 0)
            return name;
        folder[len] = '\0';
    }
    snprintf(out, size, "%s/%s", folder, name);
    return out;
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    resolve();
    char a[PATH_MAX], b[PATH_MAX];
    if (renameFault("renameat", pathAt(fromDir, from, a, sizeof a),
                    pathAt(toDir, to, b, sizeof b))) {
        errno = g.err;
        return -1;
    }
    return realRenameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    resolve();
    char a[PATH_MAX], b[PATH_MAX];
    if (renameFault("renameat2", pathAt(fromDir, from, a, sizeof a),
                    pathAt(toDir, to, b, sizeof b))) {
        errno = g.err;
        return -1;
    }
    return realRenameat2(fromDir, from, toDir, to, flags);
}

static int linkFault(const char *call, const char *from, const char *to)
{
    if (!counted(call) || !(underDir(to) || underDir(from)))
        return 0;
    return decide(0);
}

int link(const char *from, const char *to)
{
    resolve();
    if (linkFault("link", from, to)) {
        errno = g.err;
        return -1;
    }
    return realLink(from, to);
}

// linkat with AT_EMPTY_PATH names the file by descriptor only: judged by its target name.
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    resolve();
    char a[PATH_MAX], b[PATH_MAX];
    if (linkFault("linkat", pathAt(fromDir, from, a, sizeof a), pathAt(toDir, to, b, sizeof b))) {
        errno = g.err;
        return -1;
    }
    return realLinkat(fromDir, from, toDir, to, flags);
}
