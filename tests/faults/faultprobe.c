// Makes one call of one kind on a file of FOLDER and prints "ok" or "err=<errno>", for the canary
// tests of the fault shim. Usage: fault_probe CALL FOLDER
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

// Returns 0 on success, -1 when the chosen call fails with its reason in errno, and -2 when the
// folder or file can't be opened or the name is unknown.
static int call(const char *name, const char *folder)
{
    char a[4096], b[4096];
    snprintf(a, sizeof a, "%s/a", folder);
    snprintf(b, sizeof b, "%s/b", folder);
    int dir = open(folder, O_RDONLY | O_DIRECTORY);
    // Creates "a" up front so that the rename and link calls have a source.
    int fd = open(a, O_CREAT | O_RDWR, 0644);
    if (dir < 0 || fd < 0)
        return -2;
    struct iovec v = { "x", 1 };
    if (!strcmp(name, "write"))
        return write(fd, "x", 1) == 1 ? 0 : -1;
    if (!strcmp(name, "writev"))
        return writev(fd, &v, 1) == 1 ? 0 : -1;
    if (!strcmp(name, "pwrite"))
        return pwrite(fd, "x", 1, 0) == 1 ? 0 : -1;
    if (!strcmp(name, "fsync"))
        return fsync(fd);
    if (!strcmp(name, "fdatasync"))
        return fdatasync(fd);
    if (!strcmp(name, "fsyncdir"))
        return fsync(dir);
    if (!strcmp(name, "close"))
        return close(fd);
    if (!strcmp(name, "rename"))
        return rename(a, b);
    if (!strcmp(name, "renameat"))
        return renameat(dir, "a", dir, "b");
    if (!strcmp(name, "renameat2"))
        return renameat2(dir, "a", dir, "b", 0);
    // Unlike rename, link doesn't replace an existing "b" but fails with EEXIST, so the folder
    // must not hold one already.
    if (!strcmp(name, "link"))
        return link(a, b);
    if (!strcmp(name, "linkat"))
        return linkat(dir, "a", dir, "b", 0);
    return -2;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    errno = 0;
    const int rc = call(argv[1], argv[2]);
    if (rc == -2)
        return 2;
    if (rc == 0)
        printf("ok\n");
    else
        printf("err=%d\n", errno);
    // A failed call still exits with 0, since its result is the printed line; 2 means that no call
    // was tried.
    return 0;
}
