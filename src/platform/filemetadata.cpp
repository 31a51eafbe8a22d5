// Owner first (a change of owner clears the set-id bits), then the mode, then the ACL (whose mask
// the mode has already set), then every other extended attribute byte for byte.
#include "platform/filemetadata.h"

#include <QByteArray>
#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

bool unsupported(int err)
{
    return err == ENOTSUP || err == ENOSYS;
}

bool carryAcl(const char *oldPath, int fd)
{
    acl_t acl = ::acl_get_file(oldPath, ACL_TYPE_ACCESS);
    if (!acl)
        return unsupported(errno);
    bool ok = true;
    // A minimal ACL is only the mode bits, which are already set.
    if (::acl_equiv_mode(acl, nullptr) != 0)
        ok = ::acl_set_fd(fd, acl) == 0;
    ::acl_free(acl);
    return ok;
}

// The ACLs are extended attributes too; they went through libacl above.
bool isAclName(const char *name)
{
    return std::strcmp(name, "system.posix_acl_access") == 0
        || std::strcmp(name, "system.posix_acl_default") == 0;
}

bool carryXattrs(const char *oldPath, int fd)
{
    ssize_t size = ::listxattr(oldPath, nullptr, 0);
    if (size < 0)
        return unsupported(errno);
    QByteArray names(size, '\0');
    size = ::listxattr(oldPath, names.data(), size_t(names.size()));
    if (size < 0)
        return false;
    QByteArray value;
    for (const char *name = names.constData(); name < names.constData() + size;
         name += std::strlen(name) + 1) {
        if (isAclName(name))
            continue;
        const ssize_t len = ::getxattr(oldPath, name, nullptr, 0);
        if (len < 0)
            return false;
        value.resize(len);
        const ssize_t got = ::getxattr(oldPath, name, value.data(), size_t(value.size()));
        if (got < 0 || ::fsetxattr(fd, name, value.constData(), size_t(got), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

bool carryMetadata(const char *oldPath, const struct stat &old, int fd)
{
    struct stat now
    {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // FAT keeps one mode for every file and refuses to change it: nothing is lost there.
    if (::fchmod(fd, old.st_mode & 07777) != 0
        && !(::fstat(fd, &now) == 0 && (now.st_mode & 07777) == (old.st_mode & 07777)))
        return false;
    return carryAcl(oldPath, fd) && carryXattrs(oldPath, fd);
}
