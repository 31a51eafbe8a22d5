// The process's current directory and folder helpers, over POSIX calls so that errno is ours.
#include "platform/currentdir.h"

#include "platform/einouterror.h"
#include "platform/nativepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString GetCurrentDirectory()
{
    QByteArray cwd(4096, '\0');
    while (!::getcwd(cwd.data(), size_t(cwd.size()))) {
        // ERANGE means the path did not fit, so the buffer doubles and the call is repeated; other
        // errors fall back to Qt's answer.
        if (errno != ERANGE)
            return QDir::currentPath();
        cwd.resize(cwd.size() * 2);
    }
    // Rebuilt up to the terminating NUL, which drops the buffer's unused tail.
    return pathFromNative(QByteArray(cwd.constData()));
}

void SetCurrentDirectory(const QString &path)
{
    const QByteArray native = nativePath(path);
    if (::chdir(native.constData()) != 0)
        EInOutError::raiseErrno(errno);
}

void CreateDirectory(const QString &path)
{
    const QByteArray native = nativePath(path);
    (void)::mkdir(native.constData(), 0777);
}

bool isDirectory(const QString &path)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a link to a folder counts as one; a path that cannot be
    // examined gives false.
    return ::stat(nativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
