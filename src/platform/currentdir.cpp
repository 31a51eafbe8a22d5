// The process's current directory and folder helpers, over POSIX calls so that errno is ours.
#include "platform/currentdir.h"

#include "platform/einouterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString GetCurrentDirectory()
{
    return QDir::currentPath();
}

void SetCurrentDirectory(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::chdir(native.constData()) != 0)
        EInOutError::raiseErrno(errno);
}

void CreateDirectory(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    (void)::mkdir(native.constData(), 0777);
}

bool isDirectory(const QString &path)
{
    return QFileInfo(path).isDir();
}
